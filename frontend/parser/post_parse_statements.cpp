// Statements in the post-parse check pass: expressions met as statements,
// labels and gotos for the linking, return values against the function's
// type, and the case labels of each switch.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

bool isOperator(int k) { return k >= ast::C_add_operator && k <= ast::C_assignment_asign_operator; }

bool startsExpression(int k) {
  return k == ast::C_cast_expression || k == ast::C_conditional_expression ||
         k == ast::C_funccall_statement || k == ast::C_postfix_expression || isOperator(k);
}

bool isVoidPointer(const ExprType& t) { return t.isVoid() && t.pointers > 0; }

void checkReturn(ast::NodeId statement, int mode) {
  const TypeDescription& function = functionState().returnType;
  const bool voidFunction = function.kind == ast::C_void_specifier && function.pointers == 0;
  const char* file = fileOf(statement);
  const int line = ast::line(statement);
  ast::NodeId expression = ast::down(statement);
  if (!expression) {
    if (!voidFunction) msg::raiseMessage(93, file, line);
    return;
  }
  Context context;
  context.mode = mode;
  context.returnMode = true;
  const ExprType t = analyseChain(expression, context);
  if (voidFunction) {
    // A void value may be handed on from a void function.
    if (!(t.isVoid() && t.pointers == 0)) msg::raiseMessage(92, file, line);
    return;
  }
  if (!t.known()) {
    // A constant is an arithmetic value: it cannot be returned as a
    // structure (a pointer to one may be given 0).
    if (t.constant && function.kind == ast::C_struct_or_union_specifier && function.pointers == 0) {
      msg::raiseMessage(94, file, line);
    }
    return;  // other values of no known type (function names): nothing to compare
  }
  ExprType f;
  f.kind = function.kind;
  f.structure = function.structure;
  f.pointers = function.pointers;
  // Any object pointer converts to and from a pointer to void.
  if ((isVoidPointer(t) && f.pointers > 0) || (isVoidPointer(f) && t.pointers > 0)) return;
  const bool functionStructure = function.kind == ast::C_struct_or_union_specifier;
  const bool valueStructure = t.kind == ast::C_struct_or_union_specifier;
  if (valueStructure) {
    if (!(functionStructure && structuresMatch(function.structure, t.structure) &&
          t.pointers == function.pointers)) {
      msg::raiseMessage(94, file, line);
    }
    return;
  }
  if (functionStructure) {
    if (!t.isVoid()) msg::raiseMessage(94, file, line);
    return;
  }
  TypeDescription value{t.kind, 0, t.pointers, 0};
  if (t.isVoid()) value.kind = function.kind;
  if (effectiveKind(value) != effectiveKind(function) || value.pointers != function.pointers) {
    msg::raiseMessage(92, file, line);
  }
}

// Case label constancy: calls and names of objects or functions do not
// reduce to an integer constant.
void checkCaseConstancy(ast::NodeId first) {
  for (ast::NodeId n = first; n; n = ast::right(n)) {
    int k = ast::kind(n);
    if (k == ast::C_funccall_statement) {
      msg::raiseMessage(95, fileOf(n), ast::line(n));
      continue;
    }
    if (k == ast::C_postfix_expression) {
      ast::NodeId operand = ast::getNode(n, 1);
      int o = ast::kind(operand);
      if (o == ast::C_identifier || o == ast::C_declarator || o == ast::C_func_declarator || o == ast::C_string) {
        msg::raiseMessage(95, fileOf(n), ast::line(n));
      } else if (o != ast::C_constant && o != ast::C_enumerator && operand) {
        checkCaseConstancy(operand);
      }
      continue;
    }
    if (k == ast::C_sizeof_operator) continue;
    if (isOperator(k)) {
      checkCaseConstancy(ast::getNode(n, 1));
      checkCaseConstancy(ast::getNode(n, 2));
      continue;
    }
    checkCaseConstancy(ast::down(n));
  }
}

// The case labels of a switch body: its blocks' statement lists, nested
// blocks included, other nested statements not.
void collectCases(ast::NodeId first, std::vector<ast::NodeId>& cases) {
  for (ast::NodeId n = first; n; n = ast::right(n)) {
    switch (ast::kind(n)) {
      case ast::C_case_statement:
        cases.push_back(n);
        break;
      case ast::C_statement:
      case ast::C_statement_list:
      case ast::C_block_begin_statement:
        collectCases(ast::down(n), cases);
        break;
      default:
        break;
    }
  }
}

void checkSwitch(ast::NodeId node) {
  std::vector<ast::NodeId> cases;
  for (ast::NodeId c = ast::right(ast::down(node)); c; c = ast::right(c)) {
    if (ast::kind(c) == ast::C_block_begin_statement) {
      collectCases(ast::down(c), cases);
    } else if (ast::kind(c) == ast::C_statement) {
      collectCases(ast::down(c), cases);  // a body without braces
    }
  }
  std::unordered_map<std::int32_t, ast::NodeId> seen;
  for (ast::NodeId c : cases) {
    ast::NodeId expression = ast::down(ast::down(c));
    checkCaseConstancy(expression);
    int value = 0;
    if (evaluateConstant(ast::down(c), value) != 0) continue;
    if (!seen.emplace(value, c).second) msg::raiseMessage(96, fileOf(c), ast::line(c));
  }
}

}  // namespace

void checkStatements(ast::NodeId first, int mode) {
  for (ast::NodeId n = first; n; n = ast::right(n)) {
    const int k = ast::kind(n);
    if (startsExpression(k)) {
      // The rest of the chain belongs to the expression (a comma
      // expression, the operand of a cast).
      Context context;
      context.mode = mode;
      analyseChain(n, context);
      return;
    }
    switch (k) {
      case ast::C_labeled_statement:
        functionState().labels.push_back(n);
        break;
      case ast::C_goto_statement:
        functionState().gotos.push_back(n);
        break;
      case ast::C_return_statement:
        checkReturn(n, mode);
        break;
      case ast::C_switch_statement:
        checkSwitch(n);
        checkStatements(ast::down(n), mode);
        break;
      case ast::C_declaration:
        checkDeclaration(n, kInFunction);
        break;
      case ast::C_array:
      case ast::C_dot:
      case ast::C_arrow:
      case ast::C_pointer:
      case ast::C_comment:
      case ast::C_directive:
        break;
      default:
        checkStatements(ast::down(n), mode);
        break;
    }
  }
}

}  // namespace checks::pass
