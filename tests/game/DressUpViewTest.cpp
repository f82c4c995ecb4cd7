// The dress-up stage: creation, the princess drawn from the looks, the catalogues and their
// paging, choosing items, compliments, the invitation to finish and the eyes.
#include "DressUpTestSupport.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "tarnel/base/Random.h"
#include "tarnel/scene/ParticleSystem.h"

namespace {

using stagetest::pictureOf;

// Turns layout coordinates into screen points, so the expected positions below read like those of
// the 1024 x 768 layout.
tarnel::Vec2 designPoint(float x, float y) { return design::point(x, y); }

class DressUpViewTest : public DressUpTest {};

// --- Creation ---------------------------------------------------------------------------------

TEST_F(DressUpViewTest, CreationSetsTheStageUp) {
    // Starts from a value other than 0, so the 0 below shows that creating the stage clears it.
    I5_Width = 44;
    enter();
    EXPECT_EQ(Running_View, 5);
    EXPECT_EQ(I5_Width, 0);
    ASSERT_NE(particle, nullptr);
    ASSERT_NE(p4_setting, nullptr);
    EXPECT_EQ(particle->getParent(), stage);
    // Both nodes are reached through globals, and their layers decide what covers what on the
    // stage.
    EXPECT_EQ(particle->getLocalZOrder(), p4_DressUp_View::kParticleZ);
    EXPECT_EQ(p4_setting->getLocalZOrder(), p4_DressUp_View::kSettingZ);
    const auto screens = hostCallsTo("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].argument, "belvaro_Dressup");
    EXPECT_FALSE(hostCallsTo("hideMore").empty());

    EXPECT_EQ(stage->openCatalogue(), DressUpCatalogue::Dress);
    EXPECT_EQ(stage->getPageStart(), 1);
    // The button of the open catalogue is disabled, so tapping it cannot start the strip's move
    // again.
    EXPECT_FALSE(stage->getCategoryItem(1)->isEnabled());
    EXPECT_GT(stage->getCategoryItem(1)->getNumberOfRunningActions(), 0) << "the open catalogue's button pulses";
    EXPECT_TRUE(stage->getCategoryItem(2)->isEnabled());
    EXPECT_TRUE(stage->getCategoryItem(3)->isEnabled());
    // The up arrow turns to the next page and the down arrow to the previous one. On page one only
    // the first has somewhere to go, so the other is dimmed.
    EXPECT_EQ(stage->getUpArrowMenu()->getOpacity(), 255);
    EXPECT_EQ(stage->getDownArrowMenu()->getOpacity(), p4_DressUp_View::kDimmedArrow);
    // The end buttons are there from the start but have no width and take no touch; the finish is
    // what brings them out.
    for (tarnel::MenuItemImage* end : {stage->getMenuButton(), stage->getShareButton(), stage->getPrevButton()}) {
        EXPECT_EQ(end->getScaleX(), 0);
    }
    EXPECT_FALSE(stage->getMenuButtonMenu()->isTouchEnabled());
    EXPECT_FALSE(stage->getShareButtonMenu()->isTouchEnabled());
    for (tarnel::Sprite* hidden : stage->getBackdrop()) EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(stage->getBackdrop().size(), 7u);
    ASSERT_NE(stage->getSparkles(), nullptr);
    EXPECT_FLOAT_EQ(stage->getDoneButton()->getScaleX(), 1.2f * design::s());
    EXPECT_EQ(stage->getDoneButton()->getPosition(), designPoint(800, 690));
}

TEST_F(DressUpViewTest, PanelsSlideInAfterTheirDelays) {
    enter();
    // A layer in place stands at design (1, 1), so the slides are checked against this point and
    // not against zero.
    const tarnel::Vec2 home = designPoint(1, 1);
    // The category panel waits 1 s, so just before that it has not moved from its place on the
    // left.
    seconds(0.95f);
    EXPECT_EQ(stage->getCategoryPanel()->getPosition(), designPoint(-200, 1));
    // At about 1.85 s the category panel has arrived, while the right panel, which waits 2 s,
    // still stands off the screen.
    seconds(0.9f);
    EXPECT_EQ(stage->getCategoryPanel()->getPosition(), home);
    EXPECT_EQ(stage->getRightPanel()->getPosition(), designPoint(1000, 1));
    // At about 2.85 s the right side is in as well: 2 s of waiting and 0.8 s of sliding end at 2.8
    // s.
    seconds(1);
    for (const tarnel::Node* layer : {static_cast<tarnel::Node*>(stage->getRightPanel()),
                                      static_cast<tarnel::Node*>(stage->getArrowLayer()),
                                      stage->getStrip(DressUpCatalogue::Dress)}) {
        EXPECT_EQ(layer->getPosition(), home);
    }
    // Judged by where the thumbnails' centres lie. The other two strips must stay off the screen
    // until their buttons are tapped.
    EXPECT_EQ(thumbsInView(DressUpCatalogue::Dress), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(thumbsInView(DressUpCatalogue::Hair).empty());
    EXPECT_TRUE(thumbsInView(DressUpCatalogue::Necklace).empty());
}

TEST_F(DressUpViewTest, BackKeyWaitsForTheGreeting) {
    enter();
    seconds(1.9f);
    director().handleBackKey();
    stepFrames(2);
    EXPECT_EQ(runningStage(), stage) << "no Back during the first 2 s";
    EXPECT_EQ(timesPlayed("TIME TO DRESS UP DIFFRENTLY TODAY.mp3"), 0);
    // Crosses the 2 s mark, when the greeting is spoken and the Back key comes on.
    seconds(0.2f);
    EXPECT_EQ(timesPlayed("TIME TO DRESS UP DIFFRENTLY TODAY.mp3"), 1);
    director().handleBackKey();
    // A second press during the way out must not start another transition.
    director().handleBackKey();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "IrisTransition");
    seconds(1.1f);
    EXPECT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(particle, nullptr) << "the stage's handles go with it";
    EXPECT_EQ(p4_setting, nullptr);
}

// --- The princess from the looks ---------------------------------------------------------------

struct LookCase {
    const char* name;
    // Here -1 stands for a part for which nothing was chosen. The order follows the two
    // assignments in the test, not that of the globals.
    int hairStyle, eyeBall, brow, shadow, lash, lip, cheeks, gown, chain;
    const char* frontHair;
    bool backShown;
    // The picture the back part holds even while it is hidden, which is that of style 0 for a
    // style without one.
    const char* backHair;
};

TEST_F(DressUpViewTest, ThePrincessWearsTheLooksChosenBefore) {
    // Covers the start values, a fully styled face, a style without a back part and the highest
    // hair number. Styles 7 and 0 have a back picture, 5 and 24 do not.
    const LookCase cases[] = {
        {"start values", 0, 0, -1, -1, -1, -1, -1, 0, 0, "Hair_0_Front.png", true, "Hair_0_Back.png"},
        {"styled", 7, 12, 12, 20, 3, 5, 8, 27, 20, "Hair_7_Front.png", true, "Hair_7_Back.png"},
        {"hair without a back part", 5, 2, 0, 0, 0, 0, 0, 4, 6, "Hair_5_Front.png", false, "Hair_0_Back.png"},
        {"the last hair styles", 24, 11, 11, 1, 20, 20, 20, 1, 1, "Hair_24_Front.png", false, "Hair_0_Back.png"},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals have to be set before enter(), because the stage reads the looks while it is
        // built. Each case therefore starts a stage of its own.
        hair = c.hairStyle, eye_ball = c.eyeBall, eye_brow = c.brow, eye_shadow = c.shadow, eye_lash = c.lash;
        lips = c.lip, blush = c.cheeks, dress = c.gown, necklace = c.chain;
        enter();
        const auto shows = [&](Part part) { return pictureOf(stage->getPart(part)); };
        const auto named = [](LookPart part, int n) { return lookPicture(part, n); };
        EXPECT_EQ(shows(Part::FrontHair), c.frontHair);
        EXPECT_EQ(stage->getPart(Part::BackHair)->isVisible(), c.backShown);
        EXPECT_EQ(shows(Part::BackHair), c.backHair);
        EXPECT_EQ(shows(Part::LeftEyeBall), named(LookPart::EyeBall, c.eyeBall));
        EXPECT_EQ(shows(Part::RightEyeBall), named(LookPart::EyeBall, c.eyeBall));
        // A part not chosen borrows picture 0, hence the max. For brows and lashes it is drawn
        // fainter, at opacity 150 of 255.
        EXPECT_EQ(shows(Part::EyeBrows), named(LookPart::EyeBrow, std::max(c.brow, 0)));
        EXPECT_EQ(stage->getPart(Part::EyeBrows)->getOpacity(), c.brow < 0 ? 150 : 255);
        EXPECT_EQ(shows(Part::Lashes), named(LookPart::EyeLash, std::max(c.lash, 0)));
        EXPECT_EQ(stage->getPart(Part::Lashes)->getOpacity(), c.lash < 0 ? 150 : 255);
        EXPECT_EQ(shows(Part::EyeShadow), named(LookPart::EyeShadow, std::max(c.shadow, 0)));
        // Shadow and blush also hold picture 0 when not chosen, but they are hidden and not faded.
        EXPECT_EQ(stage->getPart(Part::EyeShadow)->isVisible(), c.shadow >= 0);
        EXPECT_EQ(shows(Part::Blush), named(LookPart::Blush, std::max(c.cheeks, 0)));
        EXPECT_EQ(stage->getPart(Part::Blush)->isVisible(), c.cheeks >= 0);
        EXPECT_EQ(shows(Part::Lips), named(LookPart::Lips, std::max(c.lip, 0)));
        EXPECT_TRUE(stage->getPart(Part::Lips)->isVisible()) << "lips show picture 0 even when none were chosen";
        EXPECT_EQ(shows(Part::Dress), named(LookPart::Dress, c.gown));
        EXPECT_EQ(shows(Part::Necklace), named(LookPart::Necklace, c.chain));
        EXPECT_FALSE(stage->getPart(Part::ClosedEyes)->isVisible());
        // Every picture the stage asked for exists: no part is left without one.
        for (int part = 0; part < p4_DressUp_View::kPartCount; ++part) {
            EXPECT_GT(stage->getPart(static_cast<Part>(part))->getContentSize().width, 0) << "part " << part;
        }
    }
}

TEST_F(DressUpViewTest, ALookNumberWithoutAPictureShowsTheDefaultAndSaysSo) {
    // Numbers past the last picture of their part. The stage must neither fail nor show an empty
    // sprite, so it falls back to picture 0 and logs the number it could not use.
    hair = 40;
    eye_ball = 13;
    dress = 99;
    enter();
    EXPECT_EQ(pictureOf(stage->getPart(Part::FrontHair)), "Hair_0_Front.png");
    // The fallback applies to the whole style: style 0 has a back part, so that has to show
    // together with the front.
    EXPECT_TRUE(stage->getPart(Part::BackHair)->isVisible());
    EXPECT_EQ(pictureOf(stage->getPart(Part::LeftEyeBall)), "p4_Eye_Ball_0.png");
    EXPECT_EQ(pictureOf(stage->getPart(Part::Dress)), "p4_Dress_0.png");
    EXPECT_TRUE(hasLogContaining("no hair style 40"));
    EXPECT_TRUE(hasLogContaining("p4_Dress_%d.png for look 99"));
}

TEST_F(DressUpViewTest, PhonesSqueezeThePrincessAndMoveHerParts) {
    enter();
    const float rx = design::rx(), ry = design::ry();
    // These parts are narrowed together to 0.9 of the layout's width scale, about 0.499 instead of
    // 0.555. A part left out of the squeeze would no longer fit the others.
    for (Part part : {Part::BackHair, Part::Body, Part::Face, Part::FrontHair, Part::Dress, Part::Necklace, Part::Lips,
                      Part::LeftEyeWhite, Part::RightEyeWhite, Part::EyeShadow, Part::LeftEyeBall, Part::RightEyeBall,
                      Part::Lashes, Part::ClosedEyes}) {
        EXPECT_FLOAT_EQ(stage->getPart(part)->getScaleX(), 0.9f * rx) << static_cast<int>(part);
    }
    EXPECT_FLOAT_EQ(stage->getPart(Part::BackHair)->getScaleY(), 0.9f * ry);
    // Heights differ from part to part: the back hair is squeezed this way too, the body is not.
    EXPECT_FLOAT_EQ(stage->getPart(Part::Body)->getScaleY(), ry);
    EXPECT_FLOAT_EQ(stage->getPart(Part::EyeBrows)->getScaleX(), rx);
    EXPECT_FLOAT_EQ(stage->getPart(Part::Blush)->getScaleX(), rx);
    EXPECT_EQ(stage->getPart(Part::FrontHair)->getPosition(), designPoint(501, 565));
    EXPECT_EQ(stage->getPart(Part::BackHair)->getPosition(), designPoint(501, 567));
    EXPECT_EQ(stage->getPart(Part::Dress)->getPosition(), designPoint(468, 171));
    // The places the eye balls return to. They share one height and are 43 layout units apart;
    // true asks for the left eye.
    EXPECT_EQ(stage->getEyeHome(true), designPoint(482, 620));
    EXPECT_EQ(stage->getEyeHome(false), designPoint(525, 620));
    EXPECT_EQ(stage->getPart(Part::Body)->getPosition(), designPoint(535, 196));
}

// --- Catalogues and paging -------------------------------------------------------------------

TEST_F(DressUpViewTest, ArrowsPageThroughEachCatalogueToItsBounds) {
    // presses is the number of page turns from the first page to the last: for dresses 1 + 3 * 8 =
    // 25, the start of the page 25 to 27.
    const struct {
        DressUpCatalogue catalogue;
        int tab;
        int presses;
        std::vector<int> lastPage;
    } cases[] = {
        {DressUpCatalogue::Dress, 1, 8, {25, 26, 27}},
        {DressUpCatalogue::Hair, 2, 7, {22, 23, 24}},
        {DressUpCatalogue::Necklace, 3, 6, {19, 20, 21}},
    };
    enter();
    waitForPanels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        if (c.tab != 1) openCatalogue(c.tab);
        EXPECT_EQ(thumbsInView(c.catalogue), (std::vector<int>{1, 2, 3}));
        for (int press = 1; press <= c.presses; ++press) {
            nextPage();
            // Each press moves by a whole page of three, and after the first one the way back is
            // open, so the down arrow is lit.
            EXPECT_EQ(stage->getPageStart(), 1 + 3 * press);
            EXPECT_EQ(stage->getDownArrowMenu()->getOpacity(), 255);
            // The next-page arrow dims exactly on the last page, not one press later.
            EXPECT_EQ(stage->getUpArrowMenu()->getOpacity(), press == c.presses ? p4_DressUp_View::kDimmedArrow : 255);
        }
        EXPECT_EQ(thumbsInView(c.catalogue), c.lastPage);
        nextPage();
        EXPECT_EQ(thumbsInView(c.catalogue), c.lastPage) << "a dimmed arrow does nothing";
        while (stage->getPageStart() > 1) previousPage();
        EXPECT_EQ(thumbsInView(c.catalogue), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(stage->getDownArrowMenu()->getOpacity(), p4_DressUp_View::kDimmedArrow);
        // On the first page the other arrow is dimmed, and pressing it must not take the start
        // below 1.
        previousPage();
        EXPECT_EQ(stage->getPageStart(), 1);
    }
}

TEST_F(DressUpViewTest, InertThumbnailsPutNothingOn) {
    enter();
    waitForPanels();
    // Thumbnail 28 lies past the last page. It is checked again after eight turns, because each
    // turn hands touch back to thumbnails and must not wake this one.
    EXPECT_FALSE(stage->getThumbMenu(DressUpCatalogue::Dress, 28)->isEnabled());
    for (int press = 0; press < 8; ++press) nextPage();
    EXPECT_FALSE(stage->getThumbMenu(DressUpCatalogue::Dress, 28)->isEnabled());
    openCatalogue(2);
    for (int press = 0; press < 7; ++press) nextPage();
    ASSERT_EQ(thumbsInView(DressUpCatalogue::Hair), (std::vector<int>{22, 23, 24}));
    // Cleared after the paging, so that only sounds caused by the inert thumbnails would be found.
    audio.clearEvents();
    for (int n : {23, 24}) chooseThumb(DressUpCatalogue::Hair, n);
    EXPECT_EQ(hair, 0);
    EXPECT_TRUE(effectsPlayed().empty());
    // 22 is the last hair that can be chosen. It shares its page with 23 and 24, so the page
    // itself takes taps.
    chooseThumb(DressUpCatalogue::Hair, 22);
    EXPECT_EQ(hair, 22);
    openCatalogue(3);
    for (int press = 0; press < 6; ++press) nextPage();
    chooseThumb(DressUpCatalogue::Necklace, 21);
    EXPECT_EQ(necklace, 0);
    // An inert thumbnail does not count as a choice, so it cannot help to bring on the pulse of
    // the done button.
    EXPECT_FALSE(stage->isChosen(DressUpCatalogue::Necklace));
}

TEST_F(DressUpViewTest, ThumbnailsWaitForThePageToSettle) {
    enter();
    waitForPanels();
    tapNode(stage->getUpArrow());
    // The new page is already in view at 0.6 s, but its thumbnails get their touch back only 0.8 s
    // after the press.
    seconds(0.6f);
    EXPECT_EQ(thumbsInView(DressUpCatalogue::Dress), (std::vector<int>{4, 5, 6}));
    tapThumb(DressUpCatalogue::Dress, 4);
    EXPECT_EQ(dress, 0) << "no touch until 0.8 s after the press";
    seconds(0.2f);
    chooseThumb(DressUpCatalogue::Dress, 4);
    EXPECT_EQ(dress, 4);
    // A press while the arrow still squeezes is ignored.
    tapNode(stage->getUpArrow());
    // Only the first of the two presses counts, so the start goes from 4 to 7 and not to 10.
    tapNode(stage->getUpArrow());
    seconds(0.9f);
    EXPECT_EQ(stage->getPageStart(), 7);
}

TEST_F(DressUpViewTest, OpeningACatalogueShowsItsFirstPage) {
    enter();
    waitForPanels();
    // Moves to the third page first, so that opening another catalogue has a page start and dimmed
    // arrows to put back.
    nextPage();
    nextPage();
    openCatalogue(2);
    EXPECT_EQ(stage->openCatalogue(), DressUpCatalogue::Hair);
    EXPECT_EQ(stage->getPageStart(), 1);
    EXPECT_EQ(thumbsInView(DressUpCatalogue::Hair), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(thumbsInView(DressUpCatalogue::Dress).empty());
    EXPECT_EQ(stage->getUpArrowMenu()->getOpacity(), 255);
    EXPECT_EQ(stage->getDownArrowMenu()->getOpacity(), p4_DressUp_View::kDimmedArrow);
    EXPECT_FALSE(stage->getCategoryItem(2)->isEnabled());
    EXPECT_TRUE(stage->getCategoryItem(1)->isEnabled());
    // The button left behind has to stop pulsing and return to its plain width, or it would stay
    // at whatever size the pulse had reached.
    EXPECT_FLOAT_EQ(stage->getCategoryItem(1)->getScaleX(), design::rx());
    EXPECT_EQ(stage->getCategoryItem(1)->getNumberOfRunningActions(), 0);
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1);

    openCatalogue(2);
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1) << "the open catalogue's button is disabled";
    // While the panel still moves, another catalogue waits.
    tapNode(stage->getCategoryItem(3));
    // Comes straight after the tap on the third button. It is ignored, not kept for later, so
    // necklaces stay open.
    tapNode(stage->getCategoryItem(1));
    EXPECT_EQ(stage->openCatalogue(), DressUpCatalogue::Necklace);
    // The change takes 1.8 s, 1 s out and 0.8 s back, so after 2 s the buttons answer again.
    seconds(2);
    openCatalogue(1);
    // Dresses were left on their third page; a single turn showing 4 to 6 proves that they opened
    // on page one.
    nextPage();
    EXPECT_EQ(thumbsInView(DressUpCatalogue::Dress), (std::vector<int>{4, 5, 6}));
}

TEST_F(DressUpViewTest, ACatalogueLeftMidPageTurnTakesTapsWhenOpenedAgain) {
    enter();
    waitForPanels();
    tapNode(stage->getUpArrow());  // its thumbnails lose touch for 0.8 s
    // Opens hair before the 0.8 s are over, so the turn of the dress page never ends in the usual
    // way. Dresses must still take taps when they come back.
    openCatalogue(2);
    openCatalogue(1);
    chooseThumb(DressUpCatalogue::Dress, 2);
    EXPECT_EQ(dress, 2);
}

// --- Choosing --------------------------------------------------------------------------------

TEST_F(DressUpViewTest, ATapPutsOnAndTheSameTapTakesOff) {
    enter();
    waitForPanels();
    chooseThumb(DressUpCatalogue::Dress, 2);
    EXPECT_EQ(dress, 2);
    EXPECT_EQ(pictureOf(stage->getPart(Part::Dress)), "p4_Dress_2.png");
    // The sprite's tag holds the number worn, or -1 once the item is taken off.
    EXPECT_EQ(stage->getPart(Part::Dress)->getTag(), 2);
    EXPECT_EQ(stage->getPart(Part::Dress)->getPosition(), designPoint(468, 171));
    chooseThumb(DressUpCatalogue::Dress, 2);
    EXPECT_EQ(dress, 0);
    EXPECT_EQ(pictureOf(stage->getPart(Part::Dress)), "p4_Dress_0.png");
    EXPECT_EQ(stage->getPart(Part::Dress)->getTag(), -1);
    // The default dress has a place of its own, 2 units to the right of dress 2, so taking a dress
    // off also moves the sprite.
    EXPECT_EQ(stage->getPart(Part::Dress)->getPosition(), designPoint(470, 171));
    // This sound belongs to taking something off. It stays at one through the two put-ons that
    // follow.
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1);
    chooseThumb(DressUpCatalogue::Dress, 2);
    EXPECT_EQ(dress, 2) << "a third tap puts it on again";
    chooseThumb(DressUpCatalogue::Dress, 3);
    EXPECT_EQ(dress, 3) << "another thumbnail goes on at once";
    EXPECT_EQ(timesPlayed("tap sound.mp3"), 1);
    // A tap while the thumbnail still pulses only counts as the last one tapped.
    tapThumb(DressUpCatalogue::Dress, 1);
    // The second tap falls within the first one's 0.6 s pulse. It does not flip the dress, which
    // therefore stays on.
    tapThumb(DressUpCatalogue::Dress, 1);
    EXPECT_EQ(dress, 1);
}

