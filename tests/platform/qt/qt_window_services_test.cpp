// The Qt window system against real widgets and QTest input on the offscreen
// platform's 1280 x 720 screen.

#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <atomic>
#include <vector>

#include "platform/qt/host_view.h"
#include "platform/qt/qt_actions.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/wayland_platform.h"
#include "platform/window_services.h"
#include "tests/support/event_wait.h"

using namespace platform;
using qt::view_ref;
using qt::window_ref;

namespace {

// The sender is kept as a QObject so that controls, timers and menu actions can be compared
// through one field; the last two have no value and record 0.
struct Received {
    Action action;
    QObject* sender;
    int value;  // the sending control's value when the action arrived
};

// A host view as the shell writes one: it records what reaches it.
class RecordingView : public qt::HostView {
    Q_OBJECT

public:
    using HostView::HostView;

    void widget_thunk(ViewRef sender) override {
        // The value is read while the action is being delivered, which lets a test tell the steps
        // of one drag apart afterwards.
        received.push_back({Action::widget_thunk, qt::widget(sender), control_int_value(sender)});
    }
    void timer_thunk(TimerRef sender) override { received.push_back({Action::timer_thunk, qt::timer(sender), 0}); }
    void menu_thunk(MenuItemRef sender) override { received.push_back({Action::menu_thunk, qt::action(sender), 0}); }
    void dummy_thread() override { thread_ran_on = QThread::currentThread(); }
    void window_will_close(WindowRef window) override { closing.push_back(qt::widget(window)); }

    std::vector<Received> received;
    std::vector<QObject*> closing;
    // Written on the detached thread and polled from the test's own, hence atomic; null means that
    // dummy_thread hasn't run yet.
    std::atomic<QThread*> thread_ran_on = nullptr;
    FloatPoint click_in_window;
    FloatPoint click_in_view;
    QImage* image = nullptr;  // drawn at `image_destination` on each paint
    FloatRect image_destination;

protected:
    // Keeps both stages of the conversion, event to window and window to view, so that a test can
    // check each against the point it clicked.
    void mousePressEvent(QMouseEvent* event) override {
        click_in_window = event_location_in_window(qt::event_ref(event));
        click_in_view = view_convert_point_from_window(view_ref(this), click_in_window);
    }

    void paintEvent(QPaintEvent*) override {
        if (image == nullptr) return;
        // Drawing goes to the view that holds the focus, so the lock has to enclose the draw and
        // be given back before the paint event ends.
        view_lock_focus(view_ref(this));
        image_draw_in_rect(qt::image_ref(image), image_destination, {}, CompositeOperation::source_over, 1.0f);
        view_unlock_focus(view_ref(this));
    }
};

// The panel as the interface file builds it: a window whose host view holds a
// slider (tag 10, 0 to 32, page 4) and a checkbox (tag 20), both sending
// widget_thunk to the host; shown.
struct Panel {
    QMainWindow window;
    // The order of these members matters: the controls take host as their parent, so it must be
    // initialised first. The window owns the host once it is the central widget, and the host owns
    // the controls, so nothing here is deleted by hand.
    RecordingView* host = new RecordingView;
    QSlider* slider = new QSlider(Qt::Horizontal, host);
    QCheckBox* checkbox = new QCheckBox(QStringLiteral("Ring"), host);

