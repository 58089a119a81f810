// Ordinary comments become C_comment nodes placed next to the node they
// follow; directive nodes between statements use the same placement.
#pragma once

#include "common/node_store.h"

namespace src {

constexpr int kBlockComment = 0;  // "/* ... */"
constexpr int kLineComment = 1;   // "// ..."

// Comment collection, called by the scanner.
void startComment(int style);
void commentCharacter(char c);
void endComment();
void discardComment();
bool collectingComment();

// Places a comment node by the last-node register; false when it could not
// be placed (the caller deletes it).
bool placeComment(ast::NodeId node);
// Links a node that stands between statements after the last node.
void statementPlacement(ast::NodeId node);
// After an if statement: a node left behind a branch's statement moves
// behind the whole if statement.
void moveTrailingNode(ast::NodeId ifNode, ast::NodeId parent);

}  // namespace src
