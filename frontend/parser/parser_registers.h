// The parser's process-wide registers, read by the scanner, the file tree
// and comment placement, and the directive attachment.
#pragma once

#include "common/node_store.h"

namespace parser {

struct ParserRegisters {
  // Nesting depth: 0 at file level, +1 for a function's parameters and body,
  // +1 for each block. Set to 0 once before the first file.
  int scopeLevel = 0;
  // The node after which a comment or directive met next is placed.
  ast::NodeId lastNode = 0;
  // 1 while a function definition's header has been seen and its body is
  // not finished.
  int openFunction = 0;
};

ParserRegisters& registers();
void resetRegisters();

}  // namespace parser
