// Expressions and operators into data-flow nodes: operations, assignment
// edges, the conditional operator, indirection and address counts, sizeof,
// casts and the type names they carry.  Postfix expressions and primaries are
// in gen_postfix.cpp, calls in gen_calls.cpp.
//
// Recursion follows the nesting of the expression only (an operand is
// translated by a nested call); sibling chains are walked in loops.  The
// per-operator work lives in separate functions kept out of line so that the
// frames on the recursion path stay small.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/messages.h"
#include "translator/comma_operands.h"
#include "translator/gen_code.h"
#include "translator/gen_internal.h"

namespace translator {

// gen_calls.cpp
cdfg::NodeId genFunctionCall(TranslationContext& ctx, ast::NodeId call, int derefCount);

namespace {

// The DfgOpe_TYPE of an operator kind that makes a DFG_OPERATION, 0 for
// every other kind.
int calcType(int kind) {
  switch (kind) {
    case C_add_operator: return 14;
    case C_sub_operator: return 15;
    case C_mul_operator: return 11;
    case C_div_operator: return 12;
    case C_mod_operator: return 13;
    case C_lshift_operator: return 17;
    case C_rshift_operator: return 16;
    case C_lt_operator: return 18;
    case C_le_operator: return 19;
    case C_gt_operator: return 20;
    case C_ge_operator: return 21;
    case C_equ_operator: return 22;
    case C_ne_operator: return 23;
    case C_and_operator: return 26;
    case C_xor_operator: return 28;
    case C_or_operator: return 27;
    case C_logical_and_operator: return 24;
    case C_logical_or_operator: return 25;
    case C_inc2_operator: return 61;
    case C_dec2_operator: return 63;
    case C_inc_operator: return 60;
    case C_dec_operator: return 62;
    case C_unary_add_operator: return 1;
    case C_unary_sub_operator: return 2;
    case C_unary_comp_operator: return 4;
    case C_unary_not_operator: return 3;
    case C_assignment_mod_operator: return 52;
    case C_assignment_mul_operator: return 50;
    case C_assignment_add_operator: return 53;
    case C_assignment_sub_operator: return 54;
    case C_assignment_div_operator: return 51;
    case C_assignment_rshift_operator: return 55;
    case C_assignment_lshift_operator: return 56;
    case C_assignment_and_operator: return 57;
    case C_assignment_or_operator: return 58;
    case C_assignment_xor_operator: return 59;
    default: return 0;
  }
}

constexpr int kCalcLogCond = 30;

bool isCompoundAssignment(int kind) { return kind >= C_assignment_mod_operator && kind <= C_assignment_xor_operator; }
bool isIncDec(int kind) { return kind >= C_inc2_operator && kind <= C_dec_operator; }

bool isEdge(const cdfg::Graph& g, cdfg::NodeId n) { return g.kind(n) == cdfg::DFG_EDGE_BLOCKING; }

cdfg::NodeId directivesOf(TranslationContext& ctx, ast::NodeId list) {
  return list != 0 && ctx.genDirectiveList ? ctx.genDirectiveList(ctx, list) : 0;
}

// Two-operand operators, the unary plus, minus, complement and not, ++ and
// -- (with `alwaysPrev`: the operands' PrevId is set whatever they are).
[[gnu::noinline]] cdfg::NodeId genOperation(TranslationContext& ctx, ast::NodeId n, int type, bool alwaysPrev) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId op = createAt(ctx, cdfg::DFG_OPERATION, n);
  if (op == 0) return 0;
  g.set_int(op, cdfg::DfgOpe_TYPE, type);
  g.set_chain_head(op, cdfg::DfgOpe_DIRECTIVE, directivesOf(ctx, ast::getNode(n, 3)));
  cdfg::NodeId left = genOperator(ctx, ast::getNode(n, 1), 0, 0, 0);
  g.set_node(op, cdfg::DfgOpe_LEFT, left);
  if (left != 0 && (alwaysPrev || !isEdge(g, left))) g.set_prev_id(left, op);
  cdfg::NodeId right = genOperator(ctx, ast::getNode(n, 2), 0, 0, 0);
  g.set_node(op, cdfg::DfgOpe_RIGHT, right);
  if (right != 0 && (alwaysPrev || !isEdge(g, right))) g.set_prev_id(right, op);
  return op;
}

// Compound assignments: the target is read (no left-hand flag).  Both
// operands hang from the operation, except an assignment edge (x += y = 1),
// whose PrevId stays its own target.
[[gnu::noinline]] cdfg::NodeId genCompoundAssignment(TranslationContext& ctx, ast::NodeId n, int type) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId op = createAt(ctx, cdfg::DFG_OPERATION, n);
  if (op == 0) return 0;
  cdfg::NodeId left = genOperator(ctx, ast::getNode(n, 1), 0, 0, 0);
  setExpression(ctx, op, cdfg::DfgOpe_LEFT, left);
  g.set_int(op, cdfg::DfgOpe_TYPE, type);
  g.set_chain_head(op, cdfg::DfgOpe_DIRECTIVE, directivesOf(ctx, ast::getNode(n, 3)));
  cdfg::NodeId right = genOperator(ctx, ast::getNode(n, 2), 0, 0, 0);
  setExpression(ctx, op, cdfg::DfgOpe_RIGHT, right);
  return op;
}

