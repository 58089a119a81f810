// Integer constant evaluation over expression trees: array dimensions, case
// labels and enumerator values. 32-bit two's-complement arithmetic; the
// callers decide what a non-constant expression means.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontend/parser/c11_words.h"
#include "frontend/parser/checks.h"

namespace checks {

namespace {

using u32 = std::uint32_t;

int toInt(u32 value) { return static_cast<int>(value); }  // modular since C++20

bool isHexDigit(char c, u32& digit) {
  if (c >= '0' && c <= '9') {
    digit = static_cast<u32>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    digit = static_cast<u32>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    digit = static_cast<u32>(c - 'A' + 10);
  } else {
    return false;
  }
  return true;
}

// The value of a constant's text: "0x"/"0X" hexadecimal (a hexadecimal
// floating constant its value cut toward zero), a leading '0'
// octal, anything else decimal with an optional sign. Reading stops at the
// first character that is not a digit, so suffixes and fraction parts are
// ignored; no digits give 0. Overlong numbers wrap modulo 2^32.
int constantValue(const char* text) {
  if (!text) return 0;
  u32 value = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::strpbrk(text, "pP") != nullptr) {
    // A hexadecimal floating constant: its exact value cut toward zero, as
    // the leading digits of a decimal one are.
    double real = std::strtod(text, nullptr);
    if (!(real > -2147483649.0)) return INT32_MIN;
    if (!(real < 2147483648.0)) return INT32_MAX;
    return static_cast<int>(real);
  }
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    u32 digit = 0;
    for (const char* p = text + 2; isHexDigit(*p, digit); ++p) value = value * 16u + digit;
    return toInt(value);
  }
  if (text[0] == '0') {
    for (const char* p = text; *p >= '0' && *p <= '7'; ++p) value = value * 8u + static_cast<u32>(*p - '0');
    return toInt(value);
  }
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<u32>(*p - '0');
  return toInt(negative ? 0u - value : value);
}

bool isBinary(int k) { return k >= ast::C_add_operator && k <= ast::C_logical_or_operator; }
bool isUnary(int k) { return k >= ast::C_unary_add_operator && k <= ast::C_unary_not_operator; }

bool applyBinary(int k, int l, int r, int& out) {
  const u32 ul = static_cast<u32>(l);
  const u32 ur = static_cast<u32>(r);
  switch (k) {
    // Wrapping arithmetic is done unsigned to stay clear of overflow.
    case ast::C_add_operator: out = toInt(ul + ur); return true;
    case ast::C_sub_operator: out = toInt(ul - ur); return true;
    case ast::C_mul_operator: out = toInt(ul * ur); return true;
    case ast::C_div_operator:
    case ast::C_mod_operator:
      if (r == 0) return false;
      // The most negative value divided by -1 would trap: its quotient
      // wraps to itself and the remainder is 0.
      if (l == INT32_MIN && r == -1) {
        out = k == ast::C_div_operator ? INT32_MIN : 0;
        return true;
      }
      out = k == ast::C_div_operator ? l / r : l % r;
      return true;
    case ast::C_lshift_operator: out = toInt(ul << (ur & 31u)); return true;
    case ast::C_rshift_operator: out = l >> (ur & 31u); return true;  // arithmetic
    case ast::C_lt_operator: out = l < r; return true;
    case ast::C_le_operator: out = l <= r; return true;
    case ast::C_gt_operator: out = l > r; return true;
    case ast::C_ge_operator: out = l >= r; return true;
    case ast::C_equ_operator: out = l == r; return true;
    case ast::C_ne_operator: out = l != r; return true;
    case ast::C_and_operator: out = toInt(ul & ur); return true;
    case ast::C_xor_operator: out = toInt(ul ^ ur); return true;
    case ast::C_or_operator: out = toInt(ul | ur); return true;
    case ast::C_logical_and_operator: out = (l != 0 && r != 0); return true;
    case ast::C_logical_or_operator: out = (l != 0 || r != 0); return true;
    default: return false;
  }
}

int applyUnary(int k, int v) {
  switch (k) {
    case ast::C_unary_sub_operator: return toInt(0u - static_cast<u32>(v));
    case ast::C_unary_comp_operator: return toInt(~static_cast<u32>(v));
    case ast::C_unary_not_operator: return v == 0;
    default: return v;  // unary plus
  }
}

// One pending step of the evaluation: a node to look at, or an operator
// waiting for the values of its operands on the value stack.
struct Step {
  ast::NodeId node;
  int apply;  // 0: evaluate node; otherwise the operator kind to apply
};

}  // namespace

