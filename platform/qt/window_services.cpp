// The window system over Qt 6 Widgets; see qt_handles.h for what each handle
// is, host_view.h for how actions reach their targets and qt_geometry.h for
// the coordinate conversion.
//
// Supported: QWidget views, HostView targets and delegates (host_view.h),
// QAbstractSlider and QAbstractButton controls (the only views with a cell; a
// QCheckBox reads 0, 1 or -1), QMainWindow windows whose central widget is the
// content, QImage images. Not supported: ranges on other controls, drawing
// outside a paint event (it draws nothing), nesting more than four focused
// views (the deeper ones draw nothing).

#include "platform/window_services.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <thread>

#include "platform/qt/control_link.h"
#include "platform/qt/host_view.h"
#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_actions.h"
#include "platform/qt/qt_class_registry.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/qt_resources.h"
#include "platform/qt/repeating_timer.h"
#include "platform/qt/wayland_platform.h"
#include "platform/qt/window_delegate_link.h"

namespace platform {
namespace {

using qt::widget;

// A widget that is a subview: not a window of its own (a popup menu) and not
// one of Qt's internal helpers (named "qt_...", such as a menu bar's
// extension button).
bool is_subview(const QObject* child) {
    if (!child->isWidgetType()) return false;
    if (static_cast<const QWidget*>(child)->isWindow()) return false;
    return !child->objectName().startsWith(QLatin1String("qt_"));
}

// Whether the view's own coordinates are Qt's (top-left, y down).
bool is_flipped(QWidget* view) {
    const qt::HostView* host = qt::HostView::of(view);
    return host != nullptr && host->is_flipped();
}

QWidget* find_tagged(QWidget* view, int tag) {
    if (qt::object_tag(view) == tag) return view;
    for (QObject* child : view->children()) {
        if (!is_subview(child)) continue;
        if (QWidget* found = find_tagged(static_cast<QWidget*>(child), tag)) return found;
    }
    return nullptr;
}

// The window's content: a QMainWindow's central widget, or the window.
QWidget* content_of(QWidget* window) {
    if (auto* main_window = qobject_cast<QMainWindow*>(window)) {
        if (QWidget* central = main_window->centralWidget()) return central;
    }
    return window;
}

// Lays the window out now, so its parts have their sizes before it is shown.
void lay_out(QWidget* window) {
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// The window a mouse event belongs to: the one under the pointer, or, for a
// drag that left it, the active one. Found from the global position, which
// real and synthesised events alike carry.
QWidget* window_of(const QMouseEvent& event) {
    if (QWidget* under = QApplication::topLevelAt(event.globalPosition().toPoint())) return under;
    return QApplication::activeWindow();
}

// The views holding the focus, innermost last, each with its painter; a view
// locked outside its paint event holds an inactive painter.
class FocusStack {
public:
    void push(QWidget* view) {
        if (depth_ < painters_.size() && view->testAttribute(Qt::WA_WState_InPaintEvent)) {
            painters_[depth_].begin(view);
            views_[depth_] = view;
        } else if (depth_ < painters_.size()) {
            views_[depth_] = view;
        }
        ++depth_;
    }

    void pop() {
        if (depth_ == 0) return;
        --depth_;
        if (depth_ < painters_.size()) {
            if (painters_[depth_].isActive()) painters_[depth_].end();
            views_[depth_] = nullptr;
        }
    }

    QWidget* top_view() const { return depth_ == 0 || depth_ > views_.size() ? nullptr : views_[depth_ - 1]; }

    // The painter to draw with, or none.
    QPainter* painter() {
        if (depth_ == 0 || depth_ > painters_.size()) return nullptr;
        QPainter& painter = painters_[depth_ - 1];
        return painter.isActive() ? &painter : nullptr;
    }

private:
    std::array<QPainter, 4> painters_;
    std::array<QWidget*, 4> views_{};
    std::size_t depth_ = 0;
};

QPainter::CompositionMode composition_mode(CompositeOperation operation) {
    switch (operation) {
        case CompositeOperation::source_over: return QPainter::CompositionMode_SourceOver;
    }
    return QPainter::CompositionMode_SourceOver;
}

FocusStack& focus_stack() {
    static FocusStack stack;
    return stack;
}

const QJsonObject& bundle_info() {
    static const QJsonObject info = [] {
        QFile file(qt::resource_path(QStringLiteral("bundle_info.json")));
        if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return info;
}

}  // namespace

// --- Application ---

int application_main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The application's name is the class of its X11 windows (WM_CLASS), which
    // desktops match with the desktop entry, and the title Qt gives a tray
    // item (StatusNotifierItem): under Wayland, where windows go by the
    // desktop file's name, it is the product's name.
    const bool under_wayland = qt::is_wayland(QGuiApplication::platformName());
    QCoreApplication::setApplicationName(under_wayland ? bundle_info().value(QLatin1String("CFBundleName")).toString()
                                                       : QStringLiteral("rifftap-panel"));
    QCoreApplication::setOrganizationName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rifftap.panel"));

    const qt::ClassRegistry& registry = qt::ClassRegistry::shared();
    const std::unique_ptr<qt::ApplicationDelegate> delegate = registry.make_application_delegate();
    if (delegate != nullptr && !delegate->should_finish_launching()) return 0;
    qt::InterfaceLoader loader(registry);
    const std::unique_ptr<QWidget> window = loader.load_file(qt::interface_file_path());
    if (window == nullptr) {
        QTextStream(stderr) << "rifftap-panel: " << loader.error_string() << '\n';
        return 1;
    }
    if (delegate != nullptr) {
        QGuiApplication::setQuitOnLastWindowClosed(delegate->should_terminate_after_last_window_closed());
    }
    if (delegate == nullptr || delegate->should_show_window_at_launch()) window->show();
    if (delegate != nullptr) delegate->did_finish_launching(window.get());
    const int status = QApplication::exec();
    if (delegate != nullptr) delegate->will_terminate();
    return status;
}

// The sender only says who asked; the application ends either way.
void application_terminate(ViewRef sender) {
    static_cast<void>(sender);
    if (QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// --- Windows and events ---

WindowRef view_window(ViewRef view) { return view == nullptr ? nullptr : qt::window_ref(widget(view)->window()); }

bool window_make_first_responder(WindowRef window, ViewRef view) {
    if (window == nullptr || view == nullptr || widget(view)->window() != widget(window)) return false;
    widget(view)->setFocus(Qt::OtherFocusReason);
    return true;
}

void window_set_delegate(WindowRef window, ViewRef delegate) {
    if (window == nullptr) return;
    qt::WindowDelegateLink::of(widget(window)).set_delegate(widget(delegate));
}

void window_set_accepts_mouse_moved_events(WindowRef window, bool accepts) {
    if (window == nullptr) return;
    widget(window)->setMouseTracking(accepts);
    for (QWidget* child : widget(window)->findChildren<QWidget*>()) child->setMouseTracking(accepts);
}

void view_lock_focus(ViewRef view) {
    if (view != nullptr) focus_stack().push(widget(view));
}

void view_unlock_focus(ViewRef view) {
    if (view != nullptr && focus_stack().top_view() == widget(view)) focus_stack().pop();
}

// Window coordinates: the origin at the bottom-left corner of the window's
// frame (see window_frame), y up.
FloatPoint event_location_in_window(EventRef event) {
    if (event == nullptr) return {};
    const QMouseEvent& mouse = *qt::mouse_event(event);
    const QWidget* window = window_of(mouse);
    if (window == nullptr) return {};
    return qt::flipped_point(window->mapFromGlobal(mouse.globalPosition()), window->height());
}

FloatPoint view_convert_point_from_window(ViewRef view, FloatPoint point) {
    if (view == nullptr) return {};
    QWidget* local = widget(view);
    QWidget* window = local->window();
    const QPointF in_window = qt::unflipped_point(point, window->height());
    const QPointF offset = local == window ? QPointF() : local->mapTo(window, QPointF());
    const QPointF in_view = in_window - offset;
    if (is_flipped(local)) return {static_cast<float>(in_view.x()), static_cast<float>(in_view.y())};
    return qt::flipped_point(in_view, local->height());
}

// --- Geometry ---

FloatRect view_bounds(ViewRef view) {
    if (view == nullptr) return {};
    const QSize size = widget(view)->size();
    return {{0, 0}, {static_cast<float>(size.width()), static_cast<float>(size.height())}};
}

// A window's frame is its own geometry, menu bar included, without the window
// manager's decorations: Qt learns their size only after the window is shown
// and framed, so a frame that included them would read back lower than it was
// placed before showing, and a saved position would creep down at every run.
//
// Where the platform tells nothing of a window's position (Wayland), the
// origin reads minus infinity on both axes: no position at all, which the
// dialog's bounds test never saves.
FloatRect window_frame(WindowRef window) {
    if (window == nullptr) return {};
    FloatRect frame = qt::system_rect(widget(window)->geometry());
    if (qt::is_wayland(QGuiApplication::platformName())) {
        frame.origin = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    }
    return frame;
}

ScreenRef window_screen(WindowRef window) {
    return window == nullptr ? nullptr : qt::screen_ref(widget(window)->screen());
}

ScreenRef screen_main() { return qt::screen_ref(QGuiApplication::primaryScreen()); }

// QGuiApplication::screens() lists the primary screen first.
int screen_count() { return static_cast<int>(QGuiApplication::screens().size()); }

ScreenRef screen_at(int index) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return index < 0 || index >= screens.size() ? nullptr : qt::screen_ref(screens.at(index));
}

FloatRect screen_visible_frame(ScreenRef screen) {
    return screen == nullptr ? FloatRect{} : qt::system_rect(qt::screen(screen)->availableGeometry());
}

// The window grows by what its own parts (the menu bar) take beside the content.
void window_set_content_size(WindowRef window, FloatSize size) {
    if (window == nullptr) return;
    QWidget* top = widget(window);
    QWidget* content = content_of(top);
    const QSize wanted(qt::rounded_int(size.width), qt::rounded_int(size.height));
    if (content == top) {
        top->resize(wanted);
        return;
    }
    lay_out(top);
    top->resize(wanted + (top->size() - content->size()));
    lay_out(top);
}

// setGeometry places the window itself, wherever the decorations go (move()
// would place the decorations' corner instead).
// Where the platform places windows itself (Wayland), nothing moves.
void window_set_frame_origin(WindowRef window, FloatPoint origin) {
    if (window == nullptr || qt::is_wayland(QGuiApplication::platformName())) return;
    QWidget* top = widget(window);
    top->setGeometry(QRect(qt::global_top_left(origin, top->height()), top->size()));
}

// --- Views and controls ---

ViewRef view_with_tag(ViewRef view, int tag) {
    return view == nullptr ? nullptr : qt::view_ref(find_tagged(widget(view), tag));
}

int view_tag(ViewRef view) { return view == nullptr ? 0 : qt::object_tag(widget(view)); }

int view_subview_count(ViewRef view) {
    if (view == nullptr) return 0;
    int count = 0;
    for (const QObject* child : widget(view)->children()) count += is_subview(child) ? 1 : 0;
    return count;
}

ViewRef view_subview_at(ViewRef view, int index) {
    if (view == nullptr || index < 0) return nullptr;
    for (QObject* child : widget(view)->children()) {
        if (!is_subview(child)) continue;
        if (index-- == 0) return qt::view_ref(static_cast<QWidget*>(child));
    }
    return nullptr;
}

void view_set_enabled(ViewRef view, bool enabled) {
    if (view != nullptr) widget(view)->setEnabled(enabled);
}

// The view's own state, whatever its ancestors'.
bool view_is_enabled(ViewRef view) { return view != nullptr && !widget(view)->testAttribute(Qt::WA_ForceDisabled); }

// Only the supported controls have a cell; a plain view has none, as in
// every backend.
CellRef control_cell(ViewRef control) {
    QWidget* view = widget(control);
    const bool is_control =
        qobject_cast<QAbstractSlider*>(view) != nullptr || qobject_cast<QAbstractButton*>(view) != nullptr;
    return is_control ? qt::cell_ref(view) : nullptr;
}

void cell_set_represented_object(CellRef cell, void* object) { qt::set_represented_object(widget(cell), object); }

void* cell_represented_object(CellRef cell) { return qt::represented_object(widget(cell)); }

void control_set_target(ViewRef control, ViewRef target) {
    if (control != nullptr) qt::ControlLink::of(widget(control)).set_target(widget(target));
}

void control_set_action(ViewRef control, Action action) {
    if (control != nullptr) qt::ControlLink::of(widget(control)).set_action(action);
}

void control_set_min_value(ViewRef control, double value) {
    auto* slider = qobject_cast<QAbstractSlider*>(widget(control));
    if (slider == nullptr) return;
    const QSignalBlocker quiet(slider);
    slider->setMinimum(qt::rounded_int(value));
}

void control_set_max_value(ViewRef control, double value) {
    auto* slider = qobject_cast<QAbstractSlider*>(widget(control));
    if (slider == nullptr) return;
    const QSignalBlocker quiet(slider);
    slider->setMaximum(qt::rounded_int(value));
}

void control_set_int_value(ViewRef control, int value) {
    QWidget* view = widget(control);
    if (auto* slider = qobject_cast<QAbstractSlider*>(view)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    } else if (auto* checkbox = qobject_cast<QCheckBox*>(view)) {
        const QSignalBlocker quiet(checkbox);
        if (value < 0) {
            checkbox->setCheckState(Qt::PartiallyChecked);  // offers the mixed state until the user leaves it
        } else {
            checkbox->setTristate(false);
            checkbox->setCheckState(value > 0 ? Qt::Checked : Qt::Unchecked);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(view)) {
        const QSignalBlocker quiet(button);
        button->setChecked(value != 0);
    }
}

int control_int_value(ViewRef control) {
    QWidget* view = widget(control);
    if (auto* slider = qobject_cast<QAbstractSlider*>(view)) return slider->value();
    if (auto* checkbox = qobject_cast<QCheckBox*>(view)) {
        switch (checkbox->checkState()) {
            case Qt::Unchecked: return 0;
            case Qt::PartiallyChecked: return -1;
            case Qt::Checked: return 1;
        }
        return 0;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(view)) return button->isChecked() ? 1 : 0;
    return 0;
}

// --- Timers ---

TimerRef timer_schedule_repeating(double seconds, ViewRef target, Action action, void* user_info) {
    if (target == nullptr) return nullptr;
    auto* timer = new qt::RepeatingTimer(seconds, qt::HostView::of(widget(target)), action, user_info);
    timer->start();
    return qt::timer_ref(timer);
}

void* timer_user_info(TimerRef timer) {
    return timer == nullptr ? nullptr : static_cast<qt::RepeatingTimer*>(qt::timer(timer))->user_info();
}

void timer_invalidate(TimerRef timer) {
    if (timer == nullptr) return;
    qt::timer(timer)->stop();
    qt::timer(timer)->deleteLater();
}

// --- Menus ---

void* menu_item_represented_object(MenuItemRef item) { return qt::represented_object(qt::action(item)); }

int menu_item_tag(MenuItemRef item) { return qt::object_tag(qt::action(item)); }

// --- Threads ---

// The action runs on a thread of its own, which is joined before this
// returns: a detached thread could still be calling into the target after the
// target is gone (a view deleted right after it woke), and nothing here needs
// the caller not to wait for an action that returns at once.
void thread_detach(ViewRef target, Action action) {
    qt::HostView* view = qt::HostView::of(widget(target));
    if (view == nullptr || action == Action::none) return;
    std::thread([view, action] { qt::send_action(view, action, nullptr); }).join();
}

// --- Bundle information ---

StringRef bundle_copy_info_value(const char* key) {
    if (key == nullptr) return nullptr;
    const QJsonValue value = bundle_info().value(QLatin1String(key));
    if (!value.isString()) return nullptr;
    const QByteArray text = value.toString().toUtf8();
    return string_create_utf8(text.constData(), static_cast<std::size_t>(text.size()));
}

// --- Images ---

FloatSize image_size(ImageRef image) {
    if (image == nullptr) return {};
    const QSizeF size = qt::image(image)->deviceIndependentSize();
    return {static_cast<float>(size.width()), static_cast<float>(size.height())};
}

// The destination is in the focused view's own coordinates and the source in
// the image's, taken the same way up: in a flipped view both have their origin
// at the top-left, so a region drawn alone lands where a whole drawing puts
// it. An empty source rectangle stands for the whole image.
void image_draw_in_rect(ImageRef image, FloatRect destination, FloatRect source, CompositeOperation operation,
                        float fraction) {
    QPainter* painter = focus_stack().painter();
    if (image == nullptr || painter == nullptr) return;
    const bool flipped = is_flipped(focus_stack().top_view());
    const QImage& picture = *qt::image(image);
    const QSizeF size = picture.deviceIndependentSize();
    const double ratio = picture.devicePixelRatio();
    QRectF from = QRectF(QPointF(), size);
    if (source.size.width > 0 && source.size.height > 0) {
        from = flipped ? qt::top_down_rect(source) : qt::unflipped_rect(source, size.height());
    }
    from = QRectF(from.topLeft() * ratio, from.size() * ratio);  // drawImage takes the source in pixels
    const QRectF to =
        flipped ? qt::top_down_rect(destination) : qt::unflipped_rect(destination, painter->device()->height());
    painter->save();
    painter->setCompositionMode(composition_mode(operation));
    painter->setOpacity(static_cast<double>(fraction));
    painter->drawImage(to, picture, from);
    painter->restore();
}

// --- Preferences ---

bool preferences_copy_int(const char* key, PreferencesDomain domain, std::int32_t* value) {
    static_cast<void>(domain);
    if (key == nullptr || value == nullptr) return false;
    const auto stored = qt::QtPreferences::shared().int_value(QLatin1String(key));
    if (!stored) return false;
    *value = *stored;
    return true;
}

void preferences_set_int(const char* key, std::int32_t value, PreferencesDomain domain) {
    static_cast<void>(domain);
    if (key != nullptr) qt::QtPreferences::shared().set_int_value(QLatin1String(key), value);
}

StringRef preferences_copy_string(const char* key, PreferencesDomain domain) {
    static_cast<void>(domain);
    if (key == nullptr) return nullptr;
    const std::optional<QByteArray> stored = qt::QtPreferences::shared().string_value(QLatin1String(key));
    if (!stored) return nullptr;
    return string_create_utf8(stored->constData(), static_cast<std::size_t>(stored->size()));
}

void preferences_set_string(const char* key, const char* value, PreferencesDomain domain) {
    static_cast<void>(domain);
    if (key != nullptr && value != nullptr) qt::QtPreferences::shared().set_string_value(QLatin1String(key), value);
}

bool preferences_synchronize(PreferencesDomain domain) {
    static_cast<void>(domain);
    return qt::QtPreferences::shared().synchronize();
}

}  // namespace platform