    Panel() {
        window.setCentralWidget(host);
        // The menu bar pushes the host down from the window's top edge, so window and view
        // coordinates differ and a test can tell them apart.
        window.menuBar()->addMenu(QStringLiteral("Panel"));
        slider->setGeometry(20, 20, 240, 24);
        slider->setRange(0, 32);
        slider->setPageStep(4);
        slider->setProperty("tag", 10);
        checkbox->setGeometry(20, 60, 120, 24);
        checkbox->setProperty("tag", 20);
        // Both pointers are cast to QWidget because a braced list in a range-for needs elements of
        // one type.
        for (QWidget* control : {static_cast<QWidget*>(slider), static_cast<QWidget*>(checkbox)}) {
            control_set_target(view_ref(control), view_ref(host));
            control_set_action(view_ref(control), Action::widget_thunk);
        }
        window.resize(368, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Asks the style where it draws the handle, so a drag can start on it under whichever style is in
// use. The option is filled in by hand from the slider's public getters, as QSlider's own
// initStyleOption is protected.
QRect handle_rect(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

// One notch of an ordinary wheel: Qt counts in eighths of a degree, so 120 is 15 degrees. The
// pixel delta stays empty, as for a mouse without fine scrolling.
void wheel_up(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

enum class Gesture {
    right_key,
    left_key,
    page_up_key,
    end_key,
    wheel_up,
    drag_through_middle_to_end,
    groove_click_right,
    checkbox_click,
    checkbox_space,
};

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, so it comes after the
// unnamed namespace closes. Test data columns need it to carry a Gesture.
Q_DECLARE_METATYPE(Gesture)

class WindowServicesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order declared here; a slot ending in _data isn't a
    // test but supplies the rows for the one of the same name.
    void tags_and_subviews();
    void user_changes_send_one_action_each_data();
    void user_changes_send_one_action_each();
    void disabled_controls_send_nothing();
    void represented_objects_tags_and_menu_items();
    void timers_fire_on_the_loop_until_invalidated();
    void timer_intervals_round_to_milliseconds();
    void window_frame_reads_back_in_system_coordinates_data();
    void window_frame_reads_back_in_system_coordinates();
    void placing_before_decorations_reads_back_exactly();
    void wayland_platforms_by_name_data();
    void wayland_platforms_by_name();
    void screens_and_visible_frame();
    void mouse_locations_are_bottom_up();
    void mouse_moved_events_reach_every_view();
    void images_draw_bottom_up_into_the_focused_view();
    void delegate_hears_the_window_close();
    void first_responder_takes_the_keyboard_focus();
    void the_thread_action_runs_on_a_thread_of_its_own();
};

// Checks that a search by tag goes down through the levels and that counting and indexing see real
// subviews alone. root is on the stack and owns everything made with new here.
void WindowServicesTest::tags_and_subviews() {
    QWidget root;
    auto* outer = new QWidget(&root);
    auto* inner = new QWidget(outer);
    auto* deepest = new QWidget(inner);
    auto* last = new QWidget(&root);
    outer->setProperty("tag", 1);
    deepest->setProperty("tag", 3);
    last->setProperty("tag", 4);
    // Children that are not subviews: a layout, a popup window, a timer, Qt's own helper.
    new QHBoxLayout(&root);
    new QMenu(&root);
    new QTimer(&root);
    (new QWidget(&root))->setObjectName(QStringLiteral("qt_helper"));

    // deepest is three levels down, and the views on the way to it have another tag or none, so
    // the search has to pass through them.
    QCOMPARE(view_with_tag(view_ref(&root), 3), view_ref(deepest));
    QCOMPARE(view_with_tag(view_ref(&root), 4), view_ref(last));
    // The search begins with the view it is given, and the next check shows that it stays inside
    // it: tag 4 belongs to a sibling of outer.
    QCOMPARE(view_with_tag(view_ref(outer), 1), view_ref(outer));
    QCOMPARE(view_with_tag(view_ref(outer), 4), nullptr);
    QCOMPARE(view_with_tag(view_ref(&root), 99), nullptr);
    QCOMPARE(view_tag(view_ref(deepest)), 3);
    // A view that was given no tag answers 0.
    QCOMPARE(view_tag(view_ref(inner)), 0);

    // root has six child objects by now, of which outer and last count. They keep the order of
    // their creation, and an index of 2 or -1 gives null.
    QCOMPARE(view_subview_count(view_ref(&root)), 2);
    QCOMPARE(view_subview_at(view_ref(&root), 0), view_ref(outer));
    QCOMPARE(view_subview_at(view_ref(&root), 1), view_ref(last));
    QCOMPARE(view_subview_at(view_ref(&root), 2), nullptr);
    QCOMPARE(view_subview_at(view_ref(&root), -1), nullptr);
    QCOMPARE(view_subview_count(view_ref(deepest)), 0);
}

// Each row gives the control's value before the gesture, the number of actions expected and the
// value afterwards.
void WindowServicesTest::user_changes_send_one_action_each_data() {
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("value");
    QTest::newRow("right arrow") << Gesture::right_key << 5 << 1 << 6;
    // The slider is already at 0, so the key changes nothing and no action may be sent; the wheel
    // at 32 is the same case at the other end.
    QTest::newRow("left arrow at the minimum") << Gesture::left_key << 0 << 0 << 0;
    QTest::newRow("page up") << Gesture::page_up_key << 5 << 1 << 9;
    QTest::newRow("end") << Gesture::end_key << 5 << 1 << 32;
    // One notch moves three single steps, Qt's default number of scroll lines: 5 + 3 = 8.
    QTest::newRow("wheel step") << Gesture::wheel_up << 5 << 1 << 8;
    QTest::newRow("wheel at the maximum") << Gesture::wheel_up << 32 << 0 << 32;
    // Two actions, one for each mouse move; the press on the handle and the release at the final
    // point change no value.
    QTest::newRow("drag through the middle to the end") << Gesture::drag_through_middle_to_end << 0 << 2 << 32;
    // The click lands near the right end, yet moves the slider by one page step of 4 and doesn't
    // jump to the pointer.
    QTest::newRow("click on the groove") << Gesture::groove_click_right << 0 << 1 << 4;
    QTest::newRow("checkbox click") << Gesture::checkbox_click << 0 << 1 << 1;
    QTest::newRow("checkbox space") << Gesture::checkbox_space << 1 << 1 << 0;
}

void WindowServicesTest::user_changes_send_one_action_each() {
    QFETCH(Gesture, gesture);
    QFETCH(int, start);
    QFETCH(int, sends);
    QFETCH(int, value);
    Panel panel;
    const bool on_checkbox = gesture == Gesture::checkbox_click || gesture == Gesture::checkbox_space;
    QWidget* control = on_checkbox ? static_cast<QWidget*>(panel.checkbox) : panel.slider;
    // Setting the value from code must not send an action. The count below covers everything since
    // the panel was made, so a send here would make the first row 2 instead of 1.
    control_set_int_value(view_ref(control), start);

    QSlider* slider = panel.slider;
    const int middle_y = slider->height() / 2;
    switch (gesture) {
        case Gesture::right_key: QTest::keyClick(slider, Qt::Key_Right); break;
        case Gesture::left_key: QTest::keyClick(slider, Qt::Key_Left); break;
        case Gesture::page_up_key: QTest::keyClick(slider, Qt::Key_PageUp); break;
        case Gesture::end_key: QTest::keyClick(slider, Qt::Key_End); break;
        case Gesture::wheel_up: wheel_up(slider); break;
        case Gesture::drag_through_middle_to_end:
            // The press must hit the handle: on the groove it would page the slider instead of
            // starting a drag.
            QTest::mousePress(slider, Qt::LeftButton, {}, handle_rect(*slider).center());
            QTest::mouseMove(slider, QPoint(slider->width() / 2, middle_y));
            // width() - 1 is the last pixel inside the slider, far enough to reach the maximum of
            // 32.
            QTest::mouseMove(slider, QPoint(slider->width() - 1, middle_y));
            QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, middle_y));
            break;
        case Gesture::groove_click_right:
            QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, middle_y));
            break;
        case Gesture::checkbox_click:
            QTest::mouseClick(panel.checkbox, Qt::LeftButton, {}, QPoint(8, panel.checkbox->height() / 2));
            break;
        case Gesture::checkbox_space: QTest::keyClick(panel.checkbox, Qt::Key_Space); break;
    }

