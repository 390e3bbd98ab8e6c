/*
 * Tests how WidgetDialog draws its background and widgets, routes the mouse to them, and owns its
 * components. Widgets are drawn from first to last but asked about clicks from last to first, so
 * the one drawn on top gets the first chance. The widget returned by a press is kept in captured,
 * and drags go to it until it lets go or another click changes the capture. Recording widgets and
 * components write to one shared log, so the tests can compare the exact order of calls. The last
 * tests cover the order of deletion and the fixed limits of both lists.
 */
#include "framework/widget_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_window.h"

namespace {

using Calls = std::vector<std::string>;

// A widget that records every call the dialog makes to it in a shared log.
class RecordingWidget : public Widget {
public:
    // Keeps a reference to the log, so the log has to be constructed before the widgets and
    // destroyed after them.
    RecordingWidget(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}

    void draw(const Point& origin) override {
        calls_.push_back(name_ + ".draw(" + std::to_string(origin.x) + "," + std::to_string(origin.y) + ")");
    }
    bool mouse_drag(int x, int y) override {
        calls_.push_back(name_ + ".mouse_drag(" + std::to_string(x) + "," + std::to_string(y) + ")");
        return keeps_capture;
    }
    Widget* mouse_click(bool down, int x, int y) override {
        calls_.push_back(name_ + ".mouse_click(" + (down ? "down" : "up") + "," + std::to_string(x) + "," +
                         std::to_string(y) + ")");
        return takes;
    }
    // The query itself is logged, not just its effect, so a test can tell a widget that was asked
    // and refused from one that was skipped.
    bool is_enabled() override {
        calls_.push_back(name_ + ".is_enabled");
        return enabled;
    }
    bool is_visible() override {
        calls_.push_back(name_ + ".is_visible");
        return visible;
    }

    bool visible = true;
    bool enabled = true;
    bool keeps_capture = true;
    // Null means the click is not taken. The answer may also name a different widget, which then
    // receives the capture instead of this one.
    Widget* takes = nullptr;  // what mouse_click answers

private:
    Calls& calls_;
    std::string name_;
};

class WidgetDialogTest : public testing::Test {
protected:
    void SetUp() override { memory::window_reset(); }

    // Puts w1, w2, w3 into the dialog in drawing order; w4 stays outside the list.
    void add_three_widgets() {
        // The list holds plain pointers to fixture members and does not delete them, unlike the
        // components list, which takes unique pointers.
        dialog.widgets.push(&w1);
        dialog.widgets.push(&w2);
        dialog.widgets.push(&w3);
    }

