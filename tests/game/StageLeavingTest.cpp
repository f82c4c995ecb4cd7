// Leaving a stage while something it started is still on its way: a greeting, a compliment, a
// tool burst, a hint's sparkle. The outgoing scene stays on screen, and keeps running, while the
// iris closes over it; none of it may be heard or appear there, whichever way the child leaves.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameState.h"
#include "HairSalon.h"
#include "MakeUpLayout.h"
#include "P2_MakeUp.h"
#include "P3_MakeUp_View.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "StageTestSupport.h"
#include "StylingCategories.h"
#include "p4_DressUp_View.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/TransitionScene.h"

namespace {

using tarnel::Vec2;

enum class WayOut { Back, Menu, Prev, Next, FinishMenu, FinishPrev };

const char* nameOf(WayOut way) {
    switch (way) {
        case WayOut::Back: return "Back";
        case WayOut::Menu: return "panel menu";
        case WayOut::Prev: return "panel previous";
        case WayOut::Next: return "panel next";
        case WayOut::FinishMenu: return "finish menu";
        case WayOut::FinishPrev: return "finish previous";
    }
    return "?";
}

int particlesUnder(const tarnel::Node* node) {
    int count = dynamic_cast<const tarnel::ParticleSystem*>(node) ? 1 : 0;
    for (const tarnel::Node* child : node->getChildren()) count += particlesUnder(child);
    return count;
}

class StageLeavingTest;

// Builds a stage, makes it start something that comes a moment later, and stops right there.
struct Provocation {
    const char* name;
    std::function<void(StageLeavingTest&, WayOut)> run;
};

struct Row {
    Provocation provocation;
    std::vector<WayOut> ways;
};

class StageLeavingTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        addParticleLists();
        std::ifstream in(std::string(BELVARO_SOURCE_DIR) + "/Resources/TapPartical.plist");
        addResource("TapPartical.plist", std::string(std::istreambuf_iterator<char>(in), {}));
    }

public:
    // The stage runs; for the panel's menu button the gear is unfolded first.
    template <class Stage>
    Stage* enter(tarnel::Scene* scene, WayOut way) {
        director().runWithScene(scene);
        stepFrames(1);
        Stage* stage = runningStage<Stage>();
        if (stage && way == WayOut::Menu) {
            tap(worldOf(panel()->getItem(SettingButton::Gear)));
            seconds(0.75f);
        }
        return stage;
    }
    static SettingPanel* panel() {
        tarnel::Scene* scene = director().getRunningScene();
        for (tarnel::Node* child : scene->getChildren().front()->getChildren()) {
            if (auto* found = dynamic_cast<SettingPanel*>(child)) return found;
        }
        return nullptr;
    }

    // Does the way out as the child would, with no frame stepped after it.
    void takeWayOut(WayOut way) {
        const auto press = [this](const tarnel::Node* node) {
            const Vec2 at = worldOf(node);
            down(at);
            up(at);
        };
        auto* dressUp = runningStage<p4_DressUp_View>();
        switch (way) {
            case WayOut::Back: director().handleBackKey(); break;
            case WayOut::Menu: press(panel()->getItem(SettingButton::Menu)); break;
            case WayOut::Prev: press(panel()->getItem(SettingButton::Prev)); break;
            case WayOut::Next: press(panel()->getItem(SettingButton::Next)); break;
            case WayOut::FinishMenu: press(dressUp->getMenuButton()); break;
            case WayOut::FinishPrev: press(dressUp->getPrevButton()); break;
        }
    }

    // What the old stage did from the way out on: sounds played in the frames after it, until
    // the next screen runs alone, and particle systems that appeared under it.
    struct AfterLeaving {
        bool changed = false;
        std::vector<std::string> heard;
        int newParticles = 0;
        std::vector<const tarnel::Scene*> transitions;  // each one seen running
    };
    // With `impatient`, the way out is taken twice at once and Back pressed on every frame after.
    AfterLeaving leaveAndWatch(WayOut way, bool impatient = false) {
        tarnel::Scene* old = director().getRunningScene();
        tarnel::RefPtr<tarnel::Node> stage(old->getChildren().front());
        const int particlesBefore = particlesUnder(stage.get());
        takeWayOut(way);
        AfterLeaving after;
        const size_t from = effectsPlayed().size();
        if (impatient) takeWayOut(way);
        for (int frame = 0; frame < 150; ++frame) {
            stepFrames(1);
            tarnel::Scene* now = director().getRunningScene();
            if (now->isTransition() &&
                std::find(after.transitions.begin(), after.transitions.end(), now) == after.transitions.end()) {
                after.transitions.push_back(now);
            }
            if (impatient) director().handleBackKey();
            if (now != old && !now->isTransition()) {
                after.changed = true;
                break;
            }
        }
        const auto played = effectsPlayed();
        after.heard.assign(played.begin() + static_cast<std::ptrdiff_t>(std::min(from, played.size())), played.end());
        after.newParticles = particlesUnder(stage.get()) - particlesBefore;
        return after;
    }

    // The same moment with no way out: what the provocation had on its way does come.
    struct Staying {
        size_t heard = 0;
        int newParticles = 0;
    };
    Staying stayAndWatch() {
        tarnel::Node* stage = director().getRunningScene()->getChildren().front();
        const int particlesBefore = particlesUnder(stage);
        const size_t from = effectsPlayed().size();
        seconds(0.6f);
        return {effectsPlayed().size() - from, particlesUnder(stage) - particlesBefore};
    }

    using StageTest::down;
    using StageTest::move;
    using StageTest::seconds;
    using StageTest::stepFrames;
    using StageTest::tap;
    using StageTest::up;
    using StageTest::worldOf;
};

