// The host views on real widgets (offscreen): what they forward to their
// dialog, in which coordinates, and the menu titles, the Help text and the
// termination signals of the application delegate.
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QtTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSlider>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "framework/callback.h"
#include "framework/control_binding.h"
#include "framework/widget_dialog.h"
#include "platform/qt/qt_actions.h"
#include "platform/qt/qt_handles.h"
#include "shell/app/app_delegate.h"
#include "shell/app/auto_menu_titles.h"
#include "shell/app/termination_signals.h"
#include "shell/window/event_dispatcher.h"
#include "shell/window/native_view.h"
#include "tests/support/event_wait.h"

namespace {

using Log = std::vector<std::string>;

// Records what reaches it, as text.
struct RecordingDialog : DialogWindow, HostLink {
    // The caller's log is taken by reference, so the entries remain readable after a host has
    // deleted its dialog.
    explicit RecordingDialog(Log& log) : log_(log) {}
    bool open() override { return true; }
    bool close() override {
        log_.push_back("close");
        return true;
    }
    // Writes the offset first, then the dirty rectangle as x, y, width, height, so an offset of
    // 0,0 with the rectangle 10,3 99x20 becomes "draw 0,0 10,3,99,20".
    bool draw(const Point& offset, const Rect& dirty) override {
        log_.push_back("draw " + std::to_string(offset.x) + "," + std::to_string(offset.y) + " " +
                       std::to_string(dirty.x) + "," + std::to_string(dirty.y) + "," + std::to_string(dirty.width) +
                       "," + std::to_string(dirty.height));
        return true;
    }
    bool mouse_click(int down, int x, int y) override {
        log_.push_back("click " + std::to_string(down) + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool mouse_drag(int x, int y) override {
        log_.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    Log& log_;
};

// Appends what it is invoked with to a vector it does not own. The vector must outlive the trigger
// or binding that holds the functor; two functors may share one vector, which then also shows the
// order of the calls.
struct RecordingFunctor : Functor {
    explicit RecordingFunctor(std::vector<int>& values) : values_(values) {}
    void invoke(int value) override { values_.push_back(value); }
    std::vector<int>& values_;
};

// A dialog that draws only its background.
struct BackgroundDialog : WidgetDialog {
    bool open() override { return true; }
};

// A picture in which every pixel differs from its neighbours above and below.
QImage banded_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // The green and blue parts depend on the row: at x = 0, row 40 is (0, 24, 40) because 280
        // wraps to 24, and row 41 is (0, 31, 41). A strip taken from the wrong height, or
        // mirrored, therefore compares unequal.
        for (int x = 0; x < size.width(); ++x) picture.setPixelColor(x, y, QColor(x % 256, (y * 7) % 256, y % 256));
    }
    return picture;
}

// Overrides the name alone, so the test can see that the inherited titles are built from it.
class Mixer : public AutoMenuTitles {
public:
    QString name() const override { return QStringLiteral("Mixer"); }
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row where a _data
// slot supplies rows, so every run starts with a new window and an empty log.
class HostViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dirty_rectangles_truncate_toward_zero_data();
    void dirty_rectangles_truncate_toward_zero();
    void the_drawing_host_forwards_painting_in_its_own_coordinates();
    void a_flipped_host_repaints_strips_of_its_background_in_place_data();
    void a_flipped_host_repaints_strips_of_its_background_in_place();
    void the_drawing_host_forwards_the_mouse_truncated();
    void a_menu_item_fires_its_trigger_with_its_tag();
    void the_control_host_forwards_neither_drawing_nor_the_mouse();
    void each_host_answers_only_its_own_actions();
    void a_second_close_does_nothing();
    void menu_titles_come_from_the_bundle_name();
    void help_names_the_device_and_the_emulator();
    void termination_signals_close_the_window_as_its_close_button_does_data();
    void termination_signals_close_the_window_as_its_close_button_does();

private:
    template <class View>
    View* host_in_window();