    // Members are constructed in this order and destroyed in reverse, so the log exists before the
    // widgets that refer to it, and the dialog goes before the widgets it points to.
    Calls calls;
    RecordingWidget w1{calls, "W1"};
    RecordingWidget w2{calls, "W2"};
    RecordingWidget w3{calls, "W3"};
    RecordingWidget w4{calls, "W4"};
    WidgetDialog dialog;
};

TEST_F(WidgetDialogTest, ANewDialogDrawsNothingAndTakesNoMouse) {
    // Drawing succeeds with neither a background nor widgets, so both are optional.
    EXPECT_TRUE(dialog.draw(Point{0, 0}, Rect{0, 0, 100, 100}));
    EXPECT_FALSE(dialog.mouse_click(1, 5, 5));
    EXPECT_FALSE(dialog.mouse_click(0, 5, 5));
    EXPECT_FALSE(dialog.mouse_drag(5, 5));
    EXPECT_EQ(dialog.captured, nullptr);
    EXPECT_TRUE(memory::image_draws().empty());
}

TEST_F(WidgetDialogTest, TheBackgroundsDirtyRegionIsDrawnAtTheOrigin) {
    BackgroundImage background{memory::make_image({400, 200})};
    dialog.background = &background;
    // The destination is the dirty rectangle moved by the origin, x = 5 + 10 = 15 and y = 7 + 20 =
    // 27. The source is the same rectangle unmoved, so just that 30 by 40 part of the image is
    // painted.
    EXPECT_TRUE(dialog.draw(Point{5, 7}, Rect{10, 20, 30, 40}));
    ASSERT_EQ(memory::image_draws().size(), 1u);
    const memory::ImageDraw& drawn = memory::image_draws()[0];
    EXPECT_EQ(drawn.image, background.image);
    EXPECT_EQ(drawn.destination.origin.x, 15.0f);
    EXPECT_EQ(drawn.destination.origin.y, 27.0f);
    EXPECT_EQ(drawn.destination.size.width, 30.0f);
    EXPECT_EQ(drawn.destination.size.height, 40.0f);
    EXPECT_EQ(drawn.source.origin.x, 10.0f);
    EXPECT_EQ(drawn.source.origin.y, 20.0f);
    EXPECT_EQ(drawn.source.size.width, 30.0f);
    EXPECT_EQ(drawn.source.size.height, 40.0f);
    EXPECT_EQ(drawn.operation, platform::CompositeOperation::source_over);
    EXPECT_EQ(drawn.fraction, 1.0f);
}

TEST_F(WidgetDialogTest, DrawAsksEveryWidgetInOrderAndDrawsOnlyVisibleOnes) {
    add_three_widgets();
    w2.visible = false;
    w3.enabled = false;  // drawn all the same
    EXPECT_TRUE(dialog.draw(Point{2, 3}, Rect{0, 0, 50, 50}));
    EXPECT_EQ(calls, (Calls{"W1.is_visible", "W1.draw(2,3)", "W2.is_visible", "W3.is_visible", "W3.draw(2,3)"}));
}

TEST_F(WidgetDialogTest, APressGoesToTheTopmostVisibleEnabledWidgetThatTakesIt) {
    add_three_widgets();
    w1.takes = &w1;
    w3.takes = &w3;
    EXPECT_TRUE(dialog.mouse_click(1, 4, 5));
    // The walk stops at W3, so W2 and W1 are not even asked whether they are visible, although W1
    // would have taken the press too.
    EXPECT_EQ(calls, (Calls{"W3.is_visible", "W3.is_enabled", "W3.mouse_click(down,4,5)"}));
    EXPECT_EQ(dialog.captured, &w3);
}

TEST_F(WidgetDialogTest, HiddenWidgetsAreNotAskedIfEnabledAndDisabledOnesGetNoClick) {
    add_three_widgets();
    w3.visible = false;
    w2.enabled = false;
    // W2 would take the press if it were offered, so the false result below also shows that being
    // disabled kept it from being asked.
    w2.takes = &w2;
    EXPECT_FALSE(dialog.mouse_click(7, 1, 1));  // any non-zero value is a press
    EXPECT_EQ(calls, (Calls{"W3.is_visible", "W2.is_visible", "W2.is_enabled", "W1.is_visible", "W1.is_enabled",
                            "W1.mouse_click(down,1,1)"}));
    EXPECT_EQ(dialog.captured, nullptr);
}

TEST_F(WidgetDialogTest, TheWidgetAPressReturnsHoldsTheCaptureUntilItsDragGivesItUp) {
    add_three_widgets();
    // W3 answers with W4, which is not in the widget list. The capture follows the returned
    // pointer, not the widget that was clicked.
    w3.takes = &w4;
    ASSERT_TRUE(dialog.mouse_click(1, 1, 1));
    EXPECT_EQ(dialog.captured, &w4);
    calls.clear();

    EXPECT_TRUE(dialog.mouse_drag(8, 9));
    // While a capture is held, a drag goes straight to that widget, without visibility or enabled
    // checks and without asking the list.
    EXPECT_EQ(calls, (Calls{"W4.mouse_drag(8,9)"}));
    EXPECT_EQ(dialog.captured, &w4);

    w4.keeps_capture = false;
    // The drag that gives up the capture still counts as handled. The next one finds no captured
    // widget and returns false without calling any.
    EXPECT_TRUE(dialog.mouse_drag(10, 11));
    EXPECT_EQ(dialog.captured, nullptr);
    calls.clear();
    EXPECT_FALSE(dialog.mouse_drag(12, 13));
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetDialogTest, AReleaseReachesTheCapturedWidgetFirstAndAlwaysEndsTheCapture) {
    struct Case {
        const char* name;
        bool w1_takes_release;
        bool result;
    };
    for (const Case& c :
         {Case{"no widget takes the release", false, false}, Case{"a widget takes the release", true, true}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Setting top to -1 empties the list without touching the widgets, so the second round
        // does not push the same three on top of the first three.
        dialog.widgets.top = -1;
        add_three_widgets();
        w3.takes = &w4;
        w1.takes = nullptr;
        ASSERT_TRUE(dialog.mouse_click(1, 1, 1));
        // The press has set the capture to W4. Clearing this keeps W3 from taking the release, so
        // the walk goes on down to W1.
        w3.takes = nullptr;
        w1.takes = c.w1_takes_release ? &w1 : nullptr;
        calls.clear();

        // W4 is told first, then the release is offered to the list from the top. The result tells
        // whether a widget took it: false in the first case, even though W4 was told, and true
        // when W1 returns itself.
        EXPECT_EQ(dialog.mouse_click(0, 6, 6), c.result);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "W4.mouse_click(up,6,6)");
        EXPECT_EQ(calls.back(), "W1.mouse_click(up,6,6)");
        // A release does not start a new capture, even when W1 returns itself.
        EXPECT_EQ(dialog.captured, nullptr);
    }
}

TEST_F(WidgetDialogTest, APressNoWidgetTakesEndsTheCaptureWithoutTellingTheCapturedWidget) {
    add_three_widgets();
    w3.takes = &w4;
    ASSERT_TRUE(dialog.mouse_click(1, 1, 1));
    w3.takes = nullptr;
    calls.clear();
    EXPECT_FALSE(dialog.mouse_click(1, 2, 2));
    // A second press goes through the list alone. W4 is not in the list and hears nothing, yet it
    // loses the capture because no widget took the press.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "W4.mouse_click(down,2,2)"), 0);
    EXPECT_EQ(dialog.captured, nullptr);
}

// Components that note their deletion.
class RecordingComponent : public Component {
public:
    RecordingComponent(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    ~RecordingComponent() override { calls_.push_back(name_ + " deleted"); }
    RecordingComponent(const RecordingComponent&) = delete;
    RecordingComponent& operator=(const RecordingComponent&) = delete;

private:
    Calls& calls_;
    std::string name_;
};

class ConcreteDialog : public WidgetDialog {
public:
    explicit ConcreteDialog(Calls& calls) : calls_(calls) {}
    // Runs before the base class destructor, so its log entry shows whether the components were
    // still alive while the derived part was being destroyed.
    ~ConcreteDialog() override { calls_.emplace_back("concrete dialog"); }
    ConcreteDialog(const ConcreteDialog&) = delete;
    ConcreteDialog& operator=(const ConcreteDialog&) = delete;

private:
    Calls& calls_;
};

TEST_F(WidgetDialogTest, DeletionThroughTheInterfaceDeletesComponentsLastPushedFirstSkippingNull) {
    auto* concrete = new ConcreteDialog(calls);
    concrete->components.push(std::make_unique<RecordingComponent>(calls, "a"));
    // A null entry takes up a slot and must be skipped at deletion, with the entries on both sides
    // of it still deleted.
    concrete->components.push(nullptr);
    concrete->components.push(std::make_unique<RecordingComponent>(calls, "b"));
    DialogWindow* window = concrete;
    // Deleting through the interface relies on its virtual destructor. The derived destructor body
    // runs first, then the base part deletes the components from the last pushed, b, to the first,
    // a.
    delete window;
    EXPECT_EQ(calls, (Calls{"concrete dialog", "b deleted", "a deleted"}));
}

TEST_F(WidgetDialogTest, AListOf127ComponentsTakesOneMore) {
    // Null entries count towards the size, so 127 of them leave exactly one free slot.
    for (int i = 0; i < 127; ++i) dialog.components.push(nullptr);
    dialog.components.push(std::make_unique<RecordingComponent>(calls, "last"));
    EXPECT_EQ(dialog.components.size(), 128);
}

using WidgetDialogDeathTest = WidgetDialogTest;

TEST_F(WidgetDialogDeathTest, The129thComponentStopsTheProgramWithoutStoringIt) {
    for (int i = 0; i < 128; ++i) dialog.components.push(nullptr);
    // The death test runs the push in a child process and matches the message against a pattern,
    // so the limit is a deliberate stop with a text and not just a crash.
    EXPECT_DEATH(dialog.components.push(nullptr), "at most 128 components.*129th");
    EXPECT_EQ(dialog.components.size(), 128);
}

TEST_F(WidgetDialogDeathTest, ANullOrA49thWidgetStopsTheProgram) {
    EXPECT_DEATH(dialog.widgets.push(nullptr), "null widget");
    // The same widget may be pushed repeatedly, and each push uses a slot. One widget is therefore
    // enough to fill all 48.
    for (int i = 0; i < 48; ++i) dialog.widgets.push(&w1);
    EXPECT_DEATH(dialog.widgets.push(&w2), "at most 48 widgets");
    EXPECT_EQ(dialog.widgets.size(), 48);
}

}  // namespace
