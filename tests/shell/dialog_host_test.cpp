// How a host view wakes, opens, closes and deletes its dialog, on the
// in-memory window system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_window.h"
#include "shell/window/dialog_host.h"

namespace {

using Log = std::vector<std::string>;

// Sends a host view through waking and closing, and reads the effects from a log the dialog writes
// and from the counters of the in-memory window system. The factory given to DialogHost makes a
// dialog that logs its opening, closing and deletion, so the order of those steps can be compared
// as a list. The log belongs to the fixture because the dialog's destructor still writes to it and
// it must outlive the dialog.
struct RecordingDialog : DialogWindow, HostLink {
    RecordingDialog(Log& log, bool opens) : log_(log), opens_(opens) {}
    RecordingDialog(const RecordingDialog&) = delete;
    RecordingDialog& operator=(const RecordingDialog&) = delete;
    ~RecordingDialog() override { log_.push_back("deleted"); }
    bool open() override {
        log_.push_back(host != nullptr ? "open with host" : "open without host");
        return opens_;
    }
    bool close() override {
        log_.push_back("close");
        return true;
    }
    Log& log_;
    bool opens_;
};

class DialogHostTest : public testing::Test {
protected:
    // The reset clears the counts of threads and terminations, which the tests compare with exact
    // numbers.
    void SetUp() override {
        memory::window_reset();
        window = memory::make_window({{0, 0}, {368, 136}}, nullptr);
        view = memory::window_content_view(window);
    }

    DialogHost::DialogFactory factory(bool opens) {
        return [this, opens](platform::ViewRef host) {
            ++dialogs_made;
            auto dialog = std::make_unique<RecordingDialog>(log, opens);
            // Set before the dialog is handed over, because open() logs whether it already has its
            // host.
            dialog->host = host;
            return dialog;
        };
    }

    platform::WindowRef window = nullptr;
    platform::ViewRef view = nullptr;
    Log log;
    int dialogs_made = 0;
};

TEST_F(DialogHostTest, WakingPreparesTheWindowAndOpensTheDialogOnce) {
    DialogHost host(factory(true));
    host.wake(view, false);
    // The second wake must add nothing: still one thread, one dialog and one opening.
    host.wake(view, false);
    EXPECT_EQ(memory::window_first_responder(window), view);
    EXPECT_EQ(memory::window_delegate(window), view);
    EXPECT_EQ(memory::threads_detached(), 1);
    EXPECT_EQ(memory::last_detached_action(), platform::Action::dummy_thread);
    EXPECT_FALSE(memory::window_accepts_mouse_moved_events(window));
    EXPECT_EQ(dialogs_made, 1);
    EXPECT_EQ(log, Log{"open with host"});
    EXPECT_NE(host.dialog(), nullptr);
    EXPECT_EQ(memory::terminate_count(), 0);
}

TEST_F(DialogHostTest, ADrawingHostAsksForMouseMovedEvents) {
    DialogHost host(factory(true));
    host.wake(view, true);
    EXPECT_TRUE(memory::window_accepts_mouse_moved_events(window));
}

TEST_F(DialogHostTest, ClosingTheWindowClosesThenDeletesTheDialogOnce) {
    DialogHost host(factory(true));
    host.wake(view, false);
    host.window_will_close();
    // By now the dialog is gone, so a repeated notice must neither close nor delete again.
    host.window_will_close();
    EXPECT_EQ(log, (Log{"open with host", "close", "deleted"}));
    EXPECT_EQ(host.dialog(), nullptr);
}

TEST_F(DialogHostTest, ADialogThatFailsToOpenIsDeletedUnclosedAndEndsTheApplication) {
    DialogHost host(factory(false));
    // open() returns false here, so the dialog was never open and is deleted without a close; the
    // application is then told to terminate, with the view as sender.
    host.wake(view, false);
    EXPECT_EQ(log, (Log{"open with host", "deleted"}));
    EXPECT_EQ(host.dialog(), nullptr);
    EXPECT_EQ(memory::terminate_count(), 1);
    EXPECT_EQ(memory::last_terminate_sender(), view);
    host.window_will_close();
    EXPECT_EQ(log.size(), 2u) << "no close after a failed open";
}

TEST_F(DialogHostTest, ClosingBeforeWakingDoesNothing) {
    DialogHost host(factory(true));
    host.window_will_close();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dialogs_made, 0);
}

}  // namespace
