// The socket's request and answer lines between a script and the running
// panel: what the panel accepts, what it refuses, and the state a script
// reads back, including what it prints; and the activation tokens a second
// launch's raise request carries.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <string>

#include "shell/desktop/activation_token.h"
#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"

namespace {

struct LineCase {
    const char* name;
    const char* line;
    bool accepted;
    int mix_from_12;  // the level the request makes of 12
    bool ring_from_on;
    bool quit;
};

std::string case_name(const ::testing::TestParamInfo<LineCase>& tested) { return tested.param.name; }

class RequestLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RequestLine, IsReadAsTheChangeItNames) {
    const LineCase& c = GetParam();
    const std::optional<ControlRequest> request = ControlRequest::from_line(QByteArray(c.line));
    ASSERT_EQ(request.has_value(), c.accepted);
    if (!request) return;
    EXPECT_EQ(request->mix_from(12), c.mix_from_12);
    EXPECT_EQ(request->ring_from(1), c.ring_from_on ? 1 : 0);
    EXPECT_EQ(request->quit, c.quit);
    // What the command line sends reads back as the same request.
    const std::optional<ControlRequest> again = ControlRequest::from_line(request->to_line());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->to_line(), request->to_line());
}

INSTANTIATE_TEST_SUITE_P(Lines, RequestLine,
                         ::testing::Values(LineCase{"status_only", "control", true, 12, true, false},
                                           LineCase{"level", "control mix=5", true, 5, true, false},
                                           LineCase{"level_top", "control mix=32", true, 32, true, false},
                                           LineCase{"step_up", "control mix=+3", true, 15, true, false},
                                           LineCase{"step_down", "control mix=-3", true, 9, true, false},
                                           LineCase{"step_past_the_top", "control mix=+999", true, 32, true, false},
                                           LineCase{"step_past_the_bottom", "control mix=-999", true, 0, true, false},
                                           LineCase{"ring_off", "control ring=off", true, 12, false, false},
                                           LineCase{"ring_toggle", "control ring=toggle", true, 12, false, false},
                                           LineCase{"all_together", "control mix=+1 ring=on quit", true, 13, true,
                                                    true},
                                           LineCase{"level_out_of_range", "control mix=33", false, 0, false, false},
                                           LineCase{"step_too_long", "control mix=+1000", false, 0, false, false},
                                           LineCase{"no_number", "control mix=x", false, 0, false, false},
                                           LineCase{"empty_level", "control mix=", false, 0, false, false},
                                           LineCase{"sign_alone", "control mix=+", false, 0, false, false},
                                           LineCase{"unknown_ring", "control ring=maybe", false, 0, false, false},
                                           LineCase{"level_twice", "control mix=1 mix=2", false, 0, false, false},
                                           LineCase{"unknown_word", "control louder", false, 0, false, false},
                                           LineCase{"double_space", "control  mix=1", false, 0, false, false},
                                           LineCase{"other_request", "raise", false, 0, false, false},
                                           LineCase{"empty", "", false, 0, false, false}),
                         case_name);

TEST(ControlRequest, CommandLineValuesOutOfRangeSetNothing) {
    for (const char* value : {"33", "-1000", "+1000", "1.5", " 1", "0x1", ""}) {
        ControlRequest request;
        EXPECT_FALSE(request.set_mix(QString::fromLatin1(value))) << value;
        EXPECT_FALSE(request.mix.has_value()) << value;
    }
    ControlRequest request;
    EXPECT_FALSE(request.set_ring(QStringLiteral("ON")));
    EXPECT_EQ(request.ring, ControlRequest::Ring::keep);
}

TEST(PanelState, AnswerLineReadsBackAsTheState) {
    PanelState connected;
    connected.state = DeviceStatus::State::connected;
    connected.address = QStringLiteral("20:0");
    connected.mix = 12;
    connected.ring = true;
    EXPECT_EQ(connected.to_answer(), QByteArray("ok connected 12 1 20:0\n"));
    const std::optional<PanelState> read = PanelState::from_answer(connected.to_answer());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->json(),
              QString::fromLatin1("{\"connected\": true, \"device\": \"Velmorant RiffTap Pro (20:0)\", "
                                  "\"mix\": 12, \"ring\": true, \"state\": \"connected\", \"holder\": null}"));
    EXPECT_EQ(read->text(), QStringLiteral("Connected to Velmorant RiffTap Pro (20:0); mix 12; ring on"));

    PanelState missing;
    missing.state = DeviceStatus::State::looking;
    missing.mix = 0;
    missing.saved = false;
    const std::optional<PanelState> unsaved = PanelState::from_answer(missing.to_answer());
    ASSERT_TRUE(unsaved.has_value());
    EXPECT_FALSE(unsaved->saved);
    EXPECT_EQ(unsaved->json(),
              QString::fromLatin1("{\"connected\": false, \"device\": null, \"mix\": 0, \"ring\": false, "
                                  "\"state\": \"looking\", \"holder\": null}"));
    EXPECT_EQ(unsaved->text(), QStringLiteral("Looking for Velmorant RiffTap Pro\u2026; mix 0; ring off"));
}

