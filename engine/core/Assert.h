// Engine contract checks: debug-only, abort with the broken contract named.
#pragma once

namespace engine {
[[noreturn]] void AssertFailed(const char* expression, const char* message, const char* file, int line);
}

#ifndef NDEBUG
#define CRITLETS_ASSERT(cond, msg)                                          \
  do {                                                                      \
    if (!(cond)) ::engine::AssertFailed(#cond, (msg), __FILE__, __LINE__);  \
  } while (0)
#else
#define CRITLETS_ASSERT(cond, msg) ((void)0)
#endif
