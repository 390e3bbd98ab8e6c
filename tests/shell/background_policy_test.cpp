// What closing the window, a --hidden launch and a tray that goes away lead
// to, for each desktop (a tray or none), each "Keep Running in the Background"
// choice, and Quit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/desktop/background_policy.h"

namespace {

using Close = BackgroundPolicy::Close;

struct Situation {
    const char* name;
    bool tray;
    bool keep_running;
    bool quitting;
    Close close;
    bool hidden_launch_shows;  // a --hidden launch shows the window
    bool tray_going_shows;     // a hidden window shows when the tray goes
};

constexpr Situation situations[] = {
    {"tray_keep_running", true, true, false, Close::hide_in_tray, false, false},
    {"tray_keep_running_quit", true, true, true, Close::close, false, false},
    {"tray_item_off", true, false, false, Close::close, false, true},
    {"tray_item_off_quit", true, false, true, Close::close, false, true},
    {"no_tray_keep_running", false, true, false, Close::hide_in_background, false, false},
    {"no_tray_keep_running_quit", false, true, true, Close::close, false, false},
    // Off and with no tray, nothing could bring a hidden window back but a
    // launch, so none starts hidden.
    {"no_tray_item_off", false, false, false, Close::close, true, true},
    {"no_tray_item_off_quit", false, false, true, Close::close, true, true},
};

void PrintTo(const Situation& s, std::ostream* out) { *out << s.name; }

class Decision : public ::testing::TestWithParam<Situation> {};

TEST_P(Decision, FollowsTheTrayTheChoiceAndQuit) {
    const Situation& s = GetParam();
    const BackgroundPolicy policy(s.keep_running);
    EXPECT_EQ(policy.on_close(s.tray, s.quitting), s.close);
    EXPECT_EQ(policy.show_at_launch(true, s.tray), s.hidden_launch_shows);
    EXPECT_TRUE(policy.show_at_launch(false, s.tray));
    EXPECT_EQ(policy.show_when_tray_goes(), s.tray_going_shows);
}

INSTANTIATE_TEST_SUITE_P(Situations, Decision, ::testing::ValuesIn(situations),
                         [](const ::testing::TestParamInfo<Situation>& tested) {
                             return std::string(tested.param.name);
                         });

TEST(Decision, TheChoiceChangedWhileRunningHoldsForTheNextClose) {
    BackgroundPolicy policy(true);
    policy.set_keep_running(false);
    EXPECT_EQ(policy.on_close(false, false), Close::close);
    policy.set_keep_running(true);
    EXPECT_EQ(policy.on_close(false, false), Close::hide_in_background);
}

}  // namespace