    // Owns the view that host_in_window() makes its central widget; the pointer returned from
    // there must not be deleted or used after cleanup().
    std::unique_ptr<QMainWindow> window_;
    Log log_;
};

void HostViewsTest::init() {
    log_.clear();
    window_ = std::make_unique<QMainWindow>();
}

// The window goes here, while log_ still exists: the dialogs under it write to log_ by reference,
// and log_ is declared after window_, so it would be destroyed first if this were left to the
// destructor.
void HostViewsTest::cleanup() { window_.reset(); }

// Builds a view of the wanted kind around a RecordingDialog and shows it in window_. It returns
// null when the window is not exposed in time, which callers must check, since a helper cannot end
// the test for them.
template <class View>
View* HostViewsTest::host_in_window() {
    auto* view = new View(window_.get(), [this](platform::ViewRef host) {
        auto dialog = std::make_unique<RecordingDialog>(log_);
        dialog->host = host;
        return dialog;
    });
    window_->setCentralWidget(view);
    window_->resize(368, 136);
    view->awake_from_interface();
    window_->show();
    // Qt skips repaint() on a widget that is not visible, so the painting tests need the window on
    // screen before they start.
    if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
    return view;
}

void HostViewsTest::dirty_rectangles_truncate_toward_zero_data() {
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QRect>("dirty");
    QTest::newRow("fractions") << QRectF(10.7, 3.2, 99.9, 20.5) << QRect(10, 3, 99, 20);
    // Truncation and rounding down differ only below zero: -0.5 becomes 0 here, not -1, and in the
    // next row -2.7 becomes -2, not -3. Width and height are truncated by themselves, not derived
    // from the far edge.
    QTest::newRow("just left of the origin") << QRectF(-0.5, 0, 4, 4) << QRect(0, 0, 4, 4);
    QTest::newRow("left of the origin") << QRectF(-1.5, -2.7, 4, 4) << QRect(-1, -2, 4, 4);
}

void HostViewsTest::dirty_rectangles_truncate_toward_zero() {
    QFETCH(QRectF, region);
    QFETCH(QRect, dirty);
    const Rect rect = EventDispatcher::dirty_rect(region);
    QCOMPARE(QRect(rect.x, rect.y, rect.width, rect.height), dirty);
}

void HostViewsTest::the_drawing_host_forwards_painting_in_its_own_coordinates() {
    auto* view = host_in_window<EventDispatcher>();
    QVERIFY(view != nullptr);
    // Showing the window may already have painted the view; those entries are dropped so that the
    // last one comes from the repaint below.
    log_.clear();
    view->repaint(QRect(10, 3, 99, 20));
    // repaint() paints before it returns, so no waiting is needed. The check also guards back(),
    // which is undefined on an empty vector.
    QVERIFY(!log_.empty());
    QCOMPARE(QString::fromStdString(log_.back()), QStringLiteral("draw 0,0 10,3,99,20"));
}

void HostViewsTest::a_flipped_host_repaints_strips_of_its_background_in_place_data() {
    QTest::addColumn<QRect>("strip");
    QTest::newRow("the whole view") << QRect(0, 0, 368, 136);
    QTest::newRow("a strip at the top") << QRect(0, 0, 368, 20);
    // The strip covers rows 40 to 59. Mirrored in a height of 136 it would start at 136 - 40 - 20
    // = 76, so a flip applied wrongly shows other rows.
    QTest::newRow("a strip above the middle") << QRect(0, 40, 368, 20);
    QTest::newRow("a strip at the bottom") << QRect(0, 116, 368, 20);
    QTest::newRow("a small off-centre piece") << QRect(100, 30, 50, 40);
}

// Each repainted region shows the part of the picture that lies under it.
void HostViewsTest::a_flipped_host_repaints_strips_of_its_background_in_place() {
    QFETCH(QRect, strip);
    QImage picture = banded_picture(QSize(368, 136));
    // The picture and the background are declared before the view because the dialog keeps a plain
    // pointer to the background; they are destroyed after it.
    BackgroundImage background{platform::qt::image_ref(&picture)};
    EventDispatcher view(nullptr, [&background](platform::ViewRef host) {
        auto dialog = std::make_unique<BackgroundDialog>();
        dialog->host = host;
        dialog->background = &background;
        return dialog;
    });
    view.resize(368, 136);
    view.awake_from_interface();
    QVERIFY(view.dialog() != nullptr);

    // grab() renders just the strip, without the view being shown. The conversion gives the result
    // the picture's own format, so the comparison is about pixels alone.
    const QImage drawn = view.grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), strip.size());
    QCOMPARE(drawn, picture.copy(strip));
}

