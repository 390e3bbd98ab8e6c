#pragma once

// Stops the program at once for a programming error: prints to stderr what
// went wrong and what to change, then aborts. Never returns.
[[noreturn]] void fatal_error(const char* what, const char* fix);
