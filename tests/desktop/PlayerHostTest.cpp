// The desktop host: the language it reports and where the shared picture is said to be.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/desktop/PlayerHost.h"
#include "engine/PlatformTestSupport.h"
#include "tarnel/platform/FileUtils.h"

namespace {

// Catches what the host prints in a memory buffer, so the tests can compare printed text
// separately from logged lines. A test hands file to the host, makes its requests and then calls
// read(), which flushes first because text and size are brought up to date by a flush or a close.
// text and size must stay declared before file, since open_memstream is given their addresses.
struct Printed {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    std::string read() {
        std::fflush(file);
        return std::string(text, size);
    }
    ~Printed() {
        // Close before free: the stream may still write to the buffer until it is closed.
        std::fclose(file);
        std::free(text);
    }
};

TEST(PlayerHost, AnswersTheLanguageAndLogsEveryRequest) {
    tarnel::testing::CapturedLog log;
    Printed out;
    desktop::PlayerHost host("fr", out.file);
    EXPECT_EQ(host.callStaticString("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", "()Ljava/lang/String;"), "fr");
    host.callStaticVoid("org/tarnel/lib/TarnelActivity", "showInterstitialAd", "()V", {});
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(out.read(), "");  // only the share request prints
}

TEST(PlayerHost, TheShareRequestPrintsTheSavedPicturesPath) {
    tarnel::testing::TempDir writable;
    tarnel::FileUtils::instance().setWritablePath(writable.str());
    Printed out;
    desktop::PlayerHost host("en", out.file);
    host.callStaticVoid("com/sandreel/tarnel/jni/AndroidJNI", "SaveImageAndroidJNI", "()V", {});
    EXPECT_EQ(out.read(), "shared picture: " + writable.str() + "/Image_Save.png\n");
    tarnel::FileUtils::instance().reset();
}

}  // namespace
