// Small linking helpers shared by the tree builders.
#include "common/messages.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/scanner/file_tree.h"

namespace trees {

// Both directions are set together. Children the parent already has are not carried over, so a
// parent that may have some goes through addChild.
void makeFirstChild(ast::NodeId parent, ast::NodeId child) {
  if (parent == 0 || child == 0) return;
  ast::setDown(parent, child);
  ast::setUp(child, parent);
}

void addChild(ast::NodeId parent, ast::NodeId child) {
  if (parent == 0 || child == 0) return;
  if (ast::NodeId first = ast::down(parent)) {
    ast::appendRight(first, child);
  } else {
    makeFirstChild(parent, child);
  }
}

// Clears only this node's own links; its neighbours still point at it, so the gap in the chain has
// to be closed separately, as detachChild does first.
void unlinkSiblings(ast::NodeId node) {
  ast::setLeft(node, 0);
  ast::setRight(node, 0);
}

void detachChild(ast::NodeId parent, ast::NodeId child) {
  ast::NodeId before = ast::left(child);
  ast::NodeId after = ast::right(child);
  if (before != 0) {
    ast::setRight(before, after);
  } else {
    // With no left neighbour the child was the parent's first, so the next sibling takes over the
    // down link and the up link that goes with it.
    ast::setDown(parent, after);
    if (after != 0) ast::setUp(after, parent);
  }
  if (after != 0) ast::setLeft(after, before);
  unlinkSiblings(child);
  ast::setUp(child, 0);
}

// Rebuilds the whole chain in the order of the vector: for [a, b], a gets the up link and b gets
// up 0 and left a. An empty vector leaves the parent childless.
void relinkChildren(ast::NodeId parent, const std::vector<ast::NodeId>& children) {
  ast::setDown(parent, 0);
  ast::NodeId previous = 0;
  for (ast::NodeId c : children) {
    ast::setUp(c, previous ? 0 : parent);
    ast::setLeft(c, previous);
    ast::setRight(c, 0);
    if (previous) {
      ast::setRight(previous, c);
    } else {
      ast::setDown(parent, c);
    }
    previous = c;
  }
}

void copyPosition(ast::NodeId to, ast::NodeId from) {
  ast::setLine(to, ast::line(from));
  ast::setColumn(to, ast::column(from));
  ast::setFileText(to, ast::fileTextId(from));
}

void raiseAtLine(int message, int line, const char* text) {
  msg::raiseMessage(message, src::currentFileName(), line, text);
}

}  // namespace trees
