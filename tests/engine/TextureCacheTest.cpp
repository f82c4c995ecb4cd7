/*
 * Checks how the shared texture cache loads, remembers and lets go of pictures, against real files
 * in a temporary folder. The fixture listens through the load observer, and the tests compare that
 * list and the decode counter to tell a cached answer from a new load. Ownership is split between
 * the cache, the autorelease pool and RefPtr, so tests about lifetime empty the first two before
 * they look at reference counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/TextureCache.h"

namespace tarnel {
namespace {

using testing::CapturedLog;
using testing::pngBytes;
using testing::solidImage;
using testing::TempDir;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().setSearchPaths({resources.str()});
        cache.removeAllTextures();
        // The lambda captures nothing and reaches `looked` through the context pointer. That
        // pointer goes stale with the fixture, so TearDown has to take the observer off.
        cache.setLoadObserver(
            [](const std::string& name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); },
            &looked);
        resources.write("half.png", pngBytes(solidImage(3, 2, {255, 128, 0, 128})));
        // Begins with the PNG signature but holds no picture, so the file is found and fails on
        // its content.
        resources.write("broken.png", std::string("\x89PNG\r\n\x1a\n not really"));
    }
    // The observer goes first, so nothing later can write to `looked`. The pool is cleared after
    // the cache so that textures waiting there are freed within the test.
    void TearDown() override {
        cache.setLoadObserver(nullptr, nullptr);
        cache.removeAllTextures();
        AutoreleasePool::instance().clear();
        FileUtils::instance().reset();
    }

    TextureCache& cache = TextureCache::instance();
    TempDir resources;
    std::vector<std::string> looked;
};

TEST_F(TextureCacheTest, EachPictureIsDecodedOncePerNameAndPremultiplied) {
    // Taken as a starting point, since the counter may already stand above zero from earlier
    // tests.
    const size_t decodes = cache.decodeCount();
    Texture2D* first = cache.addImage("half.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("half.png"), first);
    EXPECT_EQ(cache.textureForKey("half.png"), first);
    EXPECT_EQ(cache.decodeCount(), decodes + 1);
    // One entry for two requests: the second was answered without looking for the file.
    EXPECT_EQ(looked, (std::vector<std::string>{"half.png"}));

    EXPECT_EQ(first->getContentSize(), Size(3, 2));
    const Image* pixels = first->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(pixels->premultiplied);
    // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128.
    EXPECT_EQ(pixels->pixel(2, 1)[0], 128);
}

TEST_F(TextureCacheTest, AnUnusableFileGivesNullAndLogsOnceNamingIt) {
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        const size_t decodes = cache.decodeCount();
        CapturedLog log;
        // Asks repeatedly, as a frame loop would. The failure has to be remembered, or each frame
        // would look and log again.
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(cache.addImage(name), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(name), std::string::npos);
        // At most one decode, because a missing file may never get as far as the decoder.
        EXPECT_LE(cache.decodeCount(), decodes + 1);
    }
    EXPECT_EQ(looked, (std::vector<std::string>{"missing.png", "broken.png"}));
    CapturedLog log;
    EXPECT_EQ(cache.addImage("../half.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TextureCacheTest, AFailedNameIsTriedAgainAfterTheCacheIsCleared) {
    CapturedLog log;
    EXPECT_EQ(cache.addImage("later.png"), nullptr);
    resources.write("later.png", pngBytes(solidImage(1, 1, {})));
    // The file exists by now, but the remembered failure still answers until the cache is cleared.
    EXPECT_EQ(cache.addImage("later.png"), nullptr);
    cache.removeAllTextures();
    EXPECT_NE(cache.addImage("later.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovingAllKeepsTexturesInUseAlive) {
    RefPtr<Texture2D> inUse = cache.addImage("half.png");
    cache.removeAllTextures();
    AutoreleasePool::instance().clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.textureForKey("half.png"), nullptr);
    // With cache and pool emptied, the one reference left is the RefPtr's.
    EXPECT_EQ(inUse->getReferenceCount(), 1u);
    EXPECT_EQ(inUse->getPixelsWide(), 3);

    const size_t decodes = cache.decodeCount();
    Texture2D* again = cache.addImage("half.png");
    // The old texture is still alive, so its address cannot be reused and a different pointer
    // proves a new object.
    EXPECT_NE(again, inUse.get());
    EXPECT_EQ(cache.decodeCount(), decodes + 1);
}

TEST_F(TextureCacheTest, ATextureFromAFileDecodesItAgainAfterDroppingItsPixels) {
    Texture2D* fromFile = cache.addImage("half.png");
    ASSERT_NE(fromFile, nullptr);
    // A copy, because the pixels it came from may be freed by the drop.
    const std::vector<uint8_t> before = fromFile->pixels()->rgba;
    fromFile->dropPixelsIfReloadable();
    const Image* reloaded = fromFile->pixels();
    ASSERT_NE(reloaded, nullptr);
    // The picture is half transparent, so this also fails if the second decode skips
    // premultiplying.
    EXPECT_EQ(reloaded->rgba, before);

    // Pixels that are not what the file holds must never be dropped.
    fromFile->updatePixels(solidImage(2, 2, {0, 0, 255, 255}));
    fromFile->dropPixelsIfReloadable();
    ASSERT_NE(fromFile->pixels(), nullptr);
    EXPECT_EQ(fromFile->getPixelsWide(), 2);

    // Made from memory, it has no file to decode again, so dropping must leave its pixels alone.
    RefPtr<Texture2D> inMemory = Texture2D::createWithImage(solidImage(1, 1, {}));
    inMemory->dropPixelsIfReloadable();
    EXPECT_NE(inMemory->pixels(), nullptr);
}

}  // namespace
}  // namespace tarnel