    QCOMPARE(control_int_value(view_ref(control)), value);
    const std::vector<Received>& received = panel.host->received;
    QCOMPARE(static_cast<int>(received.size()), sends);
    // Starting from the initial value, each action must bring a new one: the drag may give 0, a
    // middle value, then 32, while a repeated 32 would fail.
    int previous = start;
    for (const Received& action : received) {
        QCOMPARE(action.action, Action::widget_thunk);
        QCOMPARE(action.sender, control);
        QVERIFY2(action.value != previous, "an action without a change");
        previous = action.value;
    }
}

void WindowServicesTest::disabled_controls_send_nothing() {
    Panel panel;
    const ViewRef host = view_ref(panel.host);
    // The controls are reached through the subview calls, as code that knows just the host would
    // do it.
    for (int i = 0; i < view_subview_count(host); ++i) view_set_enabled(view_subview_at(host, i), false);
    QVERIFY(!view_is_enabled(view_ref(panel.slider)));
    QVERIFY(!view_is_enabled(view_ref(panel.checkbox)));
    QTest::mouseClick(panel.checkbox, Qt::LeftButton, {}, QPoint(8, panel.checkbox->height() / 2));
    QTest::keyClick(panel.slider, Qt::Key_Right);
    QVERIFY(panel.host->received.empty());

    view_set_enabled(view_ref(panel.checkbox), true);
    QVERIFY(view_is_enabled(view_ref(panel.checkbox)));
    // A view's own state, whatever its ancestor's.
    view_set_enabled(host, false);
    // view_is_enabled answers from the checkbox's own setting, which is still true, while
    // QWidget::isEnabled also takes in the disabled host and says false.
    QVERIFY(view_is_enabled(view_ref(panel.checkbox)));
    QVERIFY(!panel.checkbox->isEnabled());
}

void WindowServicesTest::represented_objects_tags_and_menu_items() {
    Panel panel;
    // Just the address of level matters: it is the pointer that must come back unchanged from the
    // cell and from the menu item.
    int level = 0;
    const CellRef cell = control_cell(view_ref(panel.slider));
    QVERIFY(cell != nullptr);
    cell_set_represented_object(cell, &level);
    QCOMPARE(cell_represented_object(cell), static_cast<void*>(&level));
    QCOMPARE(cell_represented_object(control_cell(view_ref(panel.checkbox))), nullptr);

    // Declared after the panel and so destroyed before the host it is connected to.
    QAction item(QStringLiteral("Quit"));
    item.setProperty("tag", 7);
    qt::set_represented_object(&item, &level);
    QCOMPARE(menu_item_tag(qt::menu_item_ref(&item)), 7);
    QCOMPARE(menu_item_represented_object(qt::menu_item_ref(&item)), static_cast<void*>(&level));
    qt::connect_menu_item(&item, panel.host);
    // trigger() reaches the host before it returns, so the result can be read without running the
    // event loop.
    item.trigger();
    QCOMPARE(panel.host->received.size(), 1u);
    QCOMPARE(panel.host->received[0].action, Action::menu_thunk);
    QCOMPARE(panel.host->received[0].sender, &item);
}

void WindowServicesTest::timers_fire_on_the_loop_until_invalidated() {
    RecordingView host;
    int info = 0;
    const TimerRef timer = timer_schedule_repeating(0.001, view_ref(&host), Action::timer_thunk, &info);
    QVERIFY(timer != nullptr);
    QCOMPARE(timer_user_info(timer), static_cast<void*>(&info));
    QVERIFY(host.received.empty());  // only the loop fires it
    // Two ticks and not one, to show that the timer repeats.
    QVERIFY(test_support::wait_for_event([&] { return host.received.size() >= 2; }));
    for (const Received& tick : host.received) {
        QCOMPARE(tick.action, Action::timer_thunk);
        QCOMPARE(tick.sender, qt::timer(timer));
    }

    // A QPointer turns null when its object is deleted, so it can show that the timer is gone
    // without touching the handle, which is no longer good by then.
    const QPointer<QTimer> alive(qt::timer(timer));
    timer_invalidate(timer);
    const std::size_t fired = host.received.size();
    // Invalidating leaves the deletion to a later event, which is delivered here by name. The
    // round of events after it would raise the count if a tick were still to come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    QCoreApplication::processEvents();
    QCOMPARE(host.received.size(), fired);
}

void WindowServicesTest::timer_intervals_round_to_milliseconds() {
    RecordingView host;
    // 2.0006 s is 2000.6 ms and gives 2001, so values are rounded and not cut off; 0.4 ms would
    // round to 0 and, like a negative interval, is raised to 1. The first pair is spelled out to
    // fix the type of the others.
    for (const auto& [seconds, ms] : {std::pair{0.5, 500}, {0.0004, 1}, {-1.0, 1}, {2.0006, 2001}}) {
        const TimerRef timer = timer_schedule_repeating(seconds, view_ref(&host), Action::timer_thunk, nullptr);
        QCOMPARE(qt::timer(timer)->interval(), ms);
        QVERIFY(qt::timer(timer)->isActive());
        timer_invalidate(timer);
    }
    // Carries out the four deletions here, so that no timer is left over for a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowServicesTest::window_frame_reads_back_in_system_coordinates_data() {
    QTest::addColumn<bool>("menu_bar");
    QTest::addColumn<bool>("placed_before_shown");
    QTest::newRow("content only, placed before shown") << false << true;
    QTest::newRow("content only, placed while shown") << false << false;
    QTest::newRow("with a menu bar, placed before shown") << true << true;
    QTest::newRow("with a menu bar, placed while shown") << true << false;
}

void WindowServicesTest::window_frame_reads_back_in_system_coordinates() {
    QFETCH(bool, menu_bar);
    QFETCH(bool, placed_before_shown);
    QMainWindow window;
    auto* content = new QWidget;
    window.setCentralWidget(content);
    if (menu_bar) window.menuBar()->addMenu(QStringLiteral("Panel"));
    const WindowRef ref = window_ref(&window);
    // The size is set first, then the origin, which is the frame's lower left corner measured up
    // from the bottom of the screen.
    const auto place = [&] {
        window_set_content_size(ref, {400, 200});
        window_set_frame_origin(ref, {280, 289});
    };
    if (placed_before_shown) place();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!placed_before_shown) place();

