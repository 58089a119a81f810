// Memory operations and the failure hooks shared by both analysis programs.
//
// Every allocating operation reports exhaustion to the memory hook (when one
// is installed) and returns nullptr; the program's hook normally prints its
// message and ends the run. The AST file reports open, write and read
// failures to the other three hooks with the file's path.
#pragma once

#include <cstddef>

namespace mem {

using MemoryHook = void (*)();
using PathHook = void (*)(const char* path);

// Zero-filled allocation of `size` bytes (at least one byte is allocated).
void* zeroedAllocation(std::size_t size);
// Resizes `block` (nullptr allocates); on failure the old block stays valid.
void* reallocation(void* block, std::size_t size);
// Releases a block from the two operations above; nullptr is ignored.
void release(void* block);
// Copies a NUL-terminated text into a new block; nullptr gives nullptr.
char* duplicateText(const char* text);

void setMemoryHook(MemoryHook hook);
void setOpenFailureHook(PathHook hook);
void setWriteFailureHook(PathHook hook);
void setReadFailureHook(PathHook hook);

// Called by the library code when the matching failure happens; each calls
// the installed hook, or does nothing when none is installed.
void reportMemoryFailure();
void reportOpenFailure(const char* path);
void reportWriteFailure(const char* path);
void reportReadFailure(const char* path);

}  // namespace mem
