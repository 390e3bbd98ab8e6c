/*
 * Exercises the route from a user action on a control to a functor: the control sends its action
 * to the host, the thunk finds the binding through the cell's represented object, and the binding
 * fires its functor with the control's int value. Menu items and timers reach their thunks in a
 * similar way, but carry the address of a Trigger or Timer themselves. The fixture builds one host
 * with a slider tagged 10 and a checkbox tagged 20, and the bindings look controls up by those
 * tags. Sinks are declared before the bindings because deleting a functor still writes to its
 * sink.
 */
#include "framework/control_binding.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/thunks.h"
#include "platform/memory/memory_window.h"
#include "tests/support/thunk_host.h"

namespace {

using platform::ViewRef;

// Where fired values land, and how many of its functors have been deleted.
struct Sink {
    void take(int value) { values.push_back(value); }
    std::vector<int> values;
    int functors_deleted = 0;
};

class SinkFunctor : public MemberFunctor<Sink> {
public:
    explicit SinkFunctor(Sink& sink) : MemberFunctor<Sink>(&sink, &Sink::take), sink_(sink) {}
    // Counts in the sink rather than in the functor, so the number can be read after the functor
    // is gone. A count of 1 shows that the deletion happened exactly once.
    ~SinkFunctor() override { ++sink_.functors_deleted; }
    SinkFunctor(const SinkFunctor&) = delete;
    SinkFunctor& operator=(const SinkFunctor&) = delete;

private:
    Sink& sink_;
};

class ControlBindingTest : public testing::Test {
protected:
    void SetUp() override {
        // The in-memory window state is global, so it is reset before the host and its controls
        // are made, not after.
        memory::window_reset();
        host = test_support::make_thunk_host();
        dialog.host = host;
        slider = memory::make_view(host, memory::ControlKind::slider, 10);
        checkbox = memory::make_view(host, memory::ControlKind::checkbox, 20);
        // The slider values used in these tests, up to 31.6, stay below this maximum.
        platform::control_set_max_value(slider, 32.0);
    }

