#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

// Processing a night runs many short-lived worker threads; each would get a
// malloc arena of its own, and what is freed in them stays with the process,
// so its memory grew with the night. A few shared arenas keep it near what
// the work uses. Call first thing in main, before any thread starts.
inline void LimitMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 4);
#endif
}

}  // namespace platform
