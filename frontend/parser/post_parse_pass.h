// The check pass that runs after a file has been parsed: it numbers the
// enumerators, completes array dimensions and structure instances, analyses
// every expression, checks initialisers, returns, case labels and gotos,
// and links each goto to its label.
#pragma once

#include "common/node_store.h"

namespace checks {

// Walks the file's subtree once (the C_fileinfo node of a source file and
// the C_file nodes of the files it entered). Reports through the message
// table; changes the tree only by enumerator values, array dimensions,
// structure instances and goto links.
void postParsePass(ast::NodeId fileNode);

}  // namespace checks
