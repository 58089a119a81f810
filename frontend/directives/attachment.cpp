#include "frontend/directives/attachment.h"

#include "common/messages.h"
#include "frontend/scanner/file_tree.h"

namespace directives {
namespace {

Targets theTargets;
PendingLists theLists;

// Makes a directive node and hangs it on `target` in `slot`: the first
// directive becomes the slot's value, later ones follow it by right links.
void hangDirective(ast::NodeId target, int slot, int code, const std::string& text) {
  ast::NodeId directive = src::createNodeHere(ast::C_directive);
  if (directive == 0) return;
  ast::setInteger(directive, 1, code);
  ast::setText(directive, 2, text.c_str());
  if (ast::NodeId first = ast::getNode(target, slot)) {
    ast::appendRight(first, directive);
  } else {
    ast::setNode(target, slot, directive);
  }
}

// Hangs the directive on every C_declarator of the chain starting at `start`
// (looking inside other nodes, not inside declarators) whose line is not
// after the directive line. Returns whether any declarator was found.
// Recursion follows nesting only; each chain is walked by a loop.
bool declaratorWalk(ast::NodeId start, int code, int line, const std::string& text) {
  bool found = false;
  for (ast::NodeId at = start; at != 0; at = ast::right(at)) {
    if (ast::kind(at) == ast::C_declarator) {
      found = true;
      if (ast::line(at) <= line) hangDirective(at, 7, code, text);
    } else if (ast::down(at) != 0) {
      found = declaratorWalk(ast::down(at), code, line, text) || found;
    }
  }
  return found;
}

bool functionDeclaratorPlacement(int code, int line, const std::string& text) {
  ast::NodeId target = theTargets.functionDeclarator;
  if (target == 0 || ast::line(target) > line) return false;
  hangDirective(target, 5, code, text);
  return true;
}

bool unrollPlacement(int code, int line, const std::string& text) {
  if (functionDeclaratorPlacement(code, line, text)) return true;
  ast::NodeId loop = theTargets.loop;
  if (loop != 0 && ast::kind(loop) == ast::C_for_statement && ast::line(loop) <= line) {
    hangDirective(loop, 1, code, text);
    return true;
  }
  ast::NodeId call = theTargets.call;
  if (call != 0 && ast::line(call) <= line) {
    hangDirective(call, 1, code, text);
    return true;
  }
  return false;
}

void reportInvalidDirective(int line) { msg::raiseMessage(54, src::currentFileName(), line); }

}  // namespace

Targets& targets() { return theTargets; }
PendingLists& pendingLists() { return theLists; }

void resetAttachment() {
  theTargets = Targets{};
  theLists = PendingLists{};
}

void nodeCreated(int kind, ast::NodeId) {
  if (kind == ast::C_declarator) {
    theTargets.declaration = 0;
    return;
  }
  if (kind == ast::C_directive) return;
  theTargets.functionDeclarator = 0;
  theTargets.blockBegin = 0;
  if (kind != ast::C_block_begin_statement) {
    if (theTargets.loopFlag) {
      theTargets.loop = 0;
      theTargets.loopFlag = 0;
    }
    if (theTargets.ifConditionFlag) {
      theTargets.ifStatement = 0;
      theTargets.ifConditionFlag = 0;
    }
    if (theTargets.switchConditionFlag) {
      theTargets.switchStatement = 0;
      theTargets.switchConditionFlag = 0;
    }
  }
  if (kind == ast::C_block_end_statement) theTargets.call = 0;
}

void installNodeCreationHook() { src::setNodeCreationHook(&nodeCreated); }

void resolvePendingDeclarations(ast::NodeId declaratorList) {
  for (const PendingRow& row : theLists.firstDeclaration) {
    if (!declaratorWalk(declaratorList, row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  theLists.firstDeclaration.clear();
  for (const PendingRow& row : theLists.secondDeclaration) {
    if (!row.hasText) continue;
    if (!declaratorWalk(declaratorList, row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  theLists.secondDeclaration.clear();
}

void flushPendingFunctions() {
  for (const PendingRow& row : theLists.function) {
    if (!functionDeclaratorPlacement(row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  theLists.function.clear();
}

void resolvePendingLoops(int final) {
  for (PendingRow& row : theLists.loop) {
    if (row.placed) continue;
    if (unrollPlacement(row.code, row.line, row.text)) {
      row.placed = true;
    } else if (final == 1) {
      reportInvalidDirective(row.line);
    }
  }
  if (final == 1) theLists.loop.clear();
}

}  // namespace directives
