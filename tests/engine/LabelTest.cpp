// Labels: font lookup and fallback, size that follows the text, white premultiplied glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "TestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/scene/Label.h"

using namespace tarnel;
using tarnel::test::EngineTest;

namespace {

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests measure real glyphs, so without this font there is nothing to compare;
        // skipping in SetUp keeps the test body from running.
        if (!std::filesystem::exists(Label::kSystemFallbackFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }

    // Leftmost column holding ink in rows [top, bottom) of the label's picture, or -1.
    static int firstInkColumn(Label& label, int top, int bottom) {
        const Image* image = label.getTexture()->pixels();
        // Columns form the outer loop, so the first hit is the leftmost one. Any alpha above 0
        // counts, faint edge pixels included.
        for (int x = 0; x < image->width; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (image->pixel(x, y)[3] > 0) return x;
            }
        }
        return -1;
    }
};

TEST_F(LabelTest, UnknownFontFallsBackToTheBundledFontWithOneLogLine) {
    Label* label = Label::create("Hello", "No Such Font", 20);
    ASSERT_NE(label, nullptr);
    // The log line carries the name that was asked for, while the label's path shows the font
    // really used.
    EXPECT_EQ(logLinesContaining("No Such Font"), 1u);
    EXPECT_EQ(std::filesystem::path(label->getFontPath()).filename(), "DejaVuSans.ttf");
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_GT(label->getContentSize().width, 0);

    label->setString("Hello again");  // the font is not looked up again
    EXPECT_EQ(logLinesContaining("No Such Font"), 1u);
}

TEST_F(LabelTest, FontIsFoundInTheResourcesByName) {
    const tarnel::testing::TempDir folder;
    // The fallback font under a new name: finding it proves that the lookup went by file name, and
    // "Storybook" is asked for without its extension.
    std::filesystem::copy_file(Label::kSystemFallbackFont, folder.path() / "Storybook.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // The search paths belong to a shared object, so they are put back at the end for the tests
    // that follow.
    const auto previous = FileUtils::instance().getSearchPaths();
    FileUtils::instance().addSearchPath(folder.str());

    Label* label = Label::create("Once", "Storybook", 16);
    EXPECT_EQ(label->getFontPath(), (folder.path() / "Storybook.ttf").string());
    EXPECT_TRUE(logLines.empty());

    FileUtils::instance().setSearchPaths(previous);
}

TEST_F(LabelTest, SizeFollowsTheText) {
    Label* label = Label::create("a", "DejaVuSans.ttf", 24);
    const Size one = label->getContentSize();
    label->setString("abcd");
    const Size four = label->getContentSize();
    label->setString("abcd\nab");
    const Size twoLines = label->getContentSize();

    // Compared with three widths and not four, because the letters differ in width.
    EXPECT_GT(four.width, 3 * one.width);
    EXPECT_EQ(four.height, one.height);
    // The longest line sets the width, so the shorter second line changes only the height.
    EXPECT_EQ(twoLines.width, four.width);
    EXPECT_EQ(twoLines.height, 2 * one.height);
    EXPECT_GE(one.height, 24);

    label->setFontSize(48);
    // The text still has two lines, so only the larger font can raise the height.
    EXPECT_GT(label->getContentSize().height, twoLines.height);
}

TEST_F(LabelTest, GlyphsAreWhiteAndPremultiplied) {
    Label* label = Label::create("Wg", "DejaVuSans.ttf", 30);
    const Image* image = label->getTexture()->pixels();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->premultiplied);
    int inked = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const uint8_t* p = image->pixel(x, y);
            // Empty pixels say nothing about the glyph's colour.
            if (p[3] == 0) continue;
            ++inked;
            // White multiplied by alpha equals alpha in each channel: a half covered pixel is 128,
            // 128, 128, 128.
            ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << x << "," << y;
        }
    }
    // Keeps an empty picture from passing, since the loop above would then have checked nothing.
    EXPECT_GT(inked, 20);
}

TEST_F(LabelTest, ShortLinesFollowTheAlignment) {
    Label* label = Label::create("i\niiiiiiii", "DejaVuSans.ttf", 20);
    // Half the height of two lines, so rows from 0 up to it hold only the short first line.
    const int lineHeight = static_cast<int>(label->getContentSize().height / 2);
    const int width = static_cast<int>(label->getContentSize().width);
    EXPECT_LT(firstInkColumn(*label, 0, lineHeight), width / 4);
    // The picture is fetched anew for each measurement, so a change of alignment has to show in
    // the label's current texture.
    label->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_GT(firstInkColumn(*label, 0, lineHeight), width * 3 / 4);
    label->setHorizontalAlignment(TextHAlignment::Center);
    const int centred = firstInkColumn(*label, 0, lineHeight);
    // The short line starts in the first quarter when left aligned, in the last when right
    // aligned, and between the two when centred.
    EXPECT_GT(centred, width / 4);
    EXPECT_LT(centred, width * 3 / 4);
}

}  // namespace