void HostViewsTest::the_drawing_host_forwards_the_mouse_truncated() {
    auto* view = host_in_window<EventDispatcher>();
    QVERIFY(view != nullptr);
    log_.clear();
    const QPointF at(12.9, 7.2);
    const QPointF global = view->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The move ends at 12.9 + 5.5 = 18.4 and 7.2 + 0.9 = 8.1, hence "drag 18,8"; the press at
    // 12.9,7.2 gives 12,7, where rounding would give 13,7. A move has no button of its own, so the
    // held left button is in the second argument.
    QMouseEvent drag(QEvent::MouseMove, at + QPointF(5.5, 0.9), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent right(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &drag);
    QCoreApplication::sendEvent(view, &release);
    // A press of the right button must leave no entry: the expected log ends with the left
    // button's release.
    QCoreApplication::sendEvent(view, &right);
    QCOMPARE(log_, (Log{"click 1 12,7", "drag 18,8", "click 0 12,7"}));
    QVERIFY2(view->hasMouseTracking(), "a drawing host asks for mouse-moved events");
}

void HostViewsTest::a_menu_item_fires_its_trigger_with_its_tag() {
    auto* view = host_in_window<EventDispatcher>();
    QVERIFY(view != nullptr);
    std::vector<int> values;
    Trigger trigger;
    trigger.set_functor(std::make_unique<RecordingFunctor>(values));
    QAction item(window_.get());
    platform::qt::set_represented_object(&item, &trigger);
    // The tag is the value the functor receives, so the trigger is expected to record 7.
    item.setProperty("tag", 7);
    platform::qt::connect_menu_item(&item, view);
    item.trigger();
    // This item has no represented object; triggering it must be harmless and add nothing to the
    // values.
    QAction unclaimed(window_.get());
    platform::qt::connect_menu_item(&unclaimed, view);
    unclaimed.trigger();
    QCOMPARE(values, std::vector<int>{7});
}

void HostViewsTest::the_control_host_forwards_neither_drawing_nor_the_mouse() {
    auto* view = host_in_window<NativeView>();
    QVERIFY(view != nullptr);
    log_.clear();
    // Painting happens within this call, so a forwarded draw would already be in the log when it
    // is checked.
    view->repaint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(log_.empty());
    QVERIFY(!view->is_flipped());
}

// Each host view answers only its own kind of action: a control's in a
// NativeView, a menu item's in an EventDispatcher.
void HostViewsTest::each_host_answers_only_its_own_actions() {
    std::vector<int> values;
    auto* native = host_in_window<NativeView>();
    QVERIFY(native != nullptr);
    auto* slider = new QSlider(native);
    // The same number as the binding's below, which is how the slider's action finds its functor.
    // What arrives there is the slider's value, 5, not the tag.
    slider->setProperty("tag", 10);
    slider->setRange(0, 32);
    slider->setValue(5);
    RecordingDialog owner(log_);
    // The owner is a second dialog beside the one the view made for itself; it shares that view as
    // host, so the binding refers to the slider placed in it.
    owner.host = platform::qt::view_ref(static_cast<QWidget*>(native));
    ControlBinding binding(owner, 10);
    binding.set_functor(std::make_unique<RecordingFunctor>(values));
    Trigger trigger;
    trigger.set_functor(std::make_unique<RecordingFunctor>(values));
    QAction item(window_.get());
    platform::qt::set_represented_object(&item, &trigger);
    item.setProperty("tag", 3);

    // The menu item goes first and must add nothing; if this view answered it, the values would
    // start with 3 instead of being just 5.
    native->menu_thunk(platform::qt::menu_item_ref(&item));
    native->widget_thunk(platform::qt::view_ref(static_cast<QWidget*>(slider)));
    QCOMPARE(values, std::vector<int>{5});

    // Never woken and given no way to make a dialog: the thunks are expected to work from the item
    // or control passed to them. The slider is ignored here, and the item adds its tag, 3.
    EventDispatcher drawing(nullptr, nullptr);
    QVERIFY(drawing.is_flipped());
    drawing.widget_thunk(platform::qt::view_ref(static_cast<QWidget*>(slider)));
    drawing.menu_thunk(platform::qt::menu_item_ref(&item));
    QCOMPARE(values, (std::vector<int>{5, 3}));
}

void HostViewsTest::a_second_close_does_nothing() {
    auto* view = host_in_window<NativeView>();
    QVERIFY(view != nullptr);
    window_->close();
    // Closing has only hidden the window, so the view is still valid and can be told a second
    // time. The log must still hold a single "close".
    view->window_will_close(platform::qt::window_ref(window_.get()));
    QCOMPARE(log_, Log{"close"});
    QVERIFY(view->dialog() == nullptr);
}

void HostViewsTest::menu_titles_come_from_the_bundle_name() {
    const AutoMenuTitles titles;
    QCOMPARE(titles.name(), QStringLiteral("RiffTap Panel"));
    QCOMPARE(titles.quit(), QStringLiteral("Quit RiffTap Panel"));
    const Mixer mixer;
    QCOMPARE(mixer.name(), QStringLiteral("Mixer"));
    QCOMPARE(mixer.help(), QStringLiteral("Mixer Help"));
    QCOMPARE(mixer.hide(), QStringLiteral("Hide Mixer"));
    QCOMPARE(mixer.quit(), QStringLiteral("Quit Mixer"));
    QCOMPARE(mixer.about(), QStringLiteral("About Mixer"));
    // The interface loader reads them by key.
    QCOMPARE(static_cast<const QObject&>(mixer).property("quit").toString(), QStringLiteral("Quit Mixer"));
}

void HostViewsTest::help_names_the_device_and_the_emulator() {
    const QString help = AppDelegate::help_text();
    QVERIFY(help.contains(QStringLiteral("Velmorant RiffTap Pro")));
    QVERIFY(help.contains(QStringLiteral("rifftap-emulator")));
    QVERIFY(AppDelegate::about_text().contains(QStringLiteral("RiffTap Panel")));
}

void HostViewsTest::termination_signals_close_the_window_as_its_close_button_does_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("before_the_window");  // raised at start-up, before the window exists
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGHUP (the terminal closed)") << SIGHUP << false;
    QTest::newRow("SIGTERM during start-up") << SIGTERM << true;
    QTest::newRow("SIGHUP during start-up") << SIGHUP << true;
}

void HostViewsTest::termination_signals_close_the_window_as_its_close_button_does() {
    QFETCH(int, signal);
    QFETCH(bool, before_the_window);
    if (before_the_window) {
        // Catching has to be in place before the raise, since the default action of these signals
        // would end the test process. An empty string means that it succeeded.
        QCOMPARE(TerminationSignals::catch_from_now(), QString());
        ::raise(signal);
    }
    auto* view = host_in_window<NativeView>();
    QVERIFY(view != nullptr);
    AppDelegate delegate;
    // In the rows that raise later, this call must come before the raise, because nothing else in
    // the test has arranged for the signal to be caught. In the start-up rows the signal came
    // earlier and must still close the window.
    delegate.did_finish_launching(window_.get());
    if (!before_the_window) ::raise(signal);
    // The close is awaited through the event loop rather than expected as soon as raise() returns.
    QVERIFY(test_support::wait_for_event([&] { return !window_->isVisible(); }));
    QCOMPARE(log_, Log{"close"});
    QVERIFY(view->dialog() == nullptr);
}

// Widgets need a full QApplication, which this main creates. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(HostViewsTest)
#include "host_views_test.moc"
