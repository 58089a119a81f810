// The pass over the finished graph: one definition of each global variable
// that headers define in several files (the others become extern), variable
// references pointed at that definition, member references at the members of
// each variable's own structure instance.  And the user-include file.
#pragma once

#include <string>
#include <vector>

#include "cdfg/cdfg.h"

namespace translator {

void postPass(cdfg::Graph& graph);

// Writes one base name a line into `path` when `names` is not empty; with an
// empty list nothing is written and an existing file is left alone.  Answers
// 0, or -1 when the file could not be written (the run goes on).
int writeUserIncludeFile(const std::vector<std::string>& names, const std::string& path);

inline constexpr const char* kUserIncludePath = "zbl_work/userinclude.icd";

}  // namespace translator