// Simple assignment: target port, edge, source.
[[gnu::noinline]] cdfg::NodeId genAssignment(TranslationContext& ctx, ast::NodeId n) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId edge = createAt(ctx, cdfg::DFG_EDGE_BLOCKING, n);
  if (edge == 0) return 0;
  cdfg::NodeId target = genOperator(ctx, ast::getNode(n, 1), 1, 0, 0);
  if (target != 0) {
    cdfg::NodeId last = g.chain_last(target);
    if (last != 0 && last != edge) g.link(last, edge);
  }
  ast::NodeId sourceNode = ast::getNode(n, 2);
  cdfg::NodeId source = genOperator(ctx, sourceNode, 0, 0, 0);
  if (source != 0 && source != edge) {
    g.set_next_id(edge, source);
    if (!isEdge(g, source)) g.set_prev_id(source, edge);
  }
  return edge;
}

[[gnu::noinline]] cdfg::NodeId genConditional(TranslationContext& ctx, ast::NodeId n) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId op = createAt(ctx, cdfg::DFG_OPERATION, n);
  if (op == 0) return 0;
  g.set_int(op, cdfg::DfgOpe_TYPE, kCalcLogCond);
  for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c)) {
    cdfg::AttrId attr = 0;
    switch (ast::kind(c)) {
      case C_conditional_cond: attr = cdfg::DfgOpe_COND; break;
      case C_conditional_selection: attr = cdfg::DfgOpe_LEFT; break;
      case C_conditional_else: attr = cdfg::DfgOpe_RIGHT; break;
      default: continue;
    }
    // `c ? a = 1, b = 2 : 0`: the second operand is a sequence without
    // parentheses, an operation list as a parenthesised one is.
    ast::NodeId operand = ast::down(c);
    cdfg::NodeId r = isElementSequence(operand) ? genOperationList(ctx, operand) : genOperator(ctx, operand, 0, 0, 0);
    g.set_node(op, attr, r);
    if (r != 0 && !isEdge(g, r)) g.set_prev_id(r, op);
  }
  return op;
}

[[gnu::noinline]] cdfg::NodeId genSizeof(TranslationContext& ctx, ast::NodeId n) {
  cdfg::NodeId so = createAt(ctx, cdfg::DFG_SIZEOF, n);
  if (so == 0) return 0;
  setExpression(ctx, so, cdfg::DfgSizeof_OPE, genOperator(ctx, ast::down(n), 0, 0, 0));
  return so;
}

// A type name: DFG_SPEC from the type record, pointer count, type references
// and dimensions.
[[gnu::noinline]] cdfg::NodeId genTypeName(TranslationContext& ctx, ast::NodeId n) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId typeNode = createAt(ctx, cdfg::DFG_SPEC, n);
  if (typeNode == 0) return 0;
  TypeRecord r;
  fillTypeRecord(ctx, ast::getNode(n, 1), r);
  g.set_int(typeNode, cdfg::DfgSpec_QUALITI, r.qualifier);
  g.set_int(typeNode, cdfg::DfgSpec_CLASS, r.storageClass);
  g.set_int(typeNode, cdfg::DfgSpec_SIGNED, r.signedness);
  g.set_int(typeNode, cdfg::DfgSpec_VALTYPE, r.valueType);
  int pointers = ast::getInteger(n, 2);
  g.set_int(typeNode, cdfg::DfgSpec_POINTERCNT, pointers > 0 ? pointers : 0);
  setTypeReferences(ctx, typeNode, r, cdfg::DfgSpec_TYPEDEFLINK, cdfg::DfgSpec_STRUCTNODE, cdfg::DfgSpec_STRUCTNODE, true);
  DimensionChain dims = genDimensions(ctx, ast::getNode(n, 3));
  if (dims.count > 0) {
    g.set_int(typeNode, cdfg::DfgSpec_DIMCNT, dims.count);
    g.set_chain_head(typeNode, cdfg::DfgSpec_DIMNODE, dims.head);
  }
  return typeNode;
}

