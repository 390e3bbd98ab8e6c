#pragma once

#include <QtWidgets/QWidget>

// The finishing of the panel's window once it is loaded, beside what the
// dialog does with it:
// - the label "Mix level: N" (levelLabel, the slider's buddy) follows the
//   slider's value as the user moves it, and as a change from outside the
//   window does (PanelDialog::changed); screen readers take the slider's
//   name from its accessible name and its value from the slider;
// - the Unit menu lists the units while more than one is present, to choose
//   the one driven (UnitMenu);
// - every menu of the menu bar and every item of a menu gets a mnemonic
//   (Alt and the underlined letter) unless its title has one, choosing the
//   first letter not taken in its menu, or in the window for the menu bar;
// - the slider's tick marks are drawn in the palette's text colour, legible
//   on dark windows too (LegibleTicksStyle);
// - the host view's controls are drawn faded while disabled, so a panel
//   waiting for its device does not look like a connected one;
// - the slider has the keyboard focus when the window opens, so the first
//   arrow key moves it and a screen reader starts on it; while it is disabled
//   (no device) it cannot, and takes the focus when it is enabled, unless the
//   user has put the focus elsewhere meanwhile;
// - the window keeps one size, what its content needs at the font and scale
//   in use (at least the size the dialog gave it): it cannot be stretched
//   into empty space, and the longest status line fits;
// - the window's icon is the panel's own "io.github.rifftap.panel" bitmaps,
//   16 to 64 px, built into the program.
// Main thread only.
void finish_panel_window(QWidget* window);
