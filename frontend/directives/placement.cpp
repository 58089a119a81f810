/*
 * Attaches directives to syntax nodes. Each placement takes one candidate node from the shared
 * targets, compares its line with the directive's line, and lets hangDirective create the
 * directive node and link it into the slot for that kind of node. A false answer leaves the next
 * step to the caller, which may try another placement, defer the directive or report it.
 * callPlacement differs: it reports by itself and uses up its target.
 */
#include "frontend/directives/placement.h"

#include "common/messages.h"
#include "frontend/directives/attachment.h"
#include "frontend/scanner/file_tree.h"

namespace directives {
namespace {

constexpr int kDeclaratorSlot = 7;
constexpr int kFunctionDeclaratorSlot = 5;
constexpr int kOperatorSlot = 3;
constexpr int kStatementSlot = 1;
constexpr int kInvalidDirective = 54;

// A target qualifies when it exists and begins no later than the directive.
bool notAfter(ast::NodeId target, int line) { return target != 0 && ast::line(target) <= line; }

bool placeOnStatement(ast::NodeId target, int code, int line, const std::string& text) {
  if (!notAfter(target, line)) return false;
  hangDirective(target, kStatementSlot, code, text);
  return true;
}

}  // namespace

void hangDirective(ast::NodeId target, int slot, int code, const std::string& text) {
  ast::NodeId directive = src::createNodeHere(ast::C_directive);
  // Without a node the directive is dropped silently; the placement that called still answers
  // true.
  if (directive == 0) return;
  ast::setInteger(directive, 1, code);
  ast::setText(directive, 2, text.c_str());
  // Setting the slot again would replace the directives already there, so a later one is appended
  // to the right of the first.
  if (ast::NodeId first = ast::getNode(target, slot)) {
    ast::appendRight(first, directive);
  } else {
    ast::setNode(target, slot, directive);
  }
}

// Each chain is followed by a loop; recursion goes down one nesting level
// at a time, so its depth is the declarator's nesting depth.
bool declaratorWalk(ast::NodeId start, int code, int line, const std::string& text) {
  bool found = false;
  for (ast::NodeId at = start; at != 0; at = ast::right(at)) {
    if (ast::kind(at) == ast::C_declarator) {
      found = true;
      if (ast::line(at) <= line) hangDirective(at, kDeclaratorSlot, code, text);
    } else if (ast::down(at) != 0) {
      // The recursive call stands left of "||" so that it runs even when `found` is already true;
      // the other way round, later subtrees would be skipped.
      found = declaratorWalk(ast::down(at), code, line, text) || found;
    }
  }
  return found;
}

bool declaratorPlacement(int code, int line, const std::string& text) {
  ast::NodeId start = targets().declaration;
  return start != 0 && declaratorWalk(start, code, line, text);
}

bool functionDeclaratorPlacement(int code, int line, const std::string& text) {
  ast::NodeId target = targets().functionDeclarator;
  if (!notAfter(target, line)) return false;
  hangDirective(target, kFunctionDeclaratorSlot, code, text);
  return true;
}

bool callPlacement(int code, int line, const std::string& text) {
  bool placed = placeOnStatement(targets().call, code, line, text);
  if (!placed) msg::raiseMessage(kInvalidDirective, src::currentFileName(), line);
  // Cleared after a failure too, so a later call, stall or unroll placement cannot use this call
  // again.
  targets().call = 0;
  return placed;
}

bool loopPlacement(int code, int line, const std::string& text) {
  return placeOnStatement(targets().loop, code, line, text);
}

bool whileLoopPlacement(int code, int line, const std::string& text) {
  ast::NodeId loop = targets().loop;
  // The kind is tested first, so a for loop is refused even when its line would qualify.
  if (loop == 0 || ast::kind(loop) != ast::C_while_statement) return false;
  return placeOnStatement(loop, code, line, text);
}

bool ifPlacement(int code, int line, const std::string& text) {
  return placeOnStatement(targets().ifStatement, code, line, text);
}

bool switchPlacement(int code, int line, const std::string& text) {
  return placeOnStatement(targets().switchStatement, code, line, text);
}

bool blockBeginPlacement(int code, int line, const std::string& text) {
  return placeOnStatement(targets().blockBegin, code, line, text);
}

bool blockEndPlacement(int code, int line, const std::string& text) {
  return placeOnStatement(targets().blockEnd, code, line, text);
}

bool operatorPlacement(int code, int line, const std::string& text) {
  ast::NodeId target = targets().operatorNode;
  if (target == 0 || ast::line(target) != line) return false;
  hangDirective(target, kOperatorSlot, code, text);
  return true;
}

bool unrollPlacement(int code, int line, const std::string& text) {
  if (functionDeclaratorPlacement(code, line, text)) return true;
  ast::NodeId loop = targets().loop;
  // A while loop, or a for statement that begins after the directive, falls through to the call
  // target.
  if (loop != 0 && ast::kind(loop) == ast::C_for_statement && placeOnStatement(loop, code, line, text))
    return true;
  return placeOnStatement(targets().call, code, line, text);
}

}  // namespace directives
