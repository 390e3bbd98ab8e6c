// The contract's driver for the Qt window system: real widgets shown on the
// offscreen platform, QTest's keys and clicks as the user, the real event
// loop for time, and the preferences file in a folder of the driver's own.
#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/host_view.h"
#include "platform/qt/qt_actions.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_preferences.h"
#include "shell/window/event_dispatcher.h"
#include "tests/platform/window_services_driver.h"

namespace contract {
namespace {

using platform::qt::view_ref;
using platform::qt::widget;

// A host view as the shell writes one, recording what reaches it.
class RecordingView final : public platform::qt::HostView {
public:
    // The list belongs to the driver and is held by reference, so the driver must destroy this
    // view before the list.
    RecordingView(bool flipped, std::vector<Received>& received) : flipped_(flipped), received_(received) {}

    void widget_thunk(platform::ViewRef control) override {
        received_.push_back({platform::Action::widget_thunk, control, platform::control_int_value(control)});
    }
    void timer_thunk(platform::TimerRef timer) override {
        received_.push_back({platform::Action::timer_thunk, timer, 0});
    }
    void menu_thunk(platform::MenuItemRef item) override {
        received_.push_back({platform::Action::menu_thunk, item, 0});
    }
    // On a thread of its own, which the caller joins before it reads.
    void dummy_thread() override { received_.push_back({platform::Action::dummy_thread, nullptr, 0}); }
    bool is_flipped() const override { return flipped_; }

private:
    bool flipped_;
    std::vector<Received>& received_;
};

// Polls for the condition: done is asked before each round of events, so one that already holds
// costs no wait, and a round handles events for at most about 5 ms before the clock is looked at
// again.
void run_events_until(const QElapsedTimer& clock, qint64 ms, const std::function<bool()>& done) {
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents leaves objects given to deleteLater waiting, so their deletion is carried out
    // here, after the last round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class QtWindowDriver final : public WindowDriver {
public:
    QtWindowDriver() {
        // config_ is built before this body runs, so its path exists. The variable is set before
        // the reset so that preferences opened afterwards look in this folder and not in the
        // user's own.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        platform::qt::QtPreferences::reset_shared();
    }

    QtWindowDriver(const QtWindowDriver&) = delete;
    QtWindowDriver& operator=(const QtWindowDriver&) = delete;
    QtWindowDriver(QtWindowDriver&&) = delete;
    QtWindowDriver& operator=(QtWindowDriver&&) = delete;

    ~QtWindowDriver() override {
        // Members die in reverse order, which would take received_ first while the host view still
        // refers to it, so the windows are destroyed by hand. Menu items go before the host they
        // are connected to, and the drawing host before the pictures in images_.
        menu_items_.clear();
        window_.reset();
        drawing_window_.reset();
        platform::qt::QtPreferences::reset_shared();
    }

    platform::ViewRef make_host(platform::FloatSize size, bool flipped) override {
        window_ = std::make_unique<QMainWindow>();
        auto* host = new RecordingView(flipped, received_);
        window_->setCentralWidget(host);
        window_->resize(static_cast<int>(size.width), static_cast<int>(size.height));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return view_ref(static_cast<QWidget*>(host));
    }

    platform::ViewRef add_view(platform::ViewRef parent, ViewKind kind, int tag) override {
        QWidget* view = nullptr;
        // Rows are 30 pixels apart and counted from the parent's child objects: the first view
        // lands at 8, the second at 38, the third at 68, so 24-pixel views don't overlap.
        const int row = 8 + 30 * static_cast<int>(widget(parent)->children().size());
        switch (kind) {
            case ViewKind::view: view = new QWidget(widget(parent)); break;
            case ViewKind::checkbox: view = new QCheckBox(QStringLiteral("Ring"), widget(parent)); break;
            case ViewKind::slider: {
                auto* slider = new QSlider(Qt::Horizontal, widget(parent));
                slider->setRange(0, 32);
                view = slider;
                break;
            }
        }
        view->setGeometry(20, row, 240, 24);
        view->setProperty("tag", tag);
        view->show();
        return view_ref(view);
    }

    const std::vector<Received>& received() const override { return received_; }

    void user_step(platform::ViewRef slider, int steps) override {
        // One key press for each step, the sign choosing the key: 3 presses Right three times, -2
        // presses Left twice and 0 does nothing.
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(widget(slider), steps > 0 ? Qt::Key_Right : Qt::Key_Left);
    }

    // Near the indicator: a click at a wide checkbox's centre misses it.
    void user_click(platform::ViewRef checkbox) override {
        QTest::mouseClick(widget(checkbox), Qt::LeftButton, {}, QPoint(8, widget(checkbox)->height() / 2));
    }

    platform::MenuItemRef make_menu_item(int tag, void* represented, platform::ViewRef target) override {
        // The reference is good until the vector grows again, but the QAction sits on the heap, so
        // the handle returned below outlasts later additions.
        auto& item = menu_items_.emplace_back(std::make_unique<QAction>());
        item->setProperty("tag", tag);
        platform::qt::set_represented_object(item.get(), represented);
        platform::qt::connect_menu_item(item.get(), platform::qt::HostView::of(widget(target)));
        return platform::qt::menu_item_ref(item.get());
    }

    void user_choose(platform::MenuItemRef item) override { platform::qt::action(item)->trigger(); }

    // count is a total since the driver was made, because received_ isn't cleared between calls:
    // after two actions, waiting for one more means asking for 3. The answer is false if 10
    // seconds pass without them.
    bool run_until_received(std::size_t count) override {
        QElapsedTimer clock;
        clock.start();
        run_events_until(clock, 10000, [&] { return received_.size() >= count; });
        return received_.size() >= count;
    }

    void run_for(double seconds) override {
        QElapsedTimer clock;
        clock.start();
        run_events_until(clock, static_cast<qint64>(seconds * 1000), [] { return false; });
    }

    // As QSettings writes a text value, quoted where the INI format needs it.
    void stored_by_earlier_run(const char* key, std::string_view text) override {
        platform::qt::QtPreferences::reset_shared();
        {
            // The inner block destroys this QSettings before the second reset, so the text is in
            // the file by the time preferences are opened again.
            QSettings file(platform::qt::QtPreferences::default_path().path, QSettings::IniFormat);
            file.setValue(QLatin1String(key), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            file.sync();
        }
        platform::qt::QtPreferences::reset_shared();
    }

    void start_next_run() override { platform::qt::QtPreferences::reset_shared(); }

    // The shell's own drawing host view, woken as the interface loader wakes it.
    void make_drawing_host(platform::FloatSize size, std::unique_ptr<WidgetDialog> dialog) override {
        // DialogFactory is a std::function, which must be copyable.
        auto held = std::make_shared<std::unique_ptr<WidgetDialog>>(std::move(dialog));
        drawing_window_ = std::make_unique<QMainWindow>();
        drawing_host_ = new EventDispatcher(nullptr, [held](platform::ViewRef host) -> std::unique_ptr<DialogWindow> {
            (*held)->host = host;
            // *held isn't a local variable, so it has to be moved explicitly. This empties it,
            // which makes the factory good for one call and is why host is set beforehand.
            return std::move(*held);
        });
        drawing_window_->setCentralWidget(drawing_host_);
        drawing_window_->resize(static_cast<int>(size.width), static_cast<int>(size.height));
        drawing_window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(drawing_window_.get()));
        drawing_host_->awake_from_interface();
    }

    platform::ImageRef make_image(platform::FloatSize size, std::uint32_t colour) override {
        auto& image = images_.emplace_back(std::make_unique<QImage>(
            static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB32));
        // fromRgb ignores the top byte and gives an opaque colour, so 0x00FF00 fills with solid
        // green.
        image->fill(QColor::fromRgb(colour));
        return platform::qt::image_ref(image.get());
    }

    // Onto a transparent picture, without the window's background.
    void paint(const Rect& region) override {
        painted_ = QImage(drawing_host_->size(), QImage::Format_ARGB32_Premultiplied);
        painted_.fill(Qt::transparent);
        const QRect area(region.x, region.y, region.width, region.height);
        // The offset puts the region back at its own place in the picture: an area at (10, 20) is
        // drawn at (10, 20) and not at the corner, so painted_colour can use the host's
        // coordinates.
        drawing_host_->render(&painted_, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    }

    std::optional<std::uint32_t> painted_colour(Point at) const override {
        const QRgb pixel = painted_.pixel(at.x, at.y);
        // Alpha 0 is what paint filled the picture with, so it means nothing was drawn there; a
        // painted pixel loses its alpha byte, 0xFF00FF00 coming back as 0x00FF00.
        if (qAlpha(pixel) == 0) return std::nullopt;
        return pixel & 0xFFFFFFu;
    }

    void user_press(Point at) override { send_mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void user_drag(Point to) override { send_mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }
    void user_release(Point at) override { send_mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

private:
    // held is the state after the event, as Qt defines it: the press already includes the left
    // button, the release no longer does, and a move names no button of its own. The event goes
    // straight to the drawing host, so a drag may lead outside its edges.
    void send_mouse(QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, drawing_host_->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(drawing_host_, &event);
    }

    QTemporaryDir config_;
    std::vector<std::unique_ptr<QImage>> images_;
    std::unique_ptr<QMainWindow> drawing_window_;
    EventDispatcher* drawing_host_ = nullptr;  // owned by its window
    QImage painted_;
    std::unique_ptr<QMainWindow> window_;
    std::vector<std::unique_ptr<QAction>> menu_items_;
    std::vector<Received> received_;
};

}  // namespace

std::unique_ptr<WindowDriver> make_window_driver() { return std::make_unique<QtWindowDriver>(); }

}  // namespace contract

int main(int argc, char** argv) {
    // Widgets need a QApplication before they are made, and it takes Qt's own arguments out of
    // argv before GoogleTest reads the rest.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
