// The cross-file link check: links the separately parsed source files of the
// AST together before the translation.
//
// It pairs every block's begin and end nodes and every region directive
// ("time begin" or "translate_off") with its closing directive through their
// `link` fields, links every call to the definition or declaration of the
// function it calls, merges extern and repeated variable declarations onto
// their definitions by rewriting the expressions that refer to them, and
// reports redefined functions (message 131) and used variables that are
// declared extern but defined nowhere (message 132).
#pragma once

#include "common/node_store.h"

namespace translator {

// Runs the check over the children of `root` (the C_fileinfo nodes of the
// source files, in command-line order). Returns 0, or -1 when message 131 or
// 132 was raised. Nodes of unexpected kinds print an "Illegal Node" line on
// the message output without changing the result.
int linkCheck(ast::NodeId root);

}  // namespace translator