// A cast: the type's DFG_SPEC followed by the operand, which is the cast's
// next sibling.
[[gnu::noinline]] cdfg::NodeId genCast(TranslationContext& ctx, ast::NodeId n, int leftHand, int derefCount,
                                       int addressCount, ast::NodeId* elementEnd) {
  cdfg::Graph& g = ctx.graph;
  const bool counted = derefCount != 0 || addressCount != 0;
  // Under '*' the operand is read: what it points to is the place.
  if (counted) leftHand = 0;
  cdfg::NodeId typeNode = genOperator(ctx, ast::down(n), leftHand, 0, 0);
  // As one element of a sequence the operand is the next sibling alone.
  cdfg::NodeId operand = elementEnd != nullptr ? genOperatorElement(ctx, ast::right(n), elementEnd)
                                               : genOperator(ctx, ast::right(n), leftHand, 0, 0);
  if (typeNode != 0 && operand != 0 && typeNode != operand) {
    g.set_next_id(typeNode, operand);
    if (!isEdge(g, operand)) g.set_prev_id(operand, typeNode);
  }
  if (counted) {
    if (typeNode != 0) return placeThroughCast(ctx, typeNode, 0, n, derefCount, addressCount);
    msg::raiseMessage(kIndirectionThroughExpression, ast::file(n) ? ast::file(n) : "", ast::line(n));
  }
  return typeNode != 0 ? typeNode : operand;
}

// '*' and '&': no node of their own; the operand carries the counts.  The
// second member tells whether the operand was the next sibling (which then
// also consumed the rest of the walk).
struct Indirection {
  cdfg::NodeId result;
  bool usedSibling;
};

[[gnu::noinline]] Indirection genIndirection(TranslationContext& ctx, ast::NodeId n, int leftHand, int derefCount,
                                             int addressCount) {
  if (ast::kind(n) == C_unary_mul_operator)
    ++derefCount;
  else
    ++addressCount;
  ast::NodeId operand = ast::getNode(n, 1);
  bool usedSibling = operand == 0;
  if (usedSibling) operand = ast::right(n);
  cdfg::NodeId r = genOperator(ctx, operand, leftHand, derefCount, addressCount);
  cdfg::Graph& g = ctx.graph;
  if (r != 0 && g.kind(r) == cdfg::DFG_OPERATION) {
    if (derefCount > 0 && derefCount > g.get_int(r, cdfg::DfgOpe_POINNUM)) g.set_int(r, cdfg::DfgOpe_POINNUM, derefCount);
    if (addressCount > 0 && addressCount > g.get_int(r, cdfg::DfgOpe_ADDRNUM))
      g.set_int(r, cdfg::DfgOpe_ADDRNUM, addressCount);
  }
  return {r, usedSibling};
}

}  // namespace

namespace {

// Marks an expression node as being translated for the guard's lifetime.
// Not entered when the node is already being translated (it would be its own
// operand) or the budget is spent: the file is damaged.
class ExpressionGuard {
 public:
  ExpressionGuard(TranslationContext& ctx, ast::NodeId n) : ctx_(ctx), n_(n) {
    std::vector<std::uint8_t>& marks = ctx.expressionInProgress;
    if (marks.size() <= n) marks.resize(std::max<std::size_t>(std::size_t{ast::nodeCount()} + 1, std::size_t{n} + 1));
    const std::uint64_t budget = 64 * std::uint64_t{ast::nodeCount()} + 4096;
    if (marks[n] != 0 || ctx.damaged || ++ctx.expressionsTranslated >= budget) {
      ctx.damaged = true;
      return;
    }
    marks[n] = 1;
    entered_ = true;
  }
  ~ExpressionGuard() {
    if (entered_) ctx_.expressionInProgress[n_] = 0;
  }
  ExpressionGuard(const ExpressionGuard&) = delete;
  ExpressionGuard& operator=(const ExpressionGuard&) = delete;
  bool entered() const { return entered_; }

