/*
 * Starts a thread with the requested stack size and passes it the entry's arguments in a record on
 * the caller's stack; if any setup step fails, the entry is called directly instead, so it is
 * started exactly once.
 */
#include "common/large_stack.h"

#include <pthread.h>

namespace mem {

namespace {

struct EntryCall {
  int (*entry)(int, char**);
  int argc;
  char** argv;
  int result;
};

void* callEntry(void* argument) {
  auto* call = static_cast<EntryCall*>(argument);
  call->result = call->entry(call->argc, call->argv);
  return nullptr;
}

}  // namespace

int runWithLargeStack(int (*entry)(int, char**), int argc, char** argv, std::size_t stackBytes) {
  EntryCall call{entry, argc, argv, 0};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return entry(argc, argv);
  pthread_t thread;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                 pthread_create(&thread, &attributes, callEntry, &call) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return entry(argc, argv);
  // Must come before the result is read, and keeps `call` alive while the thread uses it.
  pthread_join(thread, nullptr);
  return call.result;
}

}  // namespace mem
