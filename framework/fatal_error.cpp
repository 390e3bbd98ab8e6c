/*
 * Prints the problem and its remedy to stderr, flushed because abort need not flush streams.
 */
#include "framework/fatal_error.h"

#include <cstdio>
#include <cstdlib>

void fatal_error(const char* what, const char* fix) {
    std::fprintf(stderr, "rifftap-panel: fatal programming error: %s\n  fix: %s\n", what, fix);
    std::fflush(stderr);
    std::abort();
}
