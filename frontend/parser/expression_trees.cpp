// Expression trees. Operands hang in slots 1 and 2 of operator nodes; an
// identifier that names a declared object is represented by the object's
// declaration node itself.
#include "frontend/parser/expression_trees.h"

#include <cstdio>
#include <string>

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/function_definitions.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace trees {
namespace {

// "The member '%s' of a function's result has not been supported."
constexpr int kMemberOfCallResult = 125;

ast::NodeId operatorNode(int kind) {
  ast::NodeId node = src::createNodeHere(kind);
  directives::targets().operatorNode = node;
  return node;
}

}  // namespace

namespace {

// `__func__` (C99) and its older spellings `__FUNCTION__` and
// `__PRETTY_FUNCTION__`: in a function body the function's name.
bool namesTheFunction(const std::string& name) {
  return name == "__func__" || name == "__FUNCTION__" || name == "__PRETTY_FUNCTION__";
}

}  // namespace

ast::NodeId identifierReference(names::SymbolEntry* token) {
  if (token == nullptr) return src::createNodeHere(ast::C_identifier);
  names::SymbolEntry* entry = names::symbolInNamespace(token, names::kOrdinaryNamespace);
  if (entry == nullptr) entry = token;
  ast::NodeId declaration = entry->declarationNode();
  const char* function = trees::definedFunctionName();
  if (declaration == 0 && function != nullptr && namesTheFunction(entry->name)) {
    // The string literal of the name.
    return stringPiece(function);
  }
  if (declaration != 0) {
    if (ast::kind(declaration) != ast::C_func_declarator) return declaration;
  } else if (names::SymbolEntry* valued = names::findValuedSymbol(entry->name.c_str(), names::kOrdinaryNamespace)) {
    return valued->declarationNode();
  }
  ast::NodeId node = src::createNodeHere(ast::C_identifier);
  ast::setText(node, 1, entry->name.c_str());
  ast::setUserPointer(node, entry);
  if (entry->kind() == names::kFunction) ast::setInteger(node, 2, ast::C_func_declarator);
  return node;
}

ast::NodeId constant(const char* text) {
  ast::NodeId node = src::createNodeHere(ast::C_constant);
  if (text != nullptr) ast::setText(node, 1, text);
  return node;
}

ast::NodeId stringPiece(const char* text) {
  ast::NodeId node = src::createNodeHere(ast::C_string);
  if (text != nullptr) ast::setText(node, 1, text);
  return node;
}

namespace {

// A hexadecimal escape, or an octal one of fewer than three digits, at the
// very end of a text: a character written after it in the same literal
// would continue it.
struct OpenEscape {
  bool open = false;
  bool hex = false;
  std::size_t start = 0;  // the backslash
  unsigned value = 0;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

constexpr int kOctalEscapeDigits = 3;

OpenEscape trailingEscape(const std::string& text, std::size_t from) {
  const std::size_t n = text.size();
  for (std::size_t i = from; i < n;) {
    if (text[i] != '\\' || i + 1 >= n) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    unsigned value = 0;
    if (text[j] == 'x') {
      for (++j; j < n && hexDigit(text[j]) >= 0; ++j) value = value * 16u + static_cast<unsigned>(hexDigit(text[j]));
      if (j == n && j > i + 2) return {true, true, i, value};
    } else if (isOctalDigit(text[j])) {
      int digits = 0;
      for (; j < n && digits < kOctalEscapeDigits && isOctalDigit(text[j]); ++j, ++digits) {
        value = value * 8u + static_cast<unsigned>(text[j] - '0');
      }
      if (j == n && digits < kOctalEscapeDigits) return {true, false, i, value};
    } else {
      ++j;
    }
    i = j;
  }
  return {};
}

}  // namespace

// Adjacent literals are one string, but each keeps its own characters: an
// escape at the end of one piece is not continued by the next piece
// ("\x4" "1" is the two characters 4 and '1'). Where the next piece would
// continue it, the escape is written out as three octal digits, which no
// following character continues.
ast::NodeId joinStrings(ast::NodeId first) {
  std::string joined;
  bool anyText = false;
  OpenEscape open;
  ast::NodeId at = first;
  while (at != 0) {
    ast::NodeId next = ast::right(at);
    if (const char* text = ast::getText(at, 1)) {
      if (open.open && (open.hex ? hexDigit(text[0]) >= 0 : isOctalDigit(text[0]))) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", open.value & 0xFFu);
        joined.replace(open.start, std::string::npos, octal);
      }
      std::size_t pieceStart = joined.size();
      joined += text;
      anyText = true;
      open = trailingEscape(joined, pieceStart);
    }
    ast::deleteNode(at);
    at = next;
  }
  ast::NodeId node = src::createNodeHere(ast::C_string);
  if (anyText) ast::setText(node, 1, joined.c_str());
  return node;
}

ast::NodeId postfix(ast::NodeId primary) {
  ast::NodeId node = src::createNodeHere(ast::C_postfix_expression);
  if (primary != 0) ast::setNode(node, 1, primary);
  return node;
}

ast::NodeId subscript(ast::NodeId left, ast::NodeId index) {
  ast::NodeId array = src::createNodeHere(ast::C_array);
  makeFirstChild(array, index);
  addChild(left, array);
  return left;
}

ast::NodeId memberAccess(ast::NodeId left, names::SymbolEntry* member, int kind) {
  // A member of an anonymous member is reached through it: `n.e` is
  // `n.__anon1.e`, one access for each anonymous member on the way.
  for (;;) {
    ast::NodeId resolved = checks::resolveMember(left, member);
    if (resolved == 0) {
      // A member of a call's result ('mk(3).b', 'next()->key') has no place
      // in the tree: the access would be lost and the whole result used
      // instead.
      raiseAtLine(kMemberOfCallResult, member ? member->line : scan::currentLine(),
                  member ? member->name.c_str() : "");
      return left;
    }
    ast::NodeId node = src::createNodeHere(kind);
    ast::setNode(node, 1, resolved);
    ast::setNode(node, 2, left);
    addChild(left, node);
    const char* name = ast::getText(resolved, 3);
    if (!checks::isAnonymousMember(resolved) || member == nullptr || (name && member->name == name)) return left;
    kind = ast::C_dot;
  }
}

void callStart() {
  ast::NodeId node = src::createNodeHere(ast::C_funccall_statement);
  parser::pushPending(node);
  directives::targets().call = node;
}

ast::NodeId call(ast::NodeId callee, ast::NodeId firstArgument) {
  ast::NodeId node = parser::popPending();
  if (firstArgument == 0) {
    makeFirstChild(node, callee);
    checks::checkCall(node, callee, 0);
    return node;
  }
  ast::NodeId list = src::createNodeHere(ast::C_argument_expression_list);
  makeFirstChild(node, callee);
  makeFirstChild(list, firstArgument);
  if (callee != 0 && list != 0) {
    ast::appendRight(callee, list);
  } else {
    addChild(node, list);
  }
  checks::checkCall(node, callee, list);
  return node;
}

ast::NodeId argument(ast::NodeId expression) {
  ast::NodeId node = src::createNodeHere(ast::C_assignment_expression);
  makeFirstChild(node, expression);
  return node;
}

ast::NodeId postfixIncrement(ast::NodeId operand, int kind) {
  checks::checkIncrementOperand(operand, kind == ast::C_inc2_operator ? ast::C_inc_operator : ast::C_dec_operator);
  ast::NodeId node = operatorNode(kind);
  if (operand != 0) ast::setNode(node, 1, operand);
  return node;
}

void prefixStart(int kind) { parser::pushPending(operatorNode(kind)); }

ast::NodeId prefixIncrement(ast::NodeId operand, int kind) {
  checks::checkIncrementOperand(operand, kind);
  ast::NodeId node = parser::popPending();
  if (operand != 0) ast::setNode(node, 1, operand);
  return node;
}

ast::NodeId unaryOperator(int kind) {
  if (kind == ast::C_unary_and_operator || kind == ast::C_unary_mul_operator) return src::createNodeHere(kind);
  return operatorNode(kind);
}

ast::NodeId unary(ast::NodeId operatorNodeId, ast::NodeId operand) {
  if (ast::kind(operatorNodeId) == ast::C_unary_sub_operator && operand != 0 &&
      ast::valueKind(operand, 1) == ast::kValueNode) {
    ast::NodeId value = ast::getNode(operand, 1);
    const char* text = ast::getText(value, 1);
    if (ast::kind(value) == ast::C_constant && text != nullptr && text[0] != '0' && text[0] != '-') {
      // A minus in front of a decimal constant becomes part of its text.
      std::string negative = std::string("-") + text;
      ast::setText(value, 1, negative.c_str());
      ast::deleteNode(operatorNodeId);
      return operand;
    }
  }
  if (operand != 0) ast::setNode(operatorNodeId, 1, operand);
  return operatorNodeId;
}

ast::NodeId sizeofExpression(ast::NodeId operand) {
  ast::NodeId node = src::createNodeHere(ast::C_sizeof_operator);
  ast::setDown(node, operand);
  return node;
}

ast::NodeId sizeofType(ast::NodeId typeName) {
  checks::checkSizeofType(typeName);
  ast::NodeId node = src::createNodeHere(ast::C_sizeof_operator);
  ast::setDown(node, typeName);
  return node;
}

ast::NodeId variableArgument(ast::NodeId list, ast::NodeId typeName) {
  constexpr int kVariableArgument = 133;  // "va_arg (a variable argument list) has not been supported."
  raiseAtLine(kVariableArgument, ast::line(list) > 0 ? ast::line(list) : scan::currentLine(), nullptr);
  (void)typeName;
  return postfix(constant("0"));
}

ast::NodeId cast(ast::NodeId typeName, ast::NodeId operand) {
  ast::NodeId node = src::createNodeHere(ast::C_cast_expression);
  makeFirstChild(node, typeName);
  if (node != 0 && operand != 0) ast::appendRight(node, operand);
  return node;
}

void binaryStart(int kind) { parser::pushPending(operatorNode(kind)); }

ast::NodeId binary(ast::NodeId left, ast::NodeId right) {
  ast::NodeId node = parser::popPending();
  if (left != 0) ast::setNode(node, 1, left);
  if (right != 0) ast::setNode(node, 2, right);
  return node;
}

ast::NodeId conditional(ast::NodeId condition, ast::NodeId thenValue, ast::NodeId elseValue) {
  ast::NodeId node = src::createNodeHere(ast::C_conditional_expression);
  ast::NodeId cond = src::createNodeHere(ast::C_conditional_cond);
  ast::NodeId selection = src::createNodeHere(ast::C_conditional_selection);
  ast::NodeId otherwise = src::createNodeHere(ast::C_conditional_else);
  makeFirstChild(node, cond);
  addChild(node, selection);
  addChild(node, otherwise);
  makeFirstChild(cond, condition);
  makeFirstChild(selection, thenValue);
  makeFirstChild(otherwise, elseValue);
  return node;
}

ast::NodeId assignmentOperator(int kind) {
  if (kind == ast::C_assignment_asign_operator) return src::createNodeHere(kind);
  return operatorNode(kind);
}

ast::NodeId assignment(ast::NodeId operatorNodeId, ast::NodeId left, ast::NodeId right) {
  if (left != 0) ast::setNode(operatorNodeId, 1, left);
  if (right != 0) ast::setNode(operatorNodeId, 2, right);
  return operatorNodeId;
}

ast::NodeId castAssignment(ast::NodeId typeName, ast::NodeId operand, ast::NodeId operatorNodeId, ast::NodeId right) {
  ast::NodeId castNode = cast(typeName, operand);
  return assignment(operatorNodeId, castNode, right);
}

}  // namespace trees
