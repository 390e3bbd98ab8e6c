/*
 * Stateless decisions apart from the stored choice: callers pass in what the desktop shows and
 * carry out the answer themselves.
 */
#include "shell/desktop/background_policy.h"

BackgroundPolicy::Close BackgroundPolicy::on_close(bool tray_shown, bool quitting) const {
    if (quitting || !keep_running_) return Close::close;
    return tray_shown ? Close::hide_in_tray : Close::hide_in_background;
}

bool BackgroundPolicy::show_at_launch(bool hidden_asked, bool tray_shown) const {
    if (!hidden_asked) return true;
    // With the choice off and no tray, --hidden is overruled, since nothing would be on screen.
    return !keep_running_ && !tray_shown;
}