    ViewRef host = nullptr;
    ViewRef slider = nullptr;
    ViewRef checkbox = nullptr;
    test_support::HostedDialog dialog;
};

TEST_F(ControlBindingTest, RegistersItselfInTheTaggedControlAndAimsItAtTheHost) {
    const ViewRef box = memory::make_view(host, memory::ControlKind::view, 30);
    // The slider sits one level below a child of the host, so finding tag 31 takes a search
    // through nested views, not just the host's direct children.
    const ViewRef nested = memory::make_view(box, memory::ControlKind::slider, 31);
    ControlBinding binding(dialog, 31);
    EXPECT_EQ(binding.control, nested);
    EXPECT_EQ(platform::cell_represented_object(platform::control_cell(nested)), static_cast<void*>(&binding));
    // The action is aimed at the host, although the control's direct parent is the box.
    EXPECT_EQ(memory::control_target(nested), host);
    EXPECT_EQ(memory::control_action(nested), platform::Action::widget_thunk);
}

TEST_F(ControlBindingTest, EachBindingFiresItsOwnFunctorWithItsOwnControlsValue) {
    Sink mix;
    Sink ring;
    ControlBinding mix_binding(dialog, 10);
    ControlBinding ring_binding(dialog, 20);
    mix_binding.set_functor(std::make_unique<SinkFunctor>(mix));
    ring_binding.set_functor(std::make_unique<SinkFunctor>(ring));

    ASSERT_TRUE(memory::user_set_value(slider, 12));
    ASSERT_TRUE(memory::user_click(checkbox));          // off to on
    ASSERT_TRUE(memory::user_set_value(slider, 31.6));  // the int value rounds
    ASSERT_TRUE(memory::user_click(checkbox));

    EXPECT_EQ(mix.values, (std::vector<int>{12, 32}));
    // The checkbox reports its state after the click: 1 when it goes on, then 0 when it goes off
    // again. Neither sink sees the other control's values.
    EXPECT_EQ(ring.values, (std::vector<int>{1, 0}));
}

TEST_F(ControlBindingTest, ABindingForAMissingTagReadsZeroIgnoresWritesAndNeverFires) {
    Sink sink;
    {
        // No view has tag 99. The binding is still built and still owns its functor, but its
        // control stays null.
        ControlBinding binding(dialog, 99);
        binding.set_functor(std::make_unique<SinkFunctor>(sink));
        EXPECT_EQ(binding.control, nullptr);
        // Reading and writing through the null control are both accepted: the write of 7 is
        // dropped and the read gives 0.
        platform::control_set_int_value(binding.control, 7);
        EXPECT_EQ(platform::control_int_value(binding.control), 0);
        ASSERT_TRUE(memory::user_set_value(slider, 5));
        ASSERT_TRUE(memory::user_click(checkbox));
        EXPECT_TRUE(sink.values.empty());
        EXPECT_EQ(platform::cell_represented_object(platform::control_cell(slider)), nullptr);
    }
    // The functor is deleted with its binding even though no control could ever have fired it.
    EXPECT_EQ(sink.functors_deleted, 1);
}

TEST_F(ControlBindingTest, DestructionDeletesTheFunctorAndLaterActionsOfTheControlDoNothing) {
    Sink sink;
    // Allocated on the heap so that the test decides when it is deleted and can go on using the
    // slider afterwards.
    auto* binding = new ControlBinding(dialog, 10);
    binding->set_functor(std::make_unique<SinkFunctor>(sink));
    delete static_cast<Component*>(binding);  // as its owning dialog deletes it

    EXPECT_EQ(sink.functors_deleted, 1);
    EXPECT_EQ(platform::cell_represented_object(platform::control_cell(slider)), nullptr);
    // Destruction clears the represented object but leaves target and action wired, so the slider
    // keeps sending to the thunk. The thunk therefore has to cope with a cell that holds no
    // binding.
    EXPECT_EQ(memory::control_target(slider), host);
    EXPECT_EQ(memory::control_action(slider), platform::Action::widget_thunk);
    ASSERT_TRUE(memory::user_set_value(slider, 4));  // reaches widget_thunk, which finds no binding
    EXPECT_TRUE(sink.values.empty());
}

TEST_F(ControlBindingTest, DestructionLeavesALaterBindingOfTheSameControlInPlace) {
    Sink first_sink;
    Sink second_sink;
    auto* first = new ControlBinding(dialog, 10);
    first->set_functor(std::make_unique<SinkFunctor>(first_sink));
    // The second binding takes over the slider's represented object, because a cell holds one
    // address. From here on the first binding is no longer reachable from the control.
    ControlBinding second(dialog, 10);
    second.set_functor(std::make_unique<SinkFunctor>(second_sink));
    delete first;

    // Had the first binding cleared the cell without checking whose address it held, the second
    // would have been cut off here and the 9 below would be lost.
    EXPECT_EQ(platform::cell_represented_object(platform::control_cell(slider)), static_cast<void*>(&second));
    ASSERT_TRUE(memory::user_set_value(slider, 9));
    EXPECT_EQ(second_sink.values, (std::vector<int>{9}));
    EXPECT_TRUE(first_sink.values.empty());
}

// Platform objects that carry no address reach their thunk and do nothing.
TEST_F(ControlBindingTest, ThunksIgnoreSendersWithoutAnAddress) {
    Sink sink;
    ControlBinding ring_binding(dialog, 20);
    ring_binding.set_functor(std::make_unique<SinkFunctor>(sink));

    // A control wired to the widget thunk that no binding has claimed.
    platform::control_set_target(slider, host);
    platform::control_set_action(slider, platform::Action::widget_thunk);
    ASSERT_TRUE(memory::user_set_value(slider, 3));
    // A timer and a menu item aimed at the host without a Trigger.
    platform::timer_schedule_repeating(0.5, host, platform::Action::timer_thunk, nullptr);
    // With an interval of 0.5, advancing by 1.0 fires the timer twice, so the thunk runs with a
    // null user info both times.
    EXPECT_EQ(memory::advance_clock(1.0), 2);
    ASSERT_TRUE(memory::user_choose(memory::make_menu_item(4, nullptr, host, platform::Action::menu_thunk)));
    // No sender at all.
    widget_thunk(nullptr);
    timer_thunk(nullptr);
    menu_thunk(nullptr);

    EXPECT_TRUE(sink.values.empty());
}

TEST_F(ControlBindingTest, AMenuItemFiresItsTriggerWithItsTag) {
    Sink sink;
    Trigger trigger;
    trigger.set_functor(std::make_unique<SinkFunctor>(sink));
    // The Trigger's address travels with the item, and the value fired is the item's tag, here 42,
    // on every choice. No ControlBinding takes part.
    const platform::MenuItemRef item = memory::make_menu_item(42, &trigger, host, platform::Action::menu_thunk);
    ASSERT_TRUE(memory::user_choose(item));
    ASSERT_TRUE(memory::user_choose(item));
    EXPECT_EQ(sink.values, (std::vector<int>{42, 42}));
}

}  // namespace
