// The comma operator inside an operand: `x = (a++, b++, a + b)`,
// `g((f(), a))`, `while (i < (n--, n))`.
//
// A sequence is a C_postfix_expression whose primary is an expression
// followed by further elements (its siblings). Every element is evaluated in
// order and only the last one gives the value. An operation list (the
// elements of an expression statement, a condition, a loop part, a return
// value) already means exactly that for its own elements, so a sequence that
// is evaluated whenever its list is evaluated is carried by the list: its
// leading elements become operations of their own, in order, in front of the
// operation that holds the sequence, and the sequence itself stands for its
// last element. Moving them there is one of the orders C allows, since the
// operands of one operator are not ordered against each other.
//
// A sequence evaluated only under a condition (the second or third operand
// of `?:`, the right operand of `&&` or `||`) or outside an operation list
// (an initialiser) cannot move; there the operand itself is the sequence's
// operation list (one DFG_MANAGE_OPERATION per element, the last giving the
// value), read as a condition's list is read (gen_expressions.cpp). A
// sequence that cannot move and is subscripted, dereferenced or assigned to
// is refused with the message for a sequence of expressions.
#include "translator/comma_operands.h"

#include "cdfg/chain_builder.h"
#include "translator/gen_code.h"
#include "translator/gen_internal.h"

namespace translator {

namespace {

bool isExpressionKind(int k) {
  return (k >= C_add_operator && k <= C_sizeof_operator) ||
         (k >= C_assignment_mod_operator && k <= C_assignment_asign_operator) || k == C_postfix_expression ||
         k == C_funccall_statement || k == C_cast_expression || k == C_conditional_expression;
}

// The last sibling that belongs to the element starting at `e`: a cast takes
// its operand (the next element), a '*' or '&' without an operand slot the
// next sibling, as the expression walk takes them.
ast::NodeId elementLast(ast::NodeId e) {
  for (std::uint32_t steps = ast::nodeCount(); e != 0 && steps > 0; --steps) {
    int k = ast::kind(e);
    if (k == C_cast_expression && ast::right(e) != 0) {
      e = ast::right(e);
    } else if ((k == C_unary_mul_operator || k == C_unary_and_operator) && ast::getNode(e, 1) == 0 &&
               ast::right(e) != 0) {
      return ast::right(e);
    } else {
      return e;
    }
  }
  return e;
}

// Puts the leading elements of the sequences in one element of an operation
// list in front of it.
class Hoisting {
 public:
  Hoisting(TranslationContext& ctx, cdfg::ChainBuilder& list) : ctx_(ctx), list_(list) {}

  // The element from `first` to its last sibling.
  void element(ast::NodeId first) {
    ast::NodeId last = elementLast(first);
    for (ast::NodeId n = first; n != 0; n = ast::right(n)) {
      node(n);
      if (n == last) break;
    }
  }

 private:
  void operand(ast::NodeId n) {
    if (n != 0 && isExpressionKind(ast::kind(n))) element(n);
  }

  void node(ast::NodeId n) {
    // A damaged file could share or loop operands; the walk never visits
    // more nodes than the tree has.
    if (++visits_ > budget_) return;
    int k = ast::kind(n);
    switch (k) {
      case C_postfix_expression:
        if (isCommaSequence(n)) {
          if (ast::down(n) == 0) sequence(n);
          return;
        }
        operand(ast::getNode(n, 1));
        for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c))
          if (ast::kind(c) == C_array) operand(ast::down(c));
        return;
      case C_funccall_statement:
        for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c)) {
          if (ast::kind(c) == C_postfix_expression) {
            node(c);
          } else if (ast::kind(c) == C_argument_expression_list) {
            for (ast::NodeId a = ast::down(c); a != 0; a = ast::right(a))
              if (ast::kind(a) == C_assignment_expression) operand(ast::down(a));
          }
        }
        return;
      case C_conditional_expression:
        // Only the condition is always evaluated.
        for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c))
          if (ast::kind(c) == C_conditional_cond) operand(ast::down(c));
        return;
      case C_logical_and_operator:
      case C_logical_or_operator: operand(ast::getNode(n, 1)); return;
      case C_sizeof_operator:
      case C_cast_expression: return;  // sizeof evaluates nothing; a cast's operand is its sibling
      default:
        if (isExpressionKind(k)) {
          operand(ast::getNode(n, 1));
          operand(ast::getNode(n, 2));
        }
        return;
    }
  }

  // The leading elements become operations of their own (their own
  // sequences first), the sequence stands for its last element.
  void sequence(ast::NodeId postfix) {
    ast::NodeId e = ast::getNode(postfix, 1);
    for (std::uint32_t steps = ast::nodeCount(); e != 0 && steps > 0; --steps) {
      ast::NodeId last = elementLast(e);
      if (ast::right(last) == 0) break;
      element(e);
      ast::NodeId taken = e;
      cdfg::NodeId result = genOperatorElement(ctx_, e, &taken);
      cdfg::NodeId manage = createAt(ctx_, cdfg::DFG_MANAGE_OPERATION, e);
      ctx_.graph.set_node(manage, cdfg::DfgOpeman_OPE, result);
      list_.append(manage);
      e = ast::right(last);
    }
    if (e == 0) return;
    ctx_.commaValues[postfix] = e;
    element(e);
  }

  TranslationContext& ctx_;
  cdfg::ChainBuilder& list_;
  std::uint64_t visits_ = 0;
  std::uint64_t budget_ = std::uint64_t{ast::nodeCount()} + 16;
};

}  // namespace

bool isElementSequence(ast::NodeId first) {
  return first != 0 && isExpressionKind(ast::kind(first)) && ast::right(elementLast(first)) != 0;
}

bool isCommaSequence(ast::NodeId postfix) {
  return ast::kind(postfix) == C_postfix_expression && isElementSequence(ast::getNode(postfix, 1));
}

void hoistCommaOperands(TranslationContext& ctx, ast::NodeId element, cdfg::ChainBuilder& list) {
  Hoisting(ctx, list).element(element);
}

ast::NodeId commaValue(TranslationContext& ctx, ast::NodeId postfix) {
  if (ctx.commaValues.empty()) return 0;
  auto found = ctx.commaValues.find(postfix);
  return found != ctx.commaValues.end() ? found->second : 0;
}

ast::NodeId lastCommaOperand(ast::NodeId postfix) {
  ast::NodeId e = ast::getNode(postfix, 1);
  for (std::uint32_t steps = ast::nodeCount(); e != 0 && steps > 0; --steps) {
    ast::NodeId last = elementLast(e);
    if (ast::right(last) == 0) return e;
    e = ast::right(last);
  }
  return e;
}

}  // namespace translator