    const FloatRect frame = window_frame(ref);
    QCOMPARE(frame.origin.x, 280.0f);
    QCOMPARE(frame.origin.y, 289.0f);
    QCOMPARE(view_bounds(view_ref(content)).size.width, 400.0f);
    QCOMPARE(view_bounds(view_ref(content)).size.height, 200.0f);
    QCOMPARE(frame.size.width, 400.0f);
    // The frame's height is that of the window with its menu bar, if it has one; with content
    // alone it is the 200 that was asked for.
    QCOMPARE(frame.size.height, static_cast<float>(window.height()));
    QCOMPARE(window.height() > 200, menu_bar);
    // y down from the top of the 720-pixel screen
    QCOMPARE(window.geometry().topLeft(), QPoint(280, 720 - 289 - window.height()));
}

// The window is placed before it is shown, as the panel places it, and the
// decorations arrive with the showing; a saved position must come back.
void WindowServicesTest::placing_before_decorations_reads_back_exactly() {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.menuBar()->addMenu(QStringLiteral("Panel"));
    window_set_content_size(window_ref(&window), {368, 136});
    window_set_frame_origin(window_ref(&window), {120, 240});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Without decorations the frame and the content are the same rectangle, and the checks below
    // would show nothing about this case.
    if (window.frameGeometry() == window.geometry()) QSKIP("no decorations here: run with the offscreen default");
    const FloatRect frame = window_frame(window_ref(&window));
    QCOMPARE(frame.origin.x, 120.0f);
    QCOMPARE(frame.origin.y, 240.0f);
}