namespace {

// The value of `sizeof(type)`, or false when the operand is an expression
// or a type whose size is not known here.
bool sizeofValue(ast::NodeId n, int& value) {
  ast::NodeId operand = ast::down(n);
  int k = ast::kind(operand);
  if (k != ast::C_abstract_declarator && k != ast::C_abstract_func_declarator) return false;
  long long size = 0;
  int alignment = 1;
  if (!typeLayout(operand, size, alignment)) return false;
  value = static_cast<int>(size);
  return true;
}

// Numbers the enumeration an enumerator belongs to: a static assertion
// needs the values before the pass after the file numbers them.
void numberEnumerationOf(ast::NodeId enumerator) {
  ast::NodeId first = enumerator;
  while (ast::left(first) != 0) first = ast::left(first);
  ast::NodeId list = ast::up(first);
  if (ast::kind(list) != ast::C_enumerator_list) return;
  ast::NodeId specifier = ast::up(list);
  if (ast::kind(specifier) == ast::C_enum_specifier) numberEnumerators(specifier);
}

int evaluate(ast::NodeId node, int& result, bool withSizes);

}  // namespace

int evaluateConstant(ast::NodeId node, int& result) { return evaluate(node, result, false); }
int evaluateConstantWithSizes(ast::NodeId node, int& result) { return evaluate(node, result, true); }

namespace {

// Evaluated with explicit stacks so that long operator chains do not
// deepen the call stack.
int evaluate(ast::NodeId node, int& result, bool withSizes) {
  if (!node) return -1;
  std::vector<Step> steps{{node, 0}};
  std::vector<int> values;
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    if (step.apply) {
      if (isUnary(step.apply)) {
        values.back() = applyUnary(step.apply, values.back());
      } else {
        int r = values.back();
        values.pop_back();
        int l = values.back();
        if (!applyBinary(step.apply, l, r, values.back())) return -1;
      }
      continue;
    }
    ast::NodeId n = step.node;
    if (!n) return -1;
    int k = ast::kind(n);
    if (k == ast::C_postfix_expression) {
      ast::NodeId operand = ast::getNode(n, 1);
      if (!operand) {
        values.push_back(0);
        continue;
      }
      // Names, strings and declared objects are not constant (below);
      // constants, enumerators and parenthesised expressions are.
      steps.push_back({operand, 0});
      continue;
    }
    switch (k) {
      case ast::C_constant:
        values.push_back(constantValue(ast::getText(n, 1)));
        continue;
      case ast::C_enumerator:
        if (withSizes && ast::valueKind(n, 3) != ast::kValueInteger) numberEnumerationOf(n);
        // Not numbered yet (that happens after the file is parsed): -1.
        values.push_back(ast::valueKind(n, 3) == ast::kValueInteger ? ast::getInteger(n, 3) : -1);
        continue;
      case ast::C_sizeof_operator:
        if (int size = 0; withSizes && sizeofValue(n, size)) {
          values.push_back(size);
          continue;
        }
        return -1;
      case ast::C_cast_expression:
      case ast::C_funccall_statement:
      case ast::C_inc2_operator:
      case ast::C_dec2_operator:
      case ast::C_inc_operator:
      case ast::C_dec_operator:
      case ast::C_unary_and_operator:
      case ast::C_unary_mul_operator:
      case ast::C_identifier:
      case ast::C_string:
      case ast::C_declarator:
      case ast::C_func_declarator:
        return -1;
      default:
        break;
    }
    if (k >= ast::C_assignment_mod_operator && k <= ast::C_assignment_asign_operator) return -1;
    if (isBinary(k)) {
      // Both operands are always evaluated: '0 && x' needs a constant x.
      steps.push_back({0, k});
      steps.push_back({ast::getNode(n, 2), 0});
      steps.push_back({ast::getNode(n, 1), 0});
    } else if (isUnary(k)) {
      steps.push_back({0, k});
      steps.push_back({ast::getNode(n, 1), 0});
    } else {
      // Any other node (case label, dimension, initializer, statement) is
      // worth its first child.
      steps.push_back({ast::down(n), 0});
    }
  }
  if (values.size() != 1) return -1;
  result = values.back();
  return 0;
}

}  // namespace

// Enumerators in order: a value expression that evaluates gives the value,
// any other enumerator the running counter; the counter goes on from the
// value given. The value goes to slot 3 of each enumerator.
void numberEnumerators(ast::NodeId specifier) {
  ast::NodeId list = ast::down(specifier);
  if (ast::kind(list) != ast::C_enumerator_list) return;
  int counter = 0;
  for (ast::NodeId e = ast::down(list); e; e = ast::right(e)) {
    if (ast::kind(e) != ast::C_enumerator) continue;
    int value = counter;
    int evaluated = 0;
    ast::NodeId expression = ast::getNode(e, 2);
    if (expression && evaluateConstant(expression, evaluated) == 0) value = evaluated;
    ast::setInteger(e, 3, value);
    counter = static_cast<int>(static_cast<unsigned>(value) + 1u);
  }
}

}  // namespace checks
