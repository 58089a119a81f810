// Statement expressions, `({ ... })`, as glibc's assert expands into
//
//   ((void) sizeof ((e) ? 1 : 0), __extension__ ({ if (e) ; else
//       __assert_fail ("e", "a.c", 3, __extension__ __PRETTY_FUNCTION__); }));
//
// Where the value is not used (the expression of an expression statement,
// an element of a comma expression there, each operand cast to void or in
// parentheses) the construct is lowered while it is parsed into the plain
// statements it stands for: the block of its statements at its place, and
// every other element of the comma expression an expression statement of
// its own, in order. An element `(void) sizeof ...` computes nothing and is
// dropped. A run of more than one statement that is the body of if, else,
// switch or a loop becomes one block.
//
// The parser meets the construct as a primary expression: it is given a
// stand-in constant 0 (so that the checks of the operators around it see a
// plain int) and waits in a list until an expression statement takes it.
// One still waiting when its statement is complete had its value used:
// message 124.
#include <vector>

#include "common/messages.h"

#include "frontend/parser/checks.h"
#include "frontend/parser/expression_trees.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/parser/statement_trees.h"
#include "frontend/parser/type_descriptions.h"
#include "frontend/scanner/file_tree.h"

namespace trees {
namespace {

// "a statement expression whose value is used has not been supported."
constexpr int kStatementExpressionValue = 124;

struct Waiting {
  ast::NodeId standIn;  // the constant the operators around it hold
  ast::NodeId block;    // the block of its statements (begin node, end node on its right)
  int line;
  int depth;  // statement expressions open around it
};

// Statement expressions not lowered yet, innermost last.
std::vector<Waiting> waiting;
// Statement expressions whose statements are being parsed.
int openDepth = 0;
// The first node of the last lowered expression statement that became more
// than one statement.
ast::NodeId lastRun = 0;

bool isExpressionNode(int k) {
  return (k >= ast::C_add_operator && k <= ast::C_assignment_asign_operator) || k == ast::C_postfix_expression ||
         k == ast::C_cast_expression || k == ast::C_conditional_expression || k == ast::C_funccall_statement;
}

// The last node of a comma element starting at `e`: a cast's operand
// follows the cast node as its right neighbour.
ast::NodeId elementEnd(ast::NodeId e) {
  while (ast::kind(e) == ast::C_cast_expression && ast::right(e) != 0) e = ast::right(e);
  return e;
}

bool isVoidCast(ast::NodeId e) {
  if (ast::kind(e) != ast::C_cast_expression) return false;
  checks::TypeDescription type = checks::describeDeclarator(ast::down(e));
  return type.kind == ast::C_void_specifier && type.pointers == 0 && type.arrays == 0;
}

// A postfix node that only holds its operand: no subscript, call or member.
ast::NodeId plainOperand(ast::NodeId e) {
  if (ast::kind(e) != ast::C_postfix_expression || ast::down(e) != 0) return 0;
  return ast::getNode(e, 1);
}

Waiting* waitingFor(ast::NodeId standIn) {
  if (ast::kind(standIn) != ast::C_constant) return nullptr;
  for (auto it = waiting.rbegin(); it != waiting.rend() && it->depth >= openDepth; ++it) {
    if (it->standIn == standIn && it->depth == openDepth) return &*it;
  }
  return nullptr;
}

// Whether the comma element at `e` holds a statement expression of this
// statement where its value is not used. Recursion follows parentheses and
// casts, so it is bounded by their nesting.
bool holdsUnused(ast::NodeId e) {
  if (isVoidCast(e)) return holdsUnused(ast::right(e));
  ast::NodeId operand = plainOperand(e);
  if (operand == 0) return false;
  if (waitingFor(operand) != nullptr) return true;
  if (!isExpressionNode(ast::kind(operand))) return false;
  for (ast::NodeId x = operand; x != 0; x = ast::right(elementEnd(x))) {
    if (holdsUnused(x)) return true;
  }
  return false;
}

void appendRun(Chain& out, int& count, ast::NodeId node) {
  out = chainAppend(out, node);
  ++count;
}

// Appends the statements the comma elements from `first` on stand for.
void lowerElements(ast::NodeId first, Chain& out, int& count) {
  for (ast::NodeId e = first; e != 0;) {
    ast::NodeId end = elementEnd(e);
    ast::NodeId next = ast::right(end);
    ast::setRight(end, 0);
    if (next != 0) ast::setLeft(next, 0);
    ast::setLeft(e, 0);
    ast::setUp(e, 0);
    const int k = ast::kind(e);
    if (k == ast::C_comment || k == ast::C_directive) {
      out = chainAppend(out, e);
    } else if (!holdsUnused(e)) {
      // `(void) sizeof ...` has no effect and is left out.
      ast::NodeId operand = ast::right(e);
      bool noEffect = isVoidCast(e) && ast::kind(operand) == ast::C_sizeof_operator && ast::right(operand) == 0;
      if (!noEffect) appendRun(out, count, statement(e));
    } else if (isVoidCast(e)) {
      lowerElements(ast::right(e), out, count);
    } else if (Waiting* w = waitingFor(plainOperand(e))) {
      appendRun(out, count, w->block);
      *w = waiting.back();
      waiting.pop_back();
    } else {
      lowerElements(plainOperand(e), out, count);
    }
    e = next;
  }
}

}  // namespace

void statementExpressionBegin() {
  ++openDepth;
  blockBegin();
}

ast::NodeId statementExpression(ast::NodeId statementList) {
  ast::NodeId begin = block(statementList);
  --openDepth;
  ast::NodeId standIn = constant("0");
  copyPosition(standIn, begin);
  waiting.push_back(Waiting{standIn, begin, ast::line(begin), openDepth});
  return standIn;
}

ast::NodeId expressionStatement(ast::NodeId first) {
  bool lowered = false;
  for (ast::NodeId e = first; e != 0 && !lowered; e = ast::right(elementEnd(e))) lowered = holdsUnused(e);
  if (!lowered) return statement(first);
  Chain out{};
  int count = 0;
  lowerElements(first, out, count);
  if (count > 1) lastRun = out.first;
  return out.first;
}

ast::NodeId bodyStatement(ast::NodeId body) {
  if (body == 0 || body != lastRun) return body;
  lastRun = 0;
  ast::NodeId begin = src::createNodeHere(ast::C_block_begin_statement);
  copyPosition(begin, body);
  makeFirstChild(begin, statementList(body));
  ast::NodeId end = src::createNodeHere(ast::C_block_end_statement);
  if (begin != 0 && end != 0) ast::appendRight(begin, end);
  return begin;
}

ast::NodeId completeStatement(ast::NodeId statementNode) {
  // Those of this statement are the last ones of the list.
  std::size_t from = waiting.size();
  while (from > 0 && waiting[from - 1].depth >= openDepth) --from;
  for (std::size_t i = from; i < waiting.size(); ++i) {
    msg::raiseMessage(kStatementExpressionValue, src::currentFileName(), waiting[i].line);
  }
  waiting.resize(from);
  return statementNode;
}

void forgetStatementExpressions() {
  std::vector<Waiting>().swap(waiting);
  openDepth = 0;
  lastRun = 0;
}

}  // namespace trees
