/*
 * Lets the user choose the driven unit from radio items that are rebuilt from the dialog's list of
 * units. attach makes the UnitMenu with its menu hidden; from then on the panel's changed signal
 * runs follow, which compares the ids and the driven index with those last shown and remakes the
 * items when they differ. A click runs choose, which passes the unit's raw id, not its shown text,
 * to apply_change and then makes follow rebuild the items.
 */
#include "shell/window/unit_menu.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "device/control_change.h"
#include "device/main_dialog.h"
#include "device/unit_list.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/unit_text.h"

void UnitMenu::attach(QWidget* window) {
    auto* main_window = qobject_cast<QMainWindow*>(window);
    // menuWidget() gives what is there, while menuBar() would create a bar in a window without
    // one.
    QMenuBar* bar = main_window == nullptr ? nullptr : qobject_cast<QMenuBar*>(main_window->menuWidget());
    PanelDialog* panel = PanelDialog::of(window);
    if (bar == nullptr || panel == nullptr) return;
    auto* menu = new QMenu(tr("&Unit"), bar);
    menu->setObjectName(QStringLiteral("menuUnit"));
    auto* help = bar->findChild<QMenu*>(QStringLiteral("menuHelp"));
    // A null action makes insertMenu append, so without a Help menu this one comes last.
    bar->insertMenu(help == nullptr ? nullptr : help->menuAction(), menu);
    menu->menuAction()->setVisible(false);
    new UnitMenu(menu, panel);
}

UnitMenu::UnitMenu(QMenu* menu, PanelDialog* panel) : QObject(menu), menu_(menu), panel_(panel) {
    connect(panel, &PanelDialog::changed, this, &UnitMenu::follow);
    follow();
}

void UnitMenu::follow() {
    const MainDialog* dialog = panel_ == nullptr ? nullptr : panel_->dialog();
    QStringList ids;
    int driven = -1;
    if (dialog != nullptr) {
        for (int i = 0; i < dialog->units().count(); ++i) ids << unit_text::shown(dialog->units()[i].id);
        driven = dialog->driven_unit();
    }
    if (ids == shown_ids_ && driven == shown_driven_) return;
    shown_ids_ = ids;
    shown_driven_ = driven;
    // Later: the item being chosen may be the one asking.
    for (QAction* item : menu_->actions()) {
        menu_->removeAction(item);
        item->deleteLater();
    }
    if (items_ != nullptr) items_->deleteLater();
    items_ = nullptr;
    // One unit present that is not driven: the one chosen is away, and this
    // one can be chosen instead.
    const bool shown = ids.size() > 1 || (ids.size() == 1 && driven < 0);
    menu_->menuAction()->setVisible(shown);
    if (!shown) return;
    items_ = new QActionGroup(this);
    items_->setExclusive(true);
    for (int i = 0; i < ids.size(); ++i) {
        // An id is no mnemonic: its '&' is shown as one.
        QAction* item = menu_->addAction(QString(ids.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setCheckable(true);
        item->setChecked(i == driven);
        items_->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { choose(i); });
    }
}

void UnitMenu::choose(int index) {
    MainDialog* dialog = panel_ == nullptr ? nullptr : panel_->dialog();
    // The index dates from when the items were made, and units may have gone since.
    if (dialog == nullptr || index >= dialog->units().count()) return;
    ControlChange change;
    change.unit = dialog->units()[index].id;
    dialog->apply_change(change);
    // Whatever came of it, the marks show the unit driven.
    shown_ids_.clear();
    // The click has already moved the mark; the emptied list differs from the ids present, so the
    // items are remade even if the driven unit stayed the same.
    follow();
}
