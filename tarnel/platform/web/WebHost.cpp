/*
 * Answers the game's host calls by tracing each one and handing it to a DesktopHost. One
 * particular void call does more: it also offers the saved picture for sharing through the
 * browser.
 */
#include "tarnel/platform/web/WebHost.h"

#include <cstdlib>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/web/WebBridge.h"

namespace tarnel {
namespace {

// The headless runner's line for the same call, so ?events reads as its --events do.
void traceCall(const std::string& cls, const std::string& method, const std::string& signature,
               const std::optional<std::string>& argument) {
    // Leaves before the line is built, so calls cost no string work while tracing is off.
    if (!traceEnabled()) return;
    std::string line = "host " + cls + " " + method + " " + signature;
    if (argument) line += " " + quoteTrace(*argument);
    trace(line);
}

}  // namespace

WebHost::WebHost(const std::string& language) {
    // The language is handed over once, at construction, as the answer to this class and method
    // pair; callStaticString() has no language case of its own.
    logged_.setStringAnswer("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", language);
}

void WebHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& signature,
                             std::optional<std::string> argument) {
    traceCall(cls, method, signature, argument);
    logged_.callStaticVoid(cls, method, signature, argument);
    // Both names must match for sharing to follow; other calls end here, already traced and
    // logged.
    if (cls != "com/sandreel/tarnel/jni/AndroidJNI" || method != "SaveImageAndroidJNI") return;
    const std::string path = FileUtils::instance().writableFilePath(kSharedPictureName);
    if (path.empty()) {
        log("web: nothing to share (no writable folder)");
        return;
    }
    log("web: sharing %s", path.c_str());
    tarnel_web_share(path.c_str(), kSharedPictureName);
}

std::optional<std::string> WebHost::callStaticString(const std::string& cls, const std::string& method,
                                                     const std::string& signature) {
    traceCall(cls, method, signature, std::nullopt);
    return logged_.callStaticString(cls, method, signature);
}

std::string browserLanguage() {
    char* code = tarnel_web_language();
    // The text is copied before the browser's buffer is freed. A null pointer becomes an empty
    // string, and freeing null does nothing.
    std::string language = code ? code : "";
    std::free(code);
    // Only the length is tested: "fr" passes, while an empty or three-letter code becomes "en".
    return language.size() == 2 ? language : "en";
}

}  // namespace tarnel
