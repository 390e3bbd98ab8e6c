#pragma once

#include <memory>
#include <utility>

// A callable taking one integer. A plain Functor does nothing when invoked.
class Functor {
public:
    Functor() = default;
    Functor(const Functor&) = delete;
    Functor& operator=(const Functor&) = delete;
    virtual ~Functor() = default;

    virtual void invoke(int value) { (void)value; }
};

// Calls `method` on `target` with the value. A virtual `method` reaches the
// override of the target's dynamic class. Neither target nor method is owned.
template <class T>
class MemberFunctor : public Functor {
public:
    using Method = void (T::*)(int);

    MemberFunctor(T* target, Method method) : target_(target), method_(method) {}

    void invoke(int value) override { (target_->*method_)(value); }

private:
    T* target_;
    Method method_;
};

// Holds the current functor: its own do-nothing one until the first
// `set_functor`, then the functor it was given, which it deletes when the
// functor is replaced or the Callback ends. Main thread only.
class Callback {
public:
    Callback() = default;
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    virtual ~Callback() { release_functor(); }

    // Takes `f` (none makes the Callback idle again), deleting the functor it
    // replaces before returning, while the Callback already reads idle; a
    // functor therefore must not replace itself while it runs.
    void set_functor(std::unique_ptr<Functor> f) {
        release_functor();
        owned_ = std::move(f);
        if (owned_ != nullptr) functor_ = owned_.get();
    }

    // Invokes the current functor; no check and no allocation.
    void fire(int value) { functor_->invoke(value); }

    // True while the do-nothing functor is the current one.
    bool is_idle() const { return functor_ == &idle_functor_; }

private:
    void release_functor() {
        functor_ = &idle_functor_;
        owned_.reset();
    }

    Functor idle_functor_;
    // Never none: `idle_functor_` or the owned functor.
    Functor* functor_ = &idle_functor_;
    std::unique_ptr<Functor> owned_;
};

// A Callback that a platform object fires through one of the host view's
// thunks (framework/thunks.h): control bindings, timers, menu items' targets.
class Trigger : public Callback {};
