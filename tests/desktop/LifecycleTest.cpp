// Background and foreground reach the application once each, whatever the window reports.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/LifecycleGate.h"

namespace {

class CountingApp : public tarnel::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls += "B"; }
    void applicationWillEnterForeground() override { calls += "F"; }
    std::string calls;
};

TEST(LifecycleGate, EachChangeIsToldOnce) {
    struct Case {
        const char* events;  // b: to the background, f: to the foreground
        const char* told;
    };
    const Case cases[] = {
        {"f", ""},           // starting in front: nothing to return from
        {"bf", "BF"},
        {"bbff", "BF"},      // minimised and unfocused, then restored and focused
        {"bfbf", "BFBF"},
        {"fbbfb", "BFB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        CountingApp app;
        desktop::LifecycleGate gate(app);
        for (const char* e = c.events; *e; ++e) (*e == 'b') ? gate.enterBackground() : gate.enterForeground();
        EXPECT_EQ(app.calls, c.told);
        EXPECT_EQ(gate.inBackground(), !app.calls.empty() && app.calls.back() == 'B');
    }
}

}  // namespace
