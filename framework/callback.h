#pragma once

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

    MemberFunctor(T* target_object, Method member) : target(target_object), method(member) {}

    void invoke(int value) override { (target->*method)(value); }

    T* target;
    Method method;
};

// Holds the current functor: its own do-nothing `idle_functor` until the first
// `set_functor`, then a heap functor that it owns and deletes when the functor
// is replaced or the Callback ends. Main thread only.
class Callback {
public:
    Callback() = default;
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    virtual ~Callback() { release_functor(); }

    // Takes ownership of `f`, a heap functor (never none), deleting the one it
    // replaces before returning; a functor therefore must not replace itself
    // while it runs.
    void set_functor(Functor* f) {
        release_functor();
        functor = f;
    }

    // Invokes the current functor; no check and no allocation.
    void fire(int value) { functor->invoke(value); }

    // Never none: `idle_functor` or the owned heap functor.
    Functor* functor = &idle_functor;
    Functor idle_functor;

private:
    void release_functor() {
        if (functor == &idle_functor) return;
        Functor* previous = functor;
        functor = &idle_functor;
        // cppcheck-suppress autovarInvalidDeallocation ; previous is the owned heap functor (checked above)
        delete previous;
    }
};

// A Callback that a platform object fires through one of the host view's
// thunks (framework/thunks.h): control bindings, timers, menu items' targets.
class Trigger : public Callback {};
