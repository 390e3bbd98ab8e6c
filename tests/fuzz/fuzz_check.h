#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property stops the target at once, so the fuzzer keeps the input.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): it reports the condition's text, file and line
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
