// Helpers shared by the grammar's actions and the tree builders.
#pragma once

#include <vector>

#include "common/node_store.h"

namespace parser {

// A copy of a CONSTANT or STRING_LITERAL token's text that stays valid
// until the current file's parse ends (the scanner reuses its buffer).
const char* keepTokenText(const char* text);

}  // namespace parser

namespace trees {

// Makes `child` (with its right neighbours) the first child of `parent`;
// nothing happens when either is 0.
void makeFirstChild(ast::NodeId parent, ast::NodeId child);

// Appends `child` to the children of `parent`: the first child when there
// is none yet, otherwise to the right of the last child.
void addChild(ast::NodeId parent, ast::NodeId child);

// Clears the node's left and right links.
void unlinkSiblings(ast::NodeId node);
// Takes `child` out of the children of `parent` (its links are cleared).
void detachChild(ast::NodeId parent, ast::NodeId child);
// Makes `children`, in order, the whole chain of children of `parent`.
void relinkChildren(ast::NodeId parent, const std::vector<ast::NodeId>& children);

// Gives `to` the file, line and column of `from`: a node the builders make
// on their own account stands where the code it stands for was written.
void copyPosition(ast::NodeId to, ast::NodeId from);

// Messages raised while building trees carry the current file's name.
void raiseAtLine(int message, int line, const char* text);

}  // namespace trees