TEST_F(DressUpViewTest, HairStylesShowOrHideTheBackPart) {
    enter();
    waitForPanels();
    openCatalogue(2);
    chooseThumb(DressUpCatalogue::Hair, 2);
    EXPECT_TRUE(stage->getPart(Part::BackHair)->isVisible());
    EXPECT_EQ(pictureOf(stage->getPart(Part::BackHair)), "Hair_2_Back.png");
    // The height of the back part depends on the style: 572 for style 2, 568 for style 7 and 567
    // for style 0.
    EXPECT_EQ(stage->getPart(Part::BackHair)->getPosition(), designPoint(501, 572));
    chooseThumb(DressUpCatalogue::Hair, 1);
    EXPECT_FALSE(stage->getPart(Part::BackHair)->isVisible());
    EXPECT_EQ(pictureOf(stage->getPart(Part::FrontHair)), "Hair_1_Front.png");
    EXPECT_EQ(hair, 1);
    // Taking a style off brings back style 0 with its back part, which style 1 had hidden.
    chooseThumb(DressUpCatalogue::Hair, 1);
    EXPECT_EQ(hair, 0);
    EXPECT_EQ(stage->getPart(Part::FrontHair)->getTag(), -1);
    EXPECT_TRUE(stage->getPart(Part::BackHair)->isVisible());
    EXPECT_EQ(pictureOf(stage->getPart(Part::BackHair)), "Hair_0_Back.png");
    // Stays true with the hair taken off, because it records that something was chosen and not
    // what is worn now.
    EXPECT_TRUE(stage->isChosen(DressUpCatalogue::Hair));
    // Two turns bring up 7 to 9, so that thumbnail 7 is on the screen and can be tapped.
    for (int press = 0; press < 2; ++press) nextPage();
    chooseThumb(DressUpCatalogue::Hair, 7);
    EXPECT_EQ(pictureOf(stage->getPart(Part::BackHair)), "Hair_7_Back.png");
    EXPECT_EQ(stage->getPart(Part::BackHair)->getPosition(), designPoint(501, 568));
}