TEST(PanelState, ABusyDeviceCarriesItsHolderOnTheAnswerLineInTheJsonAndInTheText) {
    const struct {
        const char* name;
        int pid;
        const char* holder;
        QByteArray line;
        const char* json_holder;
        const char* text;
    } cases[] = {
        {"named", 812, "jackd", "ok busy 12 1 812 jackd\n", "{\"pid\": 812, \"name\": \"jackd\"}",
         "Velmorant RiffTap Pro is in use by jackd (pid 812); mix 12; ring on"},
        {"a name with spaces and quotes", 77, "Web \"C\\x", "ok busy 12 1 77 Web \"C\\x\n",
         "{\"pid\": 77, \"name\": \"Web \\\"C\\\\x\"}",
         "Velmorant RiffTap Pro is in use by Web \"C\\x (pid 77); mix 12; ring on"},
        {"another user's", 0, "", "ok busy 12 1 0\n", "null",
         "Velmorant RiffTap Pro is in use by another program; mix 12; ring on"},
    };
    for (const auto& c : cases) {
        PanelState busy;
        busy.state = DeviceStatus::State::busy;
        busy.mix = 12;
        busy.ring = true;
        busy.holder_pid = c.pid;
        busy.holder_name = QString::fromUtf8(c.holder);
        EXPECT_EQ(busy.to_answer(), c.line) << c.name;
        const std::optional<PanelState> read = PanelState::from_answer(busy.to_answer());
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->holder_pid, c.pid) << c.name;
        EXPECT_EQ(read->json(), QStringLiteral("{\"connected\": false, \"device\": null, \"mix\": 12, \"ring\": true, "
                                               "\"state\": \"busy\", \"holder\": %1}")
                                    .arg(QString::fromUtf8(c.json_holder)))
            << c.name;
        EXPECT_EQ(read->text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(read->state_name(), QStringLiteral("busy"));
    }
    // An answer without the holder, as a panel that could not name one may
    // give it: busy, by another program.
    const std::optional<PanelState> bare = PanelState::from_answer("ok busy 3 0\n");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->holder_pid, 0);
}

TEST(PanelState, AnswersThatAreNoStateAreRefused) {
    for (const char* line : {"", "raised\n", "handover\n", "ok connected 33 1\n", "ok connected 12 2\n",
                             "ok lost 12 1\n", "fine connected 12 1\n", "ok connected 12\n",
                             "ok connected 12 1 20:0 more\n", "ok busy 12 1 -3\n", "ok busy 12 1 jackd\n"}) {
        EXPECT_FALSE(PanelState::from_answer(QByteArray(line)).has_value()) << line;
    }
}

// What a launcher may put in DESKTOP_STARTUP_ID or XDG_ACTIVATION_TOKEN, and
// whether the raise line carries it.
TEST(ActivationToken, TheRaiseLineCarriesPrintableTokensThatFit) {
    const struct {
        const char* name;
        QByteArray token;
        bool carried;
    } cases[] = {
        {"a startup id", "openbox-1234-host-rifftap-panel-0_TIME4242", true},
        {"one with spaces, as some launchers write", "gnome-shell/RiffTap Panel/1234-5-host_TIME77", true},
        {"the longest", QByteArray(activation_token::max_length, 'a'), true},
        {"one byte too long", QByteArray(activation_token::max_length + 1, 'a'), false},
        {"empty", "", false},
        {"a newline, which would end the line", "abc\ndef", false},
        {"not ASCII", "caf\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(activation_token::is_carried(c.token), c.carried) << c.name;
}

TEST(ActivationToken, WaylandsTokenComesFirstAndOneThatCannotBeCarriedIsNone) {
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-token");
    qputenv("DESKTOP_STARTUP_ID", "x11_TIME1");
    EXPECT_EQ(activation_token::from_environment(), QByteArray("wayland-token"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(activation_token::from_environment(), QByteArray("x11_TIME1"));
    qputenv("DESKTOP_STARTUP_ID", QByteArray(activation_token::max_length + 1, 'x'));
    EXPECT_TRUE(activation_token::from_environment().isEmpty());
    qunsetenv("DESKTOP_STARTUP_ID");
}

}  // namespace
