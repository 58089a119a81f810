// Runs a program's entry on a thread with a large stack.
//
// The trees a program walks are as deep as the source nests them, and a long
// left-associative expression (a + b + c + ...) nests one level per operand,
// so its depth grows with its length.  The default 8 MiB main stack would
// end such a run with a crash; a thread whose stack is reserved large (pages
// are only committed as they are touched) walks it like any other tree.
#pragma once

#include <cstddef>

namespace mem {

inline constexpr std::size_t kProgramStackBytes = std::size_t{1} << 30;  // 1 GiB reserved

// Calls entry(argc, argv) on a thread with `stackBytes` of stack and answers
// its result; when no such thread can be made, calls it directly.
int runWithLargeStack(int (*entry)(int, char**), int argc, char** argv,
                      std::size_t stackBytes = kProgramStackBytes);

}  // namespace mem
