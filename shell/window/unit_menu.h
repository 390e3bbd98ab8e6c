#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class PanelDialog;
class QActionGroup;
class QMenu;
class QWidget;

// The window's Unit menu ("menuUnit", before the Help menu): while more
// than one unit is present, one radio item per unit, by its id as shown
// (unit_text.h), the driven one checked; choosing one makes the panel drive
// it, through the dialog's one entry (MainDialog::apply_change), which
// remembers it and gives it its full resynchronisation with its own values.
// It is there too while the one unit present is not driven (the unit chosen
// is away and the panel waits for it), so that this one can be chosen. With
// one unit driven, or none present, the menu is hidden, and the window is as
// it always was. Follows the units as they come and go (PanelDialog::changed). Main
// thread only.
class UnitMenu final : public QObject {
    Q_OBJECT

public:
    // Adds the menu to the menu bar of `window` (a QMainWindow with a menu
    // bar and a PanelDialog); nothing otherwise. The menu is a child of the
    // menu bar, this a child of the menu.
    static void attach(QWidget* window);

private:
    UnitMenu(QMenu* menu, PanelDialog* panel);

    // Makes the items anew when the units or the driven one changed.
    void follow();
    void choose(int index);

    QMenu* menu_;
    QPointer<PanelDialog> panel_;
    QActionGroup* items_ = nullptr;
    // What the items show: the ids, and the driven one's index.
    QStringList shown_ids_;
    int shown_driven_ = -1;
};