TEST_F(DressUpViewTest, NecklacesSitWhereEachBelongs) {
    enter();
    waitForPanels();
    openCatalogue(3);
    nextPage();
    chooseThumb(DressUpCatalogue::Necklace, 4);
    // Neighbouring necklaces differ by 2 units in x, so each number needs its own place.
    EXPECT_EQ(stage->getPart(Part::Necklace)->getPosition(), designPoint(519, 498));
    EXPECT_EQ(necklace, 4);
    chooseThumb(DressUpCatalogue::Necklace, 5);
    EXPECT_EQ(stage->getPart(Part::Necklace)->getPosition(), designPoint(521, 498));
    // Taking it off and putting it on again shows that the toggle works for this catalogue as it
    // does for dresses.
    chooseThumb(DressUpCatalogue::Necklace, 5);
    EXPECT_EQ(necklace, 0);
    EXPECT_EQ(pictureOf(stage->getPart(Part::Necklace)), "p4_Necklace_0.png");
    chooseThumb(DressUpCatalogue::Necklace, 5);
    EXPECT_EQ(necklace, 5);
    EXPECT_TRUE(stage->isChosen(DressUpCatalogue::Necklace));
}

TEST_F(DressUpViewTest, OddThumbnailsSparkleAndEvenOnesAlsoSpeakAMomentLater) {
    enter();
    waitForPanels();
    audio.clearEvents();
    // An odd thumbnail sparkles at once, with no compliment to follow; the 0.7 s below would have
    // let one sound.
    tapThumb(DressUpCatalogue::Dress, 1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sparkle 3.mp3"}));
    seconds(0.7f);
    EXPECT_EQ(effectsPlayed().size(), 1u) << "an odd thumbnail says nothing";

    const struct {
        int tab;
        DressUpCatalogue catalogue;
        const char* sparkle;
    } cases[] = {{1, DressUpCatalogue::Dress, "Sparkle 3.mp3"},
                 {2, DressUpCatalogue::Hair, "Sparkle 1.mp3"},
                 {3, DressUpCatalogue::Necklace, "Sparkle 2.mp3"}};
    for (const auto& c : cases) {
        for (uint64_t seed : {3u, 8u, 21u}) {
            SCOPED_TRACE(std::to_string(c.tab) + " seed " + std::to_string(seed));
            if (stage->openCatalogue() != c.catalogue) openCatalogue(c.tab);
            chooseThumb(c.catalogue, 1);  // so that 2 goes on again rather than off
            // Looks ahead at the random number the stage will get: seed, draw once, then seed
            // again, so the tap draws the same number. This holds only while choosing the
            // compliment is the first draw after the tap; another draw before it would change the
            // expected recording.
            tarnel::Random::instance().seed(seed);
            const uint32_t r = tarnel::Random::instance().next();
            tarnel::Random::instance().seed(seed);
            audio.clearEvents();
            tapThumb(c.catalogue, 2);
            EXPECT_TRUE(effectsPlayed().empty()) << "nothing at once";
            // Nothing may sound during these four frames; sparkle and compliment come together on
            // the fifth.
            stepFrames(4);
            EXPECT_TRUE(effectsPlayed().empty());
            stepFrames(1);  // 0.1 s after the tap
            EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{c.sparkle, compliment(c.catalogue, r)}));
            ASSERT_FALSE(audio.events().empty());
            EXPECT_EQ(audio.events().front(), "effect stop-all") << "the compliment cuts what still sounds";
            // Lets the pulse of thumbnail 2 end, so that the next seed's taps are taken.
            seconds(0.7f);
        }
    }
}

