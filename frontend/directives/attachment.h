// Directive attachment: the parser's targets (the most recent open node of
// each sort a directive can govern), the node-creation hook that drops
// targets once their construct is behind, and the pending lists of
// directives that arrived before their node existed.
#pragma once

#include <string>
#include <vector>

#include "common/node_store.h"

namespace directives {

struct Targets {
  ast::NodeId declaration = 0;          // declarator list of the latest declaration
  ast::NodeId functionDeclarator = 0;   // declarator of the function just opened
  ast::NodeId call = 0;                 // latest C_funccall_statement
  ast::NodeId loop = 0;                 // latest while, do or for statement
  int loopFlag = 0;                     // its head has been read
  ast::NodeId ifStatement = 0;          // latest C_if_statement
  int ifConditionFlag = 0;
  ast::NodeId switchStatement = 0;      // latest C_switch_statement
  int switchConditionFlag = 0;
  ast::NodeId blockBegin = 0;           // C_block_begin_statement just made
  ast::NodeId blockEnd = 0;             // latest C_block_end_statement
  ast::NodeId operatorNode = 0;         // latest operator node
};

// A directive waiting for its node: code, directive line and text.
struct PendingRow {
  int code = 0;
  int line = 0;
  std::string text;
  bool hasText = true;
  bool placed = false;  // loop rows only
};

enum class PendingList { kFirstDeclaration, kSecondDeclaration, kFunction, kLoop };

struct PendingLists {
  std::vector<PendingRow> firstDeclaration;
  std::vector<PendingRow> secondDeclaration;
  std::vector<PendingRow> function;
  std::vector<PendingRow> loop;
};

Targets& targets();
PendingLists& pendingLists();
void resetAttachment();  // for tests: targets and lists as at start-up

// Called by create node here for every node it makes (id 0 on failure).
void nodeCreated(int kind, ast::NodeId id);
// Installs nodeCreated as the file tree's node-creation hook.
void installNodeCreationHook();

// Keeps a directive whose placement failed until the parser resolves `list`.
void deferDirective(PendingList list, int code, int line, const std::string& text);

// Resolution points the parser calls.
void resolvePendingDeclarations(ast::NodeId declaratorList);
void flushPendingFunctions();
void resolvePendingLoops(int final);

}  // namespace directives
