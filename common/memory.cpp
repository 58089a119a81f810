/*
 * Wraps the C allocator and passes failures on to hooks the program can install. The allocating
 * functions report exhaustion themselves and return nullptr if the hook comes back. The hooks are
 * process-wide pointers read without a lock, so they are best installed before other threads run.
 */
#include "common/memory.h"

#include <cstdlib>
#include <cstring>

namespace mem {
namespace {
MemoryHook memoryHook = nullptr;
PathHook openFailureHook = nullptr;
PathHook writeFailureHook = nullptr;
PathHook readFailureHook = nullptr;
}  // namespace

void* zeroedAllocation(std::size_t size) {
  void* block = std::calloc(1, size == 0 ? 1 : size);
  if (!block) reportMemoryFailure();
  return block;
}

void* reallocation(void* block, std::size_t size) {
  // realloc with size 0 may free the block and return null, which would look like a failure;
  // asking for one byte rules that out.
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  if (!grown) reportMemoryFailure();
  return grown;
}

void release(void* block) { std::free(block); }

char* duplicateText(const char* text) {
  if (!text) return nullptr;
  std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) {
    reportMemoryFailure();
    return nullptr;
  }
  // length + 1 takes the terminator along.
  std::memcpy(copy, text, length + 1);
  return copy;
}

void setMemoryHook(MemoryHook hook) { memoryHook = hook; }
void setOpenFailureHook(PathHook hook) { openFailureHook = hook; }
void setWriteFailureHook(PathHook hook) { writeFailureHook = hook; }
void setReadFailureHook(PathHook hook) { readFailureHook = hook; }

void reportMemoryFailure() {
  if (memoryHook) memoryHook();
}
void reportOpenFailure(const char* path) {
  if (openFailureHook) openFailureHook(path);
}
void reportWriteFailure(const char* path) {
  if (writeFailureHook) writeFailureHook(path);
}
void reportReadFailure(const char* path) {
  if (readFailureHook) readFailureHook(path);
}

}  // namespace mem