TEST_F(DressUpViewTest, ComplimentTablesKeepTheRecordingsNames) {
    EXPECT_EQ(complimentCount(DressUpCatalogue::Dress), 9);
    EXPECT_EQ(complimentCount(DressUpCatalogue::Hair), 6);
    EXPECT_EQ(complimentCount(DressUpCatalogue::Necklace), 10);
    // The number wraps round the table: 46 % 9 = 1, the second recording.
    EXPECT_STREQ(compliment(DressUpCatalogue::Dress, 9 * 5 + 1), "LOVELY DRESS .mp3");
    EXPECT_STREQ(compliment(DressUpCatalogue::Hair, 0), "THAT'S UNIQUE HAIR STYLE.mp3");
    EXPECT_STREQ(compliment(DressUpCatalogue::Necklace, 4), "SO GOOD.mp3");
    // Differs from the fourth entry only by a blank before the dot. These are two separate files,
    // so the blank must not be tidied away.
    EXPECT_STREQ(compliment(DressUpCatalogue::Necklace, 8), "SO GOOD .mp3");
    // The largest draw has to stay unsigned: 4294967295 % 10 = 5, while the same bits read as a
    // signed -1 would give a negative index.
    EXPECT_STREQ(compliment(DressUpCatalogue::Necklace, 4294967295u), "FANTASTIC CHOICE .mp3");
}

