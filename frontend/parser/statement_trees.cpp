// Statement trees. Control statements get fixed part nodes (condition,
// selection, else, init, step); nodes made in a mid-production step wait
// on the pending-node stack until their production is reduced.
#include "frontend/parser/statement_trees.h"

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/expression_trees.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/comments.h"
#include "frontend/scanner/file_tree.h"

namespace trees {
namespace {

// "label '%s' followed by a declaration cannot be the body of a statement."
constexpr int kLabelledDeclarationBody = 120;

// The node stays on the stack until a matching popPending, so each caller needs a partner that
// pops it. Partners pop in the reverse order of the pushes, which is what keeps nested constructs
// apart.
ast::NodeId createAndPush(int kind) {
  ast::NodeId node = src::createNodeHere(kind);
  parser::pushPending(node);
  return node;
}

// A part node (condition, selection, ...) with its construct as child.
ast::NodeId part(int kind, ast::NodeId child) {
  ast::NodeId node = src::createNodeHere(kind);
  makeFirstChild(node, child);
  return node;
}

}  // namespace

// The wrapper is transparent to the check pass: checkStatements and collectCases both descend
// through it to the construct below.
ast::NodeId statement(ast::NodeId construct) {
  ast::NodeId node = src::createNodeHere(ast::C_statement);
  makeFirstChild(node, construct);
  return node;
}

ast::NodeId selectionStatement(ast::NodeId construct) {
  ast::NodeId node = statement(construct);
  // A comment or directive left behind the then-branch moves behind the
  // whole if statement.
  src::moveTrailingNode(node, construct);
  return node;
}

// Takes the head of a chain already linked through right neighbours; the rest of the chain comes
// along with it.
ast::NodeId statementList(ast::NodeId first) { return part(ast::C_statement_list, first); }

// Drops the call remembered as a directive target, so that the next statement starts without one.
void statementSeparator() { directives::targets().call = 0; }

// Two things are opened here and closed separately: block pops the pending node, while blockClose
// takes the scope level back down.
void blockBegin() {
  ++parser::registers().scopeLevel;
  ast::NodeId node = createAndPush(ast::C_block_begin_statement);
  directives::targets().blockBegin = node;
}

// Counterpart of the level step in blockBegin and in forDeclarationStart. Both scopes are closed
// while the level is still that of the block.
void blockClose() {
  names::closeSymbolScope();
  names::closeTypeScope();
  --parser::registers().scopeLevel;
}

// The begin node must be on top of the stack, so the constructs inside the block have to be
// reduced first. The statements hang below the begin node, and the end node is its right
// neighbour, not its child. The scope is left open here.
ast::NodeId block(ast::NodeId statementList) {
  ast::NodeId begin = parser::popPending();
  addChild(begin, statementList);
  ast::NodeId end = src::createNodeHere(ast::C_block_end_statement);
  if (begin != 0 && end != 0) ast::appendRight(begin, end);
  directives::targets().blockEnd = end;
  return begin;
}

ast::NodeId label(names::SymbolEntry* token) {
  names::SymbolEntry* entry = token;
  // A name already in use, say a variable 'x' before 'x:', goes through the redefinition test and
  // then gets a new entry under the same name. The kind and name space set below then land on the
  // new entry and leave the variable's alone.
  if (entry != nullptr && entry->kind() != names::kUndeclared) {
    checks::labelRedefinitionTest(entry);
    if (names::SymbolEntry* fresh = names::newSymbol(entry->name.c_str())) entry = fresh;
  }
  names::setKind(entry, names::kLabel);
  names::setNameSpace(entry, names::kLabelNamespace);
  ast::NodeId node = src::createNodeHere(ast::C_labeled_statement);
  ast::NodeId identifier = src::createNodeHere(ast::C_identifier);
  // linkGotos matches labels and gotos by this text, read from the first child of either node, so
  // gotoStatement has to build the same shape.
  if (entry != nullptr) ast::setText(identifier, 1, entry->name.c_str());
  makeFirstChild(node, identifier);
  return node;
}

// The expression sits two levels down. checkSwitch depends on that: it evaluates the constant node
// directly below the case and checks the constancy of what hangs under it.
ast::NodeId caseLabel(ast::NodeId expression) {
  ast::NodeId node = src::createNodeHere(ast::C_case_statement);
  ast::NodeId constant = src::createNodeHere(ast::C_case_constant_expression);
  makeFirstChild(node, constant);
  makeFirstChild(constant, expression);
  return node;
}

ast::NodeId defaultLabel() { return src::createNodeHere(ast::C_default_statement); }

ast::NodeId bodyLabel(ast::NodeId labelNode) {
  ast::NodeId node = statement(labelNode);
  // As between two statements of a list.
  statementSeparator();
  return node;
}

// Turns a body such as 'a: b: f();' into one block whose list holds both labels and then the call,
// in source order. The elements of the label chain are wrappers as bodyLabel makes them, so the
// label itself is one level down. The block is built even after message 120, so the caller gets a
// tree either way.
ast::NodeId labelledBody(Chain labels, ast::NodeId labelled) {
  if (ast::kind(labelled) == ast::C_declaration) {
    // Braces would give the declaration a scope of its own, which the
    // parse has not opened: the body is refused rather than let the name
    // reach the statements that follow.
    ast::NodeId label = ast::down(labels.last);
    // The text for the message comes from the last label only: 'a: case 3: int x;' reports "case",
    // 'case 3: a: int x;' reports "a".
    const char* name = "default";
    if (ast::kind(label) == ast::C_labeled_statement) {
      const char* text = ast::getText(ast::down(label), 1);
      name = text ? text : "";
    } else if (ast::kind(label) == ast::C_case_statement) {
      name = "case";
    }
    raiseAtLine(kLabelledDeclarationBody, ast::line(labelled), name);
  }
  Chain items = chainAppend(labels, labelled);
  ast::NodeId begin = src::createNodeHere(ast::C_block_begin_statement);
  makeFirstChild(begin, statementList(items.first));
  ast::NodeId end = src::createNodeHere(ast::C_block_end_statement);
  if (begin != 0 && end != 0) ast::appendRight(begin, end);
  return begin;
}

void ifStart() {
  ast::NodeId node = createAndPush(ast::C_if_statement);
  directives::targets().ifStatement = node;
  directives::targets().ifConditionFlag = 0;
}

// The if node leaves the stack as soon as the condition is complete, so the caller must keep it
// and hand it to ifStatement. An if nested in the then-branch therefore finds nothing of this one
// pending.
ast::NodeId ifHead(ast::NodeId condition) {
  ast::NodeId node = parser::popPending();
  ast::NodeId cond = part(ast::C_if_cond_statement, condition);
  makeFirstChild(node, cond);
  directives::targets().ifConditionFlag = 1;
  return node;
}

ast::NodeId elsePart(ast::NodeId statementNode) { return part(ast::C_if_else_statement, statementNode); }

ast::NodeId ifStatement(ast::NodeId ifNode, ast::NodeId thenStatement, ast::NodeId elseNode) {
  ast::NodeId selection = part(ast::C_if_selection_statement, thenStatement);
  addChild(ifNode, selection);
  // The else part becomes the right neighbour of the if node, not a third child. Code that moves
  // or copies an if has to take that neighbour along.
  if (elseNode != 0 && ifNode != 0) ast::appendRight(ifNode, elseNode);
  parser::registers().lastNode = ifNode;
  return ifNode;
}

void switchStart() {
  ast::NodeId node = createAndPush(ast::C_switch_statement);
  directives::targets().switchStatement = node;
  directives::targets().switchConditionFlag = 0;
}

void switchCondition() {
  createAndPush(ast::C_switch_cond_statement);
  directives::targets().switchConditionFlag = 1;
}

// The condition was pushed last and so is popped first. The body goes directly to the right of the
// condition, without a selection part as loops have; checkSwitch starts its search for case labels
// at exactly that place.
ast::NodeId switchStatement(ast::NodeId expression, ast::NodeId body) {
  ast::NodeId cond = parser::popPending();
  ast::NodeId node = parser::popPending();
  makeFirstChild(cond, expression);
  makeFirstChild(node, cond);
  if (body != 0 && cond != 0) ast::appendRight(cond, body);
  return node;
}

void whileStart() {
  ast::NodeId node = createAndPush(ast::C_while_statement);
  directives::targets().loop = node;
  directives::targets().loopFlag = 0;
}

void whileCondition() {
  createAndPush(ast::C_loop_cond_statement);
  directives::targets().loopFlag = 1;
}

// Children end up as condition, then selection with the body.
ast::NodeId whileStatement(ast::NodeId expression, ast::NodeId body) {
  ast::NodeId cond = parser::popPending();
  ast::NodeId node = parser::popPending();
  ast::NodeId selection = src::createNodeHere(ast::C_loop_selection_statement);
  makeFirstChild(node, cond);
  makeFirstChild(cond, expression);
  if (cond != 0 && selection != 0) ast::appendRight(cond, selection);
  makeFirstChild(selection, body);
  return node;
}

void doStart() {
  ast::NodeId node = src::createNodeHere(ast::C_dowhile_statement);
  directives::targets().loop = node;
  // The flag is 1 from the start, whereas while and for begin at 0 and raise it once their heads
  // are reached.
  directives::targets().loopFlag = 1;
  parser::pushPending(node);
}

// Only the loop node was pending; both parts are made here. They follow the source order, so the
// selection comes before the condition, the reverse of a while loop.
ast::NodeId doStatement(ast::NodeId body, ast::NodeId expression) {
  ast::NodeId node = parser::popPending();
  ast::NodeId selection = src::createNodeHere(ast::C_loop_selection_statement);
  ast::NodeId cond = src::createNodeHere(ast::C_loop_cond_statement);
  makeFirstChild(node, selection);
  makeFirstChild(selection, body);
  if (selection != 0 && cond != 0) ast::appendRight(selection, cond);
  makeFirstChild(cond, expression);
  return node;
}

void forStart() {
  ast::NodeId node = createAndPush(ast::C_for_statement);
  directives::targets().loop = node;
  directives::targets().loopFlag = 0;
}

void forInit() { createAndPush(ast::C_loop_init_statement); }

void forCondition() { createAndPush(ast::C_loop_cond_statement); }

void forStep() {
  createAndPush(ast::C_loop_step_statement);
  directives::targets().loopFlag = 1;
}

// Needs the four pushes of forStart, forInit, forCondition and forStep, in that order, and pops
// them backwards. The loop gets init, condition, step and selection nodes even for 'for (;;)', so
// a part can be found by its position.
ast::NodeId forStatement(ast::NodeId init, ast::NodeId condition, ast::NodeId step, ast::NodeId body) {
  directives::resolvePendingLoops(1);
  ast::NodeId stepNode = parser::popPending();
  ast::NodeId condNode = parser::popPending();
  ast::NodeId initNode = parser::popPending();
  ast::NodeId node = parser::popPending();
  ast::NodeId selection = src::createNodeHere(ast::C_loop_selection_statement);
  makeFirstChild(node, initNode);
  makeFirstChild(initNode, init);
  addChild(node, condNode);
  makeFirstChild(condNode, condition);
  addChild(node, stepNode);
  makeFirstChild(stepNode, step);
  addChild(node, selection);
  makeFirstChild(selection, body);
  return node;
}

void forDeclarationStart() {
  // `for (int i = 0; ...)`: the declaration and the loop make a block of
  // their own, so that the names are the loop's alone.
  ++parser::registers().scopeLevel;
  // Must come before forStart: this node lies under the loop's four and is popped only after
  // forStatement has taken those.
  createAndPush(ast::C_block_begin_statement);
}

ast::NodeId forWithDeclaration(ast::NodeId declaration, ast::NodeId condition, ast::NodeId step, ast::NodeId body) {
  // The twin `{ int i, n; for (i = 0, n = 4; ...) ... }`: an initial value
  // becomes an assignment of the loop's first clause, where later stages
  // read a loop's start value. An initialiser list stays in the
  // declaration (it runs once, before the loop, either way).
  Chain init{};
  for (ast::NodeId list = ast::down(declaration); list != 0; list = ast::right(list)) {
    if (ast::kind(list) != ast::C_declarator_list) continue;
    for (ast::NodeId d = ast::down(list); d != 0; d = ast::right(d)) {
      // Slot 5 holds the initialiser. In 'int i = 0, a[2] = {1, 2}, n = 4' the values of i and n
      // move, and the list of a stays where it is.
      ast::NodeId value = ast::getNode(d, 5);
      if (ast::kind(d) != ast::C_declarator || ast::kind(value) != ast::C_initializer) continue;
      // The initialiser's expression, with the siblings it takes (a cast's
      // operand), becomes the right side.
      ast::NodeId expression = ast::down(value);
      if (expression == 0) continue;
      // The expression is cut loose from the initialiser, its siblings from their parent, and the
      // declarator from its slot. Otherwise the value would hang in two places and the variable
      // would appear initialised as well as assigned.
      ast::setDown(value, 0);
      for (ast::NodeId n = expression; n != 0; n = ast::right(n)) ast::setUp(n, 0);
      ast::clearNode(d, 5);
      ast::NodeId target = postfix(d);
      copyPosition(target, d);
      ast::NodeId op = src::createNodeHere(ast::C_assignment_asign_operator);
      copyPosition(op, d);
      // Appending keeps the declared order, so a later value may use an earlier variable, as in
      // 'int i = 2, n = i'.
      init = chainAppend(init, assignment(op, target, expression));
    }
  }
  // The loop has to be built before the next pop, since its nodes lie above the block's begin
  // node.
  ast::NodeId loop = statement(forStatement(init.first, condition, step, body));
  ast::NodeId begin = parser::popPending();
  addChild(begin, statementList(chainAppend(chainOf(declaration), loop).first));
  ast::NodeId end = src::createNodeHere(ast::C_block_end_statement);
  if (begin != 0 && end != 0) ast::appendRight(begin, end);
  // Unlike block, this function closes the scope itself; the loop's names end here.
  blockClose();
  return begin;
}

// Only the name is recorded and the entry is left unchanged, so a jump may precede its label.
// linkGotos resolves it once the whole body has been walked, with message 71 if no label has that
// name.
ast::NodeId gotoStatement(names::SymbolEntry* entry) {
  ast::NodeId node = src::createNodeHere(ast::C_goto_statement);
  ast::NodeId identifier = src::createNodeHere(ast::C_identifier);
  if (entry != nullptr) ast::setText(identifier, 1, entry->name.c_str());
  makeFirstChild(node, identifier);
  return node;
}

ast::NodeId jump(int kind) { return src::createNodeHere(kind); }

// For a plain 'return;' the expression is 0 and the node has no child, which is how checkReturn
// recognises a missing value.
ast::NodeId returnStatement(ast::NodeId expression) {
  ast::NodeId node = src::createNodeHere(ast::C_return_statement);
  makeFirstChild(node, expression);
  return node;
}

}  // namespace trees
