#include "common/allocator_tuning.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace mem {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TORVIN_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TORVIN_SANITIZED_BUILD 1
#endif

void tuneAllocator(char** argv) {
#if defined(__GLIBC__) && !defined(TORVIN_SANITIZED_BUILD)
  // One arena (the worker thread shares the main heap), 4 MiB growth steps and
  // huge pages on the heap.  The step stays small so that a run under a tight
  // address-space limit still finds room for its error message.
  constexpr const char* kTunables =
      "glibc.malloc.arena_max=1:glibc.malloc.top_pad=4194304:glibc.malloc.hugetlb=1";
  const char* current = std::getenv("GLIBC_TUNABLES");
  if (current && std::strcmp(current, kTunables) == 0) {
    // This is the re-executed image: the setting has been read; children
    // such as the preprocessor get the environment the user gave.
    unsetenv("GLIBC_TUNABLES");
    return;
  }
  // A preloaded library (another allocator, a checker such as valgrind's)
  // decides about memory itself, and a second start could slip out of it.
  const char* preload = std::getenv("LD_PRELOAD");
  const bool preloaded = preload && *preload;
  if (!current && !preloaded && argv && argv[0]) {
    // The program's own file by its real path, so that the process keeps its
    // name (a path through /proc would rename it "exe").
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof self - 1 &&
        setenv("GLIBC_TUNABLES", kTunables, 1) == 0) {
      self[length] = '\0';
      execv(self, argv);
      unsetenv("GLIBC_TUNABLES");  // no re-execution possible: go on as we are
    }
  }
  // Whatever can still be set at run time.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, 4 << 20);
#else
  (void)argv;
#endif
}

}  // namespace mem