// --- What each stage has on its way ------------------------------------------------------------

// The stage's greeting, due 2 s after it runs.
template <class Stage>
Provocation greeting(const char* name, tarnel::Scene* (*scene)()) {
    return {name, [scene](StageLeavingTest& t, WayOut way) {
                ASSERT_NE(t.enter<Stage>(scene(), way), nullptr);
                StageLeavingTest::seconds(1.9f - (way == WayOut::Menu ? 0.75f : 0.0f));
            }};
}

// The blue mask painted on, then rinsed off until the rinse's compliment and burst are due;
// the finger lifts at once.
Provocation spaRinseDone() {
    return {"spa rinse done", [](StageLeavingTest& t, WayOut way) {
                auto* spa = t.enter<SpaView>(SpaView::scene(), way);
                ASSERT_NE(spa, nullptr);
                StageLeavingTest::seconds(2.2f);  // the greeting, and the Back key on
                const auto itemAt = [spa](int tool) { return StageLeavingTest::worldOf(spa->itemForTool(tool)); };
                t.down(itemAt(spa_tool::kBlueMask));
                StageLeavingTest::stepFrames(1);
                Vec2 finger;
                for (int row = 0; row < 12; ++row) {
                    for (int column = 0; column < 8; ++column) {
                        const tarnel::Rect box =
                            spa->faceBox(spa->getDot(row * 8 + (row % 2 == 0 ? column : 7 - column)));
                        finger = Vec2(box.getMidX(), box.getMidY()) + Vec2(50 * design::rx(), -150 * design::ry());
                        StageLeavingTest::move(finger);
                        StageLeavingTest::stepFrames(1);
                    }
                }
                StageLeavingTest::up(finger);
                StageLeavingTest::seconds(1);
                ASSERT_TRUE(spa->isJobDone(SpaJob::BlueMask));
                const Vec2 forehead = design::point(523, 552);
                t.down(itemAt(spa_tool::kShower1));
                StageLeavingTest::stepFrames(1);
                for (int frame = 0; frame < 600 && !spa->isJobDone(SpaJob::Rinse1); ++frame) {
                    StageLeavingTest::move(forehead + Vec2(static_cast<float>(frame % 2), 0));
                    StageLeavingTest::stepFrames(1);
                }
                ASSERT_TRUE(spa->isJobDone(SpaJob::Rinse1));
                StageLeavingTest::up(forehead);
            }};
}

// The sponge drawn over the face until a region's sparkle is due (the silent tool burst).
Provocation makeUpRegionDone() {
    return {"make-up region done", [](StageLeavingTest& t, WayOut way) {
                auto* stage = t.enter<P2_MakeUp>(P2_MakeUp::scene(), way);
                ASSERT_NE(stage, nullptr);
                StageLeavingTest::seconds(2.2f);
                t.down(StageLeavingTest::worldOf(stage->getTrayTool(makeup_layout::step(0).trayTool)));
                StageLeavingTest::stepFrames(1);
                const auto& markers = makeup_layout::markerPoints(0);
                for (size_t i = 0; i < markers.size() && !P2_parti->isScheduled(&ParticleSetup::ResetTimer); ++i) {
                    StageLeavingTest::move(stage->fingerFor(0, markers[i]));
                }
                ASSERT_TRUE(P2_parti->isScheduled(&ParticleSetup::ResetTimer));
                t.up(stage->fingerFor(0, markers.back()));
            }};
}

// An eye colour picked: its compliment and its silent sparkle follow.
Provocation stylingPick() {
    return {"styling pick", [](StageLeavingTest& t, WayOut way) {
                auto* stage = t.enter<P3_MakeUp_View>(P3_MakeUp_View::scene(), way);
                ASSERT_NE(stage, nullptr);
                StageLeavingTest::seconds(2.2f);
                const Vec2 at = StageLeavingTest::worldOf(stage->getThumbnail(StyleCategory::EyeBall, 2));
                t.down(at);
                t.up(at);
            }};
}

