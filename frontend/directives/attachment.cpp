/*
 * Ties directives to syntax nodes by two routes: shared targets, which hold the latest node of
 * each sort, and pending lists for directives that came before their node. Once installed as the
 * hook, nodeCreated clears targets as parsing moves past them. deferDirective queues rows, and the
 * resolve and flush functions retry them through the placement functions, raising message 54 for a
 * row that finds no node.
 */
#include "frontend/directives/attachment.h"

#include <algorithm>

#include "common/messages.h"
#include "frontend/directives/placement.h"
#include "frontend/scanner/file_tree.h"

namespace directives {
namespace {

Targets theTargets;
PendingLists theLists;

void reportInvalidDirective(int line) { msg::raiseMessage(54, src::currentFileName(), line); }

// Empties a list and gives its storage back.
void release(std::vector<PendingRow>& rows) { std::vector<PendingRow>().swap(rows); }

}  // namespace

Targets& targets() { return theTargets; }
PendingLists& pendingLists() { return theLists; }

void resetAttachment() {
  theTargets = Targets{};
  theLists = PendingLists{};
}

// Directive nodes clear nothing, so several directives in a row can govern the same target. A
// block begin spares the loop, if and switch targets because it may open their body; other nodes
// drop them, but only once the flag is set, so nodes made inside the head do no harm. blockBegin
// is cleared even for a block begin, so it must be set after this call.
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

void deferDirective(PendingList list, int code, int line, const std::string& text) {
  // The row holds its own copy of text, so the caller's string need not last until resolution.
  PendingRow row{code, line, text, true, false};
  switch (list) {
    case PendingList::kFirstDeclaration:
      theLists.firstDeclaration.push_back(std::move(row));
      break;
    case PendingList::kSecondDeclaration:
      theLists.secondDeclaration.push_back(std::move(row));
      break;
    case PendingList::kFunction:
      theLists.function.push_back(std::move(row));
      break;
    case PendingList::kLoop:
      theLists.loop.push_back(std::move(row));
      break;
  }
}

void resolvePendingDeclarations(ast::NodeId declaratorList) {
  // Each row gets one attempt against this declarator list; both lists end up empty whether or not
  // the rows were placed.
  for (const PendingRow& row : theLists.firstDeclaration) {
    if (!declaratorWalk(declaratorList, row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  release(theLists.firstDeclaration);
  for (const PendingRow& row : theLists.secondDeclaration) {
    if (!row.hasText) continue;
    if (!declaratorWalk(declaratorList, row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  release(theLists.secondDeclaration);
}

void flushPendingFunctions() {
  for (const PendingRow& row : theLists.function) {
    if (!functionDeclaratorPlacement(row.code, row.line, row.text)) reportInvalidDirective(row.line);
  }
  release(theLists.function);
}

// A row that found its node is never tried again, so it leaves the list at
// once instead of waiting for the final resolution: every later resolution
// then costs only the rows still waiting.
void resolvePendingLoops(int final) {
  for (PendingRow& row : theLists.loop) {
    if (row.placed) continue;
    if (unrollPlacement(row.code, row.line, row.text)) {
      row.placed = true;
    } else if (final == 1) {
      // Before the final pass a miss stays silent, since the loop may still follow.
      reportInvalidDirective(row.line);
    }
  }
  if (final == 1) {
    release(theLists.loop);
    return;
  }
  // If only the second of three rows was placed, the first and third stay, in order, for the next
  // pass.
  std::erase_if(theLists.loop, [](const PendingRow& row) { return row.placed; });
}

}  // namespace directives
