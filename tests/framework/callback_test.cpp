/*
 * Checks how a Callback owns and fires a heap functor, from the idle state through replacement and
 * clearing to destruction. Functors are handed over as unique pointers, and a shared Journal
 * collects their calls and deletions in one list, so the assertions compare order as well as
 * content. The last two tests cover MemberFunctor, which turns an object and a pointer to member
 * into such a functor.
 */
#include "framework/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A heap functor that records its calls and its deletion, and what its
// Callback pointed at while it was being deleted.
struct Journal {
    std::vector<std::string> events;
};

class RecordingFunctor : public Functor {
public:
    // The functor keeps a reference to the journal and writes to it on deletion, so the journal
    // must outlive the Callback that owns the functor. The tests declare it first for that reason.
    RecordingFunctor(Journal& journal, std::string name, const Callback* owner = nullptr)
        : journal_(journal), name_(std::move(name)), owner_(owner) {}
    RecordingFunctor(const RecordingFunctor&) = delete;
    RecordingFunctor& operator=(const RecordingFunctor&) = delete;
    ~RecordingFunctor() override {
        std::string event = name_ + " deleted";
        // When the deletion comes from the Callback's own destructor, this still queries that
        // Callback, so its functor state has to be readable until the functor is gone.
        if (owner_ != nullptr && owner_->is_idle()) event += " while idle";
        journal_.events.push_back(event);
    }
    void invoke(int value) override { journal_.events.push_back(name_ + " " + std::to_string(value)); }

private:
    Journal& journal_;
    std::string name_;
    const Callback* owner_;
};

TEST(Callback, ANewCallbackIsIdleAndFiringDoesNothing) {
    Callback callback;
    EXPECT_TRUE(callback.is_idle());
    callback.fire(5);  // reaches the do-nothing functor
    EXPECT_TRUE(callback.is_idle());
}

TEST(Callback, FiringCallsTheCurrentFunctorWithTheValue) {
    Journal journal;
    Trigger trigger;
    trigger.set_functor(std::make_unique<RecordingFunctor>(journal, "f"));
    trigger.fire(3);
    trigger.fire(-1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"f 3", "f -1"}));
}

TEST(Callback, ReplacingDeletesTheOldFunctorOnceAndDestructionDeletesTheLast) {
    Journal journal;
    {
        Callback callback;
        // Passing the Callback's own address lets the functor report, during its deletion, whether
        // it had already been detached.
        callback.set_functor(std::make_unique<RecordingFunctor>(journal, "first", &callback));
        callback.set_functor(std::make_unique<RecordingFunctor>(journal, "second", &callback));
        // The old functor goes with the Callback already pointing at its idle
        // functor, so nothing can reach it while it is being deleted.
        EXPECT_EQ(journal.events, (std::vector<std::string>{"first deleted while idle"}));
        callback.fire(7);
        EXPECT_EQ(journal.events.back(), "second 7");
    }
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"first deleted while idle", "second 7", "second deleted while idle"}));
}

TEST(Callback, NoFunctorDeletesTheCurrentOneAndMakesItIdleAgain) {
    Journal journal;
    Callback callback;
    callback.set_functor(std::make_unique<RecordingFunctor>(journal, "f", &callback));
    // A null pointer is a request to go idle. Firing afterwards is still allowed and adds nothing
    // to the journal.
    callback.set_functor(nullptr);
    EXPECT_TRUE(callback.is_idle());
    callback.fire(2);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"f deleted while idle"}));
}

struct Base {
    virtual ~Base() = default;
    virtual void take(int value) { received = "Base " + std::to_string(value); }
    std::string received;
};

struct Derived : Base {
    void take(int value) override { received = "Derived " + std::to_string(value); }
};

struct Counter {
    void add(int value) { total += value; }
    int total = 0;
};

TEST(MemberFunctor, CallsTheMemberWithTheValue) {
    Counter counter;
    Callback callback;
    callback.set_functor(std::make_unique<MemberFunctor<Counter>>(&counter, &Counter::add));
    callback.fire(4);
    callback.fire(5);
    EXPECT_EQ(counter.total, 9);
}

TEST(MemberFunctor, AVirtualMemberOfTheBaseReachesTheTargetsOverride) {
    Derived derived;
    // A pointer to a virtual member dispatches on the object's real type, so Base::take called on
    // a Derived runs the override.
    MemberFunctor<Base> functor(&derived, &Base::take);
    functor.invoke(12);
    EXPECT_EQ(derived.received, "Derived 12");
}

}  // namespace