// A dress picked: a compliment and a sparkle follow.
Provocation dressUpPick() {
    return {"dress-up pick", [](StageLeavingTest& t, WayOut way) {
                auto* stage = t.enter<p4_DressUp_View>(p4_DressUp_View::scene(), way);
                ASSERT_NE(stage, nullptr);
                StageLeavingTest::seconds(3.2f);
                const tarnel::Node* thumb = stage->getThumb(DressUpCatalogue::Dress, 2);
                const tarnel::Size size = thumb->getContentSize();
                const Vec2 at = thumb->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
                t.down(at);
                t.up(at);
            }};
}

// Done tapped: the phase shower comes half a second later.
Provocation dressUpDone() {
    return {"dress-up done", [](StageLeavingTest& t, WayOut way) {
                auto* stage = t.enter<p4_DressUp_View>(p4_DressUp_View::scene(), way);
                ASSERT_NE(stage, nullptr);
                StageLeavingTest::seconds(3.2f);
                const Vec2 at = StageLeavingTest::worldOf(stage->getDoneButton());
                t.down(at);
                t.up(at);
                StageLeavingTest::stepFrames(1);
                ASSERT_TRUE(particle && particle->isScheduled(&ParticleSetup::ResetTimer));
                StageLeavingTest::seconds(0.3f);  // the finish buttons have grown in
            }};
}

// The salon's hint hand blinking: its sparkles come at the end of the blink and of the move.
Provocation salonHint() {
    return {"salon hint", [](StageLeavingTest& t, WayOut way) {
                auto* salon = t.enter<HairSalon>(HairSalon::scene(), way);
                ASSERT_NE(salon, nullptr);
                StageLeavingTest::seconds(HairSalon::kHintSeconds + 0.2f - (way == WayOut::Menu ? 0.75f : 0.0f));
            }};
}

std::vector<Row> rows() {
    using W = WayOut;
    const std::vector<W> panel{W::Menu, W::Prev, W::Next};
    const std::vector<W> all{W::Back, W::Menu, W::Prev, W::Next};
    return {
        {greeting<SpaView>("spa greeting", SpaView::scene), panel},
        {greeting<P2_MakeUp>("make-up greeting", P2_MakeUp::scene), panel},
        {greeting<P3_MakeUp_View>("styling greeting", P3_MakeUp_View::scene), panel},
        {greeting<p4_DressUp_View>("dress-up greeting", p4_DressUp_View::scene), {W::Menu, W::Prev}},
        {spaRinseDone(), all},
        {makeUpRegionDone(), all},
        {stylingPick(), all},
        {dressUpPick(), {W::Back, W::Menu, W::Prev}},
        {dressUpDone(), {W::Back, W::FinishMenu, W::FinishPrev}},
        {salonHint(), {W::Back, W::Menu, W::Next}},
    };
}

// The way out's own click is played as it is taken; nothing of the stage comes after it.
TEST_F(StageLeavingTest, NothingTheStageHadOnItsWayComesAfterAnyWayOut) {
    for (const Row& row : rows()) {
        for (WayOut way : row.ways) {
            SCOPED_TRACE(std::string(row.provocation.name) + ", " + nameOf(way));
            tarnel::Director::reset();
            resetGameStateForTests();
            applyDeviceProfile();
            audio.clearEvents();
            row.provocation.run(*this, way);
            if (HasFatalFailure()) return;
            const AfterLeaving after = leaveAndWatch(way);
            EXPECT_TRUE(after.changed);
            EXPECT_EQ(after.heard, std::vector<std::string>{});
            EXPECT_EQ(after.newParticles, 0);
        }
    }
}

// A second tap on the way out and Back on every frame of the iris change nothing: one iris,
// nothing more heard.
TEST_F(StageLeavingTest, ImpatientWayOutsLeaveOnceAndQuietly) {
    for (const Row& row : rows()) {
        for (WayOut way : row.ways) {
            SCOPED_TRACE(std::string(row.provocation.name) + ", " + nameOf(way));
            tarnel::Director::reset();
            resetGameStateForTests();
            applyDeviceProfile();
            row.provocation.run(*this, way);
            if (HasFatalFailure()) return;
            const AfterLeaving after = leaveAndWatch(way, true);
            EXPECT_TRUE(after.changed);
            EXPECT_EQ(after.transitions.size(), 1u);
            EXPECT_EQ(after.heard, std::vector<std::string>{});
        }
    }
}

// Without a way out each provocation's call does come, so the rows above test something.
TEST_F(StageLeavingTest, EachProvocationHasSomethingOnItsWay) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.provocation.name);
        tarnel::Director::reset();
        resetGameStateForTests();
        applyDeviceProfile();
        row.provocation.run(*this, WayOut::Back);
        if (HasFatalFailure()) return;
        const Staying staying = stayAndWatch();
        EXPECT_GT(staying.heard + static_cast<size_t>(staying.newParticles), 0u);
    }
}

}  // namespace
