#pragma once

#include "framework/callback.h"

namespace test_support {

// A functor that counts its firings (a dialog's `changed()`, say) into an int
// the test owns, which must outlive it.
class FiringCounter : public Functor {
public:
    explicit FiringCounter(int& count) : count_(count) {}
    void invoke(int value) override {
        static_cast<void>(value);
        ++count_;
    }

private:
    int& count_;
};

}  // namespace test_support
