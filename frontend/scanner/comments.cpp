// Ordinary comments become C_comment nodes, linked next to the node the
// parser made last; directive nodes that stand between statements use the
// same rules (statementPlacement).
#include "frontend/scanner/comments.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "common/memory.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"

namespace src {
namespace {

struct CommentRecord {
  bool active = false;
  int style = kBlockComment;
  std::string text;
};

CommentRecord comment;

// Comments are collected only in the source files themselves: the text from
// the name's last '.' on must be exactly ".c".
bool inSourceFile() {
  const char* name = currentFileName();
  const char* dot = std::strrchr(name, '.');
  return dot && std::strcmp(dot, ".c") == 0;
}

// In a file whose lines end in carriage return and line feed, each pair of
// adjacent line feeds in a block comment loses its first one to a blank;
// the search goes on after the pair, single line feeds stay.
void rewritePairedLineFeeds(std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\n' && text[i + 1] == '\n') {
      text[i] = ' ';
      ++i;
    }
  }
}

void dropComment() {
  comment.active = false;
  comment.text.clear();
}

// The kind of a node that is missing or released is 0, which none of the
// rules below accepts.
bool linkAfterDeclaration(ast::NodeId last, ast::NodeId node) {
  ast::NodeId above = ast::up(last);
  return ast::appendRight(above ? above : last, node) == 0;
}

bool linkIntoFunction(ast::NodeId function, ast::NodeId node) {
  ast::NodeId first = ast::down(function);
  return (first ? ast::appendRight(first, node) : ast::appendDown(function, node)) == 0;
}

}  // namespace

void startComment(int style) {
  if (!inSourceFile()) return;
  comment.active = true;
  comment.style = style;
  comment.text.clear();
}

void commentCharacter(char c) {
  if (!comment.active) return;
  try {
    comment.text.push_back(c);
  } catch (const std::bad_alloc&) {
    // The text cannot grow; the run's memory hook decides what happens next.
    mem::reportMemoryFailure();
  }
}

void discardComment() { dropComment(); }

bool collectingComment() { return comment.active; }

void endComment() {
  if (!comment.active) return;
  ast::NodeId node = createNodeHere(ast::C_comment);
  if (node != 0) {
    if (lineEndingFlag() == 1 && comment.style == kBlockComment) rewritePairedLineFeeds(comment.text);
    bool stored = ast::setInteger(node, 1, comment.style) == 0 &&
                  ast::setText(node, 2, comment.text.c_str()) == 0;
    if (!stored || !placeComment(node)) ast::deleteNode(node);
  }
  dropComment();
}

bool placeComment(ast::NodeId node) {
  parser::ParserRegisters& regs = parser::registers();
  ast::NodeId last = regs.lastNode;
  bool functionOpen = regs.openFunction != 0;
  regs.openFunction = 0;

  if (last == 0) return appendToCurrentFile(node) == 0;
  // A register that still names a released node may even name this very
  // node, which took the released id: linking it to itself would make a
  // loop. A released node is of no kind, and nothing follows it.
  if (last == node) return false;
  switch (ast::kind(last)) {
    case ast::C_statement:
    case ast::C_block_end_statement:
      return ast::appendRight(last, node) == 0;
    case ast::C_comment:
      if (ast::appendRight(last, node) != 0) return false;
      regs.lastNode = node;
      return true;
    case ast::C_function_definition:
      // While the function's header is open the comment goes among its
      // children, after the declarator; otherwise after the whole function.
      if (functionOpen) return linkIntoFunction(last, node);
      return ast::appendRight(last, node) == 0;
    case ast::C_declaration:
      return linkAfterDeclaration(last, node);
    default:
      return false;
  }
}

void statementPlacement(ast::NodeId node) {
  parser::ParserRegisters& regs = parser::registers();
  ast::NodeId last = regs.lastNode;
  regs.openFunction = 0;
  // Nothing is linked after a released node (see placeComment).
  if (last == 0 || last == node || ast::nodeIsFree(last)) return;
  switch (ast::kind(last)) {
    case ast::C_function_definition:
      linkIntoFunction(last, node);
      break;
    case ast::C_declaration:
      linkAfterDeclaration(last, node);
      break;
    default:
      ast::appendRight(last, node);
      break;
  }
}

void moveTrailingNode(ast::NodeId ifNode, ast::NodeId parent) {
  if (ifNode == 0 || !ast::nodeExists(ifNode) || ast::nodeIsFree(ifNode)) return;
  // The first if-selection among the parent's children; the step count
  // guards against a damaged chain that loops.
  ast::NodeId selection = 0;
  std::uint32_t steps = 0;
  const std::uint32_t limit = ast::nodeCount();
  for (ast::NodeId child = ast::down(parent); child != 0 && steps <= limit;
       child = ast::right(child), ++steps) {
    if (ast::kind(child) == ast::C_if_selection_statement) {
      selection = child;
      break;
    }
  }
  if (selection == 0) return;

  ast::NodeId first = ast::down(selection);
  ast::NodeId holder = 0;  // the node the trailing one hangs from
  if (ast::kind(first) == ast::C_statement) {
    if (ast::kind(ast::right(first)) == ast::C_comment) holder = first;
  } else if (ast::kind(first) == ast::C_block_begin_statement) {
    ast::NodeId end = ast::right(first);
    if (ast::kind(end) == ast::C_block_end_statement && ast::right(end) != 0) holder = end;
  }
  if (holder == 0) return;

  ast::NodeId trailing = ast::right(holder);
  if (trailing == ifNode) return;
  ast::setRight(holder, 0);
  ast::setLeft(trailing, 0);
  if (ast::appendRight(ifNode, trailing) != 0) {
    // The if node's chain is broken: leave the node where it was rather than
    // losing it from the tree.
    ast::setRight(holder, trailing);
    ast::setLeft(trailing, holder);
  }
}

}  // namespace src