// The backend's decision to leave the window's position alone: every
// Wayland plugin, and no other platform.
void WindowServicesTest::wayland_platforms_by_name_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("wayland") << QStringLiteral("wayland") << true;
    // The name has a suffix, so comparing with "wayland" for equality isn't enough; eglfs below
    // shows that the egl part doesn't decide it.
    QTest::newRow("wayland-egl") << QStringLiteral("wayland-egl") << true;
    QTest::newRow("xcb") << QStringLiteral("xcb") << false;
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << false;
    QTest::newRow("eglfs") << QStringLiteral("eglfs") << false;
}

void WindowServicesTest::wayland_platforms_by_name() {
    QFETCH(QString, platform);
    QFETCH(bool, wayland);
    QCOMPARE(qt::is_wayland(platform), wayland);
}

void WindowServicesTest::screens_and_visible_frame() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const ScreenRef screen = screen_main();
    QVERIFY(screen != nullptr);
    QCOMPARE(window_screen(window_ref(&window)), screen);
    const FloatRect visible = screen_visible_frame(screen);
    // Nothing on the offscreen screen reserves space, so the visible frame is the whole of it,
    // with its origin at 0, 0.
    QCOMPARE(visible.origin.x, 0.0f);
    QCOMPARE(visible.origin.y, 0.0f);
    QCOMPARE(visible.size.width, 1280.0f);
    QCOMPARE(visible.size.height, 720.0f);
}

void WindowServicesTest::mouse_locations_are_bottom_up() {
    Panel panel;
    QTest::mouseClick(panel.host, Qt::LeftButton, {}, QPoint(30, 40));
    const QPoint host_in_window = panel.host->mapTo(&panel.window, QPoint());
    QVERIFY(host_in_window.y() > 0);  // below the menu bar
    QCOMPARE(panel.host->click_in_window.x, static_cast<float>(30 + host_in_window.x()));
    // Qt counts y down from the top, so the expected value is turned round. If the menu bar were
    // 20 pixels high, the click would be at 160 - (40 + 20) = 100 in the window and at 140 - 40 =
    // 100 in the host, which reaches the window's bottom edge.
    QCOMPARE(panel.host->click_in_window.y, static_cast<float>(panel.window.height() - (40 + host_in_window.y())));
    QCOMPARE(panel.host->click_in_view.x, 30.0f);
    QCOMPARE(panel.host->click_in_view.y, static_cast<float>(panel.host->height() - 40));
}