 private:
  TranslationContext& ctx_;
  ast::NodeId n_;
  bool entered_ = false;
};

// The walk of genOperator.  With `elementEnd` the walk stops after the first
// node (one element of a sequence) and stores there the last sibling that
// belonged to it.
cdfg::NodeId walkExpression(TranslationContext& ctx, ast::NodeId expression, int leftHand, int derefCount,
                            int addressCount, ast::NodeId* elementEnd) {
  cdfg::NodeId result = 0;
  ast::NodeId n = expression;
  if (elementEnd != nullptr) *elementEnd = expression;
  while (n != 0) {
    ExpressionGuard guard(ctx, n);
    if (!guard.entered()) break;
    int k = ast::kind(n);
    bool goOn = false;  // whether the walk goes on with the next sibling
    if (int type = calcType(k); type != 0) {
      if (isCompoundAssignment(k))
        result = genCompoundAssignment(ctx, n, type);
      else
        result = genOperation(ctx, n, type, isIncDec(k));
    } else {
      switch (k) {
        case C_assignment_asign_operator: result = genAssignment(ctx, n); break;
        case C_conditional_expression:
          result = genConditional(ctx, n);
          goOn = true;
          break;
        case C_unary_mul_operator:
        case C_unary_and_operator: {
          Indirection ind = genIndirection(ctx, n, leftHand, derefCount, addressCount);
          result = ind.result;
          goOn = !ind.usedSibling;
          if (elementEnd != nullptr && ind.usedSibling) *elementEnd = ast::right(n);
          break;
        }
        case C_sizeof_operator: result = genSizeof(ctx, n); break;
        case C_cast_expression:
          result = genCast(ctx, n, leftHand, derefCount, addressCount, elementEnd);
          break;
        case C_abstract_declarator:
          result = genTypeName(ctx, n);
          goOn = true;
          break;
        case C_funccall_statement:
          result = genFunctionCall(ctx, n, derefCount);
          goOn = true;
          break;
        case C_postfix_expression:
          if (ast::NodeId value = commaValue(ctx, n); value != 0) {
            // A sequence whose leading elements stand in front of the
            // operation list: its value is its last element.
            result = walkExpression(ctx, value, leftHand, derefCount, addressCount, nullptr);
          } else if (isCommaSequence(n)) {
            // Evaluated only under a condition or in an initialiser: the
            // operand is an operation list of its own, as a condition's is.
            // A sequence that is subscripted, dereferenced or assigned to
            // has no such form.
            if (ast::down(n) == 0 && leftHand == 0 && derefCount == 0 && addressCount == 0) {
              result = genOperationList(ctx, ast::getNode(n, 1));
            } else {
              raiseAtAst(kCommaOperatorInOperand, n);
              result = walkExpression(ctx, lastCommaOperand(n), leftHand, derefCount, addressCount, nullptr);
            }
          } else {
            result = genPostfixExp(ctx, n, leftHand, derefCount, addressCount);
          }
          goOn = true;
          break;
        default:
          printDebug("Error10002:genOperator NODE NG:%s\n", ast::kindName(n));
          goOn = true;
          break;
      }
    }
    if (!goOn || elementEnd != nullptr) break;
    n = ast::right(n);
  }
  // A call read through a precedence edge stands for itself.
  cdfg::Graph& g = ctx.graph;
  if (result != 0 && g.kind(result) == cdfg::DFG_EDGE_PRESEDENCE) {
    cdfg::NodeId next = g.next_id(result);
    if (next != 0 && g.kind(next) == cdfg::DFG_FUNC_CALL) result = next;
  }
  return result;
}

}  // namespace

cdfg::NodeId genOperator(TranslationContext& ctx, ast::NodeId expression, int leftHand, int derefCount,
                         int addressCount) {
  return walkExpression(ctx, expression, leftHand, derefCount, addressCount, nullptr);
}

cdfg::NodeId genOperatorElement(TranslationContext& ctx, ast::NodeId element, ast::NodeId* last) {
  ast::NodeId end = element;
  cdfg::NodeId result = walkExpression(ctx, element, 0, 0, 0, &end);
  if (last != nullptr) *last = end;
  return result;
}

}  // namespace translator
