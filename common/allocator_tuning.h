// Tunes the C library's allocator for programs that build large trees.
//
// torvin and melvat allocate hundreds of megabytes in small pieces on one
// thread.  With the allocator's defaults most of their time goes to the
// kernel: every fresh 4 KiB page is a separate fault, the worker thread gets
// a secondary arena that grows one small step at a time, and freed memory is
// handed back only to be asked for again.  The tuning below asks for
// transparent huge pages on the heap, a single arena and larger growth steps.
//
// Huge pages on the heap can only be chosen when the allocator starts, from
// the environment, so the program re-executes itself once with the setting
// in place; a setting the user made is respected as it is, and a program
// run with a preloaded library (another allocator, a memory checker) is
// left to it.
#pragma once

namespace mem {

// Call first thing in main.  May replace the process image (same program,
// same arguments, same descriptors) and then returns in the new image.
void tuneAllocator(char** argv);

}  // namespace mem
