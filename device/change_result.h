#pragma once

// What a ControlChange made of the device's controls (MainDialog::apply_change).
struct ChangeResult {
    int mix = 0;         // the level after it, 0 to 32
    int ring = 0;        // the ring after it, 0 off or 1 on
    bool sent = false;   // the device was sent messages (it is held)
    bool saved = false;  // the settings file holds the values (and nothing had to be saved is unsaved)
    // False when the change named a unit neither present nor with stored
    // values: then nothing changed, nothing was sent or saved.
    bool unit_known = true;
    int unit = -1;  // the index in MainDialog::units() of the unit driven after it, -1 for none
};