TEST_F(DressUpViewTest, TheDoneButtonPulsesOnceAllThreeWereChosen) {
    enter();
    waitForPanels();
    tarnel::Sprite* done = stage->getDoneButton();
    openCatalogue(2);
    chooseThumb(DressUpCatalogue::Hair, 1);
    chooseThumb(DressUpCatalogue::Hair, 1);  // taking it off still counts as chosen
    openCatalogue(3);
    chooseThumb(DressUpCatalogue::Necklace, 1);
    // Two of three are not enough, and opening the dress catalogue below does not count as
    // choosing from it.
    EXPECT_EQ(done->getNumberOfRunningActions(), 0) << "no dress yet";
    openCatalogue(1);
    EXPECT_EQ(done->getNumberOfRunningActions(), 0);
    chooseThumb(DressUpCatalogue::Dress, 3);
    ASSERT_EQ(done->getNumberOfRunningActions(), 1);
    const float s = design::s();
    // Start values outside the possible range, so the first frame replaces both. The loop then
    // finds the smallest and largest width over 120 frames, long enough for the pulse to reach
    // both ends.
    float low = 10, high = 0;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        low = std::min(low, done->getScaleX());
        high = std::max(high, done->getScaleX());
    }
    EXPECT_NEAR(low, s, 1e-3f);
    // With the scale s of about 0.486 the button swings between 0.486 and 0.583.
    EXPECT_NEAR(high, 1.2f * s, 1e-3f);
    chooseThumb(DressUpCatalogue::Dress, 4);
    // A further choice must not add a second pulse, as two would work on the same scale at once.
    EXPECT_EQ(done->getNumberOfRunningActions(), 1) << "the pulse is started once";
}

