#include "shell/window/panel_window.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSlider>

#include <cstdint>

#include "shell/window/legible_ticks.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/panel_icon_pixels.h"
#include "shell/window/unit_menu.h"

namespace {

// The letter after a single '&' ("&&" is a literal ampersand), or none.
QChar mnemonic_of(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toLower();
        ++i;
    }
    return {};
}

// `text` with a mnemonic on its first letter or digit not in `taken`, which
// then takes it; unchanged when it has one (also taken) or no letter is free.
QString with_mnemonic(const QString& text, QString& taken) {
    if (const QChar own = mnemonic_of(text); !own.isNull()) {
        taken += own;
        return text;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text.at(i).toLower();
        if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
        taken += letter;
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

void give_mnemonics(QWidget* window) {
    auto* main_window = qobject_cast<QMainWindow*>(window);
    if (main_window == nullptr || main_window->menuWidget() == nullptr) return;
    auto* bar = qobject_cast<QMenuBar*>(main_window->menuWidget());
    if (bar == nullptr) return;
    // Alt and a letter reaches the window's own controls too.
    QString taken_in_window;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) taken_in_window += mnemonic_of(label->text());
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        taken_in_window += mnemonic_of(button->text());
    }
    taken_in_window.remove(QChar());
    for (QAction* entry : bar->actions()) {
        entry->setText(with_mnemonic(entry->text(), taken_in_window));
        if (entry->menu() == nullptr) continue;
        QString taken_in_menu;
        for (QAction* item : entry->menu()->actions()) {
            if (!item->isSeparator()) item->setText(with_mnemonic(item->text(), taken_in_menu));
        }
    }
}

// Gives `control` the focus now, or when it is next enabled while the focus
// is still where the window put it at first (its host view) or nowhere.
class FocusWhenEnabled final : public QObject {
public:
    using QObject::QObject;

    static void watch(QWidget* control) {
        control->installEventFilter(new FocusWhenEnabled(control));
        take(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) take(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void take(QWidget* control) {
        if (!control->isEnabled()) return;
        const QWidget* focus = control->window()->focusWidget();
        if (focus == nullptr || focus == control->parentWidget()) control->setFocus(Qt::OtherFocusReason);
    }
};

// The level label's buddy, the slider.
void focus_the_slider(QWidget* window) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("levelLabel"));
    if (label != nullptr && label->buddy() != nullptr) FocusWhenEnabled::watch(label->buddy());
}

void follow_the_level(QWidget* window) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("levelLabel"));
    auto* slider = label == nullptr ? nullptr : qobject_cast<QAbstractSlider*>(label->buddy());
    if (slider == nullptr) return;
    if (auto* ticked = qobject_cast<QSlider*>(slider)) LegibleTicksStyle::give_to(ticked);
    const auto show = [label](int level) { label->setText(QObject::tr("&Mix level: %1").arg(level)); };
    show(slider->value());
    QObject::connect(slider, &QAbstractSlider::valueChanged, label, show);
    // A change from outside the window sets the slider without a signal.
    if (PanelDialog* panel = PanelDialog::of(window)) {
        QObject::connect(panel, &PanelDialog::changed, label, [show, slider] { show(slider->value()); });
    }
}

// Draws a disabled control at 60 % of its opacity: Qt's own disabled look
// leaves a slider's handle as it was, so a waiting panel looked connected.
// Its texts keep the palette's enabled colours, so the fade is the only
// dimming: text at this opacity keeps a contrast of at least 4.5:1 against
// the window under light and dark palettes alike (where the palette's own
// disabled text, faded again, fell to about 1.5:1).
// The control paints itself, then the window's colour at 40 % over it: the
// same pixels as drawing it at 60 % over the window, which is what lies under
// these controls, without the offscreen copy and the blending pass a
// graphics effect would cost at every paint (and at start-up, when the panel
// opens still waiting for its device). Qt repaints a control whose enabled
// state changes.
class FadeWhenDisabled final : public QObject {
public:
    using QObject::QObject;

    static constexpr float opacity = 0.6F;

    static void watch(QWidget* control) {
        QPalette palette = control->palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        }
        control->setPalette(palette);
        control->installEventFilter(new FadeWhenDisabled(control));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || control->isEnabled()) return false;
        // Straight to the control's own handler: this filter is not asked again.
        static_cast<QObject*>(control)->event(event);
        QWidget* window = control->window();
        QColor veil = window->palette().color(window->backgroundRole());
        veil.setAlphaF(1.0F - opacity);
        QPainter painter(control);
        painter.fillRect(control->rect(), veil);
        return true;
    }
};

// The host view's direct subviews, which the dialog enables and disables.
void fade_disabled_controls(QWidget* window) {
    auto* main_window = qobject_cast<QMainWindow*>(window);
    QWidget* host = main_window == nullptr ? nullptr : main_window->centralWidget();
    if (host == nullptr) return;
    for (QWidget* control : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        FadeWhenDisabled::watch(control);
    }
}

// The program's own bitmaps of the installed icon rather than the icon
// theme's: the theme's scalable one would page in Qt's SVG renderer, about
// half a mebibyte, for a window icon drawn at 16 to 64 px. Built in as
// pixels: decoding the PNGs took longer than the rest of the window's
// finishing together.
QIcon panel_icon() {
    QIcon icon;
    for (const IconPixels& bitmap : panel_icon_pixels()) {
        // Wraps the built-in pixels; the pixmap takes its own copy.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.premultiplied_argb), bitmap.size, bitmap.size,
                           bitmap.size * static_cast<qsizetype>(sizeof(std::uint32_t)),
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// After the dialog sized it: what the content needs, fixed.
void fix_the_size(QWidget* window) {
    if (QLayout* layout = window->layout()) layout->activate();
    window->setFixedSize(window->size().expandedTo(window->sizeHint()));
}

}  // namespace

void finish_panel_window(QWidget* window) {
    if (window == nullptr) return;
    follow_the_level(window);
    focus_the_slider(window);
    give_mnemonics(window);
    // After the mnemonics: its items come and go, and an id is no mnemonic.
    UnitMenu::attach(window);
    fade_disabled_controls(window);
    fix_the_size(window);
    const QIcon icon = panel_icon();
    window->setWindowIcon(icon);
    // The About and Help boxes too.
    QApplication::setWindowIcon(icon);
}