void WindowServicesTest::mouse_moved_events_reach_every_view() {
    Panel panel;
    // On first and then off, so the second round also shows that the setting is withdrawn from the
    // window, its host and a control inside the host.
    for (const bool accepts : {true, false}) {
        window_set_accepts_mouse_moved_events(window_ref(&panel.window), accepts);
        for (const QWidget* view : {static_cast<QWidget*>(&panel.window), static_cast<QWidget*>(panel.host),
                                    static_cast<QWidget*>(panel.slider)}) {
            QCOMPARE(view->hasMouseTracking(), accepts);
        }
    }
}

void WindowServicesTest::images_draw_bottom_up_into_the_focused_view() {
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QCOMPARE(image_size(qt::image_ref(&red)).width, 4.0f);
    QImage sharp(8, 8, QImage::Format_ARGB32);
    // Eight pixels at a ratio of 2 make 4 units, so sizes are given in units and not in pixels.
    sharp.setDevicePixelRatio(2.0);
    QCOMPARE(image_size(qt::image_ref(&sharp)).height, 4.0f);

    RecordingView view;
    view.resize(20, 20);
    view.image = &red;
    view.image_destination = {{2, 2}, {4, 4}};
    // grab() sends the view through its paintEvent without showing it, which is where the image is
    // drawn.
    const QImage picture = view.grab().toImage();
    // In a picture 20 high, a 4 x 4 square at (2, 2) from the bottom covers rows 14 to 17 and
    // columns 2 to 5. Row 17 is inside; row 3 would be red if y ran downwards, and column 8 is
    // past the right edge.
    QCOMPARE(picture.pixelColor(3, 20 - 3), QColor(Qt::red));
    QVERIFY(picture.pixelColor(3, 3) != QColor(Qt::red));
    QVERIFY(picture.pixelColor(8, 20 - 3) != QColor(Qt::red));

    // Outside its paint event a view draws nothing.
    view_lock_focus(view_ref(&view));
    // No result is compared after this, so the step asks just that the calls return.
    image_draw_in_rect(qt::image_ref(&red), {{0, 0}, {20, 20}}, {}, CompositeOperation::source_over, 1.0f);
    view_unlock_focus(view_ref(&view));
}

void WindowServicesTest::delegate_hears_the_window_close() {
    Panel panel;
    window_set_delegate(window_ref(&panel.window), view_ref(panel.host));
    QVERIFY(panel.host->closing.empty());
    panel.window.close();
    // Comparing the whole list checks the window and also that the delegate was told once.
    QCOMPARE(panel.host->closing, std::vector<QObject*>{&panel.window});
}

void WindowServicesTest::first_responder_takes_the_keyboard_focus() {
    Panel panel;
    QVERIFY(window_make_first_responder(window_ref(&panel.window), view_ref(panel.checkbox)));
    // focusWidget() is the window's own record of its focus, so the check doesn't depend on the
    // window being the active one.
    QCOMPARE(panel.window.focusWidget(), panel.checkbox);
    QWidget elsewhere;
    // A view outside the window is refused, and the refusal must leave the focus on the checkbox.
    QVERIFY(!window_make_first_responder(window_ref(&panel.window), view_ref(&elsewhere)));
    QCOMPARE(panel.window.focusWidget(), panel.checkbox);
}

void WindowServicesTest::the_thread_action_runs_on_a_thread_of_its_own() {
    RecordingView host;
    thread_detach(view_ref(&host), Action::dummy_thread);
    // The thread runs in its own time, so the test waits for the stored pointer before it compares
    // threads.
    QVERIFY(test_support::wait_for_event([&] { return host.thread_ran_on.load() != nullptr; }));
    QVERIFY(host.thread_ran_on.load() != QThread::currentThread());
}

// QTEST_MAIN makes the QApplication the widgets need and then runs the slots.
QTEST_MAIN(WindowServicesTest)
#include "qt_window_services_test.moc"