// --- Eyes ------------------------------------------------------------------------------------

TEST_F(DressUpViewTest, EyesFollowTheFingerAndComeBack) {
    enter();
    waitForPanels();
    tarnel::Sprite* left = stage->getPart(Part::LeftEyeBall);
    tarnel::Sprite* right = stage->getPart(Part::RightEyeBall);
    const tarnel::Vec2 finger = designPoint(300, 200);
    down(finger);
    // The eyes follow moves, so the finger is moved on the spot after it goes down.
    move(finger);
    stepFrames(1);
    const tarnel::Vec2 leftHome = stage->getEyeHome(true), rightHome = stage->getEyeHome(false);
    // Each eye shifts by 0.005 of the way from its own home to the finger. For the left eye x that
    // is (300 - 482) * 0.5546875 = -101, so about half a point to the left.
    EXPECT_NEAR(left->getPosition().x, leftHome.x + (finger.x - leftHome.x) * 0.005f, 1e-3f);
    EXPECT_NEAR(left->getPosition().y, leftHome.y + (finger.y - leftHome.y) * 0.005f, 1e-3f);
    EXPECT_NEAR(right->getPosition().x, rightHome.x + (finger.x - rightHome.x) * 0.005f, 1e-3f);
    // Over the catalogue panel they go home in 0.2 s.
    move(designPoint(935, 400));
    seconds(0.2f);
    // Compared exactly: the way back ends on the home position itself, so small errors cannot add
    // up over many touches.
    EXPECT_EQ(left->getPosition(), leftHome);
    move(finger);
    up(finger);
    stepFrames(1);
    // One frame after the finger lifts the eyes are still on their way, so they glide home and do
    // not jump.
    EXPECT_NE(left->getPosition(), leftHome);
    seconds(0.2f);
    EXPECT_EQ(left->getPosition(), leftHome);
    EXPECT_EQ(right->getPosition(), rightHome);
}

}  // namespace
