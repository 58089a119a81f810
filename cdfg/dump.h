// The readable listing of a graph (cdfg.txt): a header line, then one block
// per existing node in creation order with its links, every attribute with
// its id, value kind and value, and the vocabulary names beside the numbers.
#pragma once

#include <string>

#include "cdfg/graph.h"

namespace cdfg {

// Writes the listing to `path` (created or truncated).  0, or -1 when the
// graph is missing or the file cannot be created or fully written.
int write_dump(const Graph* graph, const std::string& path);
int write_dump(const Graph& graph, const std::string& path);

// The listing as text.
std::string dump_text(const Graph& graph);

}  // namespace cdfg
