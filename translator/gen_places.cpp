// Places reached through something other than a variable: subscripts,
// indirections and member accesses applied to a cast, to a pointer
// computed by an operation, and indirections of a variable that C applies
// before its subscripts. Each is given the graph of what C defines it as,
// with the vocabulary the graph has:
//
//   (q + 4)[3], "ab"[i],      E[i] is *(E + i): the addition E + i with
//   ((T *)p)[i]               DfgOpe_POINNUM 1, the graph *(E + i) has
//   *(T *)p                   ((T *)p)[0]: (T *)p + 0 with DfgOpe_POINNUM 1
//   &E[i]                     &*(E + i): DfgOpe_POINNUM 1 and DfgOpe_ADDRNUM 1
//   (*B)[1][2]                B[0][1][2]: a '*' before subscripts is [0]
//   (t + 1)->r, (t - i)->r    t[1].r, t[-i].r: a member path hangs from a
//                             port only
//   ((struct S *)p)->m        p->m, the member being S's: its declaration
//                             says which structure p is read as
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "translator/gen_code.h"
#include "translator/gen_declarations.h"
#include "translator/gen_internal.h"

namespace translator {

cdfg::NodeId genSubscript(TranslationContext& ctx, ast::NodeId array);

namespace {

constexpr int kCalcPlus = 14;   // CALC_Add
constexpr int kCalcMinus = 2;   // CALC_Minus (unary)
constexpr std::int32_t kStructureValue = 10;

// The subscripts among `first` and its right siblings, in order.
std::vector<ast::NodeId> subscriptsFrom(ast::NodeId first) {
  std::vector<ast::NodeId> arrays;
  for (ast::NodeId c = first; c != 0; c = ast::right(c))
    if (ast::kind(c) == C_array) arrays.push_back(c);
  return arrays;
}

// The subscripts of a postfix expression, in order.
std::vector<ast::NodeId> subscriptsOf(ast::NodeId postfix) { return subscriptsFrom(postfix != 0 ? ast::down(postfix) : 0); }

// The constant 0 read as an operand, as a written one is made: the
// precedence edge leading to it (0 when memory runs out).
cdfg::NodeId zeroOperand(TranslationContext& ctx, ast::NodeId at) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId zero = createAt(ctx, cdfg::DFG_INPUT_CONST, at);
  cdfg::NodeId edge = createAt(ctx, cdfg::DFG_EDGE_PRESEDENCE, at);
  if (zero == 0 || edge == 0) return 0;
  g.set_string(zero, cdfg::DfgInputCnst_STRVALUE, "0");
  g.set_int(zero, cdfg::DfgInputCnst_INTVALUE, 0);
  g.link(edge, zero);
  return edge;
}

// The DFG_DIMENSION of a subscript [0].
cdfg::NodeId zeroSubscript(TranslationContext& ctx, ast::NodeId at) {
  cdfg::NodeId dim = createAt(ctx, cdfg::DFG_DIMENSION, at);
  if (dim != 0) setExpression(ctx, dim, cdfg::DfgDim_NODE, zeroOperand(ctx, at));
  return dim;
}

// An operation as the two- and one-operand operators make it.
cdfg::NodeId makeOperation(TranslationContext& ctx, ast::NodeId at, int type, cdfg::NodeId left, cdfg::NodeId right) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId op = createAt(ctx, cdfg::DFG_OPERATION, at);
  if (op == 0) return 0;
  g.set_int(op, cdfg::DfgOpe_TYPE, type);
  g.set_chain_head(op, cdfg::DfgOpe_DIRECTIVE, 0);
  g.set_node(op, cdfg::DfgOpe_LEFT, left);
  if (left != 0 && g.kind(left) != cdfg::DFG_EDGE_BLOCKING) g.set_prev_id(left, op);
  g.set_node(op, cdfg::DfgOpe_RIGHT, right);
  if (right != 0 && g.kind(right) != cdfg::DFG_EDGE_BLOCKING) g.set_prev_id(right, op);
  return op;
}

// Appends dimensions to the subscripts a variable port already has.
void appendSubscripts(cdfg::Graph& g, cdfg::NodeId port, const std::vector<cdfg::NodeId>& dims) {
  cdfg::NodeId head = g.get_node(port, cdfg::DfgPort_DIMNODE);
  cdfg::NodeId tail = head != 0 ? g.chain_last(head) : 0;
  int count = head != 0 ? g.get_int(port, cdfg::DfgPort_DIMCNT) : 0;
  for (cdfg::NodeId dim : dims) {
    if (dim == 0) continue;
    if (tail != 0) {
      g.link(tail, dim);
    } else {
      head = dim;
    }
    tail = dim;
    ++count;
  }
  if (count == 0) return;
  g.set_int(port, cdfg::DfgPort_DIMCNT, count);
  g.set_chain_head(port, cdfg::DfgPort_DIMNODE, head);
}

void raiseAtNode(const cdfg::Graph& g, int number, cdfg::NodeId node) {
  std::string file(g.file_name(node).value_or(""));
  msg::raiseMessage(number, file.c_str(), g.line(node));
}

// Whether a variable's declared type is a pointer or an array.
bool pointerLike(TranslationContext& ctx, ast::NodeId declarator) {
  if (ast::kind(declarator) != C_declarator) return false;
  if (ast::getInteger(declarator, 2) > 0 || ast::getNode(declarator, 4) != 0) return true;
  TypeRecord r;
  fillTypeRecord(ctx, ast::getNode(declarator, 1), r);
  return r.pointerCount > 0;
}

// The tag of the structure a type record names, or nullptr.
const char* structureTag(const TypeRecord& r) {
  if (ast::kind(r.typeNode) != C_struct_or_union_specifier) return nullptr;
  const char* tag = ast::getText(ast::down(r.typeNode), 1);
  return tag != nullptr && *tag != '\0' ? tag : nullptr;
}

// The declarator of a postfix expression that is a variable alone
// (no subscripts, members or counts), or 0.
ast::NodeId plainVariable(ast::NodeId postfix) {
  if (ast::kind(postfix) != C_postfix_expression || ast::down(postfix) != 0) return 0;
  ast::NodeId primary = ast::getNode(postfix, 1);
  return ast::kind(primary) == C_declarator ? primary : 0;
}

}  // namespace

cdfg::NodeId placeThroughCast(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId postfix, ast::NodeId at,
                              int derefCount, int addressCount) {
  cdfg::Graph& g = ctx.graph;
  if (value == 0) return 0;
  if (postfix != 0 && ast::down(postfix) != 0) return placeThroughValue(ctx, value, postfix, derefCount, addressCount);
  // *(T *)p is ((T *)p)[0]; &*(T *)p the cast itself.
  if (addressCount > derefCount) {
    raiseAtNode(g, kIndirectionThroughExpression, value);
    return value;
  }
  derefCount -= addressCount;
  if (derefCount == 0) return value;
  cdfg::NodeId zero = zeroOperand(ctx, at);
  if (zero == 0) return value;
  cdfg::NodeId sum = makeOperation(ctx, at, kCalcPlus, value, zero);
  if (sum != 0) g.set_int(sum, cdfg::DfgOpe_POINNUM, derefCount);
  return sum;
}

cdfg::NodeId placeThroughValue(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId postfix, int derefCount,
                               int addressCount) {
  return subscriptsOfValue(ctx, value, postfix != 0 ? ast::down(postfix) : 0, derefCount, addressCount);
}

cdfg::NodeId subscriptsOfValue(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId first, int derefCount,
                               int addressCount) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId result = value;
  std::vector<ast::NodeId> arrays = subscriptsFrom(first);
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    cdfg::NodeId index = genOperator(ctx, ast::down(arrays[i]), 0, 0, 0);
    result = makeOperation(ctx, arrays[i], kCalcPlus, result, index);
    if (result == 0) return 0;
    const bool last = i + 1 == arrays.size();
    g.set_int(result, cdfg::DfgOpe_POINNUM, 1 + (last ? derefCount : 0));
    if (last && addressCount > 0) g.set_int(result, cdfg::DfgOpe_ADDRNUM, addressCount);
  }
  return result;
}

void subscriptsAfterIndirection(TranslationContext& ctx, cdfg::NodeId port, ast::NodeId postfix, ast::NodeId at,
                                int derefCount, int addressCount) {
  cdfg::Graph& g = ctx.graph;
  const int inner = g.get_int(port, cdfg::DfgPort_POINTERCNT);
  if (g.get_int(port, cdfg::DfgPort_ADDRFLG) != 0) {
    raiseAtNode(g, kIndirectionThroughExpression, port);
    return;
  }
  std::vector<cdfg::NodeId> dims;
  for (int k = 0; k < inner; ++k) dims.push_back(zeroSubscript(ctx, at));
  for (ast::NodeId a : subscriptsOf(postfix)) dims.push_back(genSubscript(ctx, a));
  appendSubscripts(g, port, dims);
  g.set_int(port, cdfg::DfgPort_POINTERCNT, derefCount);
  g.set_int(port, cdfg::DfgPort_ADDRFLG, addressCount);
}

cdfg::NodeId memberPathBase(TranslationContext& ctx, ast::NodeId postfix, int leftHand, cdfg::NodeId* firstDimension) {
  ast::NodeId primary = ast::getNode(postfix, 1);
  ast::NodeId first = ast::down(postfix);
  *firstDimension = 0;
  // What the path starts with must be '->' on the pointer the base gives.
  if (ast::kind(first) != C_arrow) return 0;
  const int pk = ast::kind(primary);
  if (pk == C_cast_expression) {
    ast::NodeId variable = plainVariable(ast::right(primary));
    if (variable == 0) return 0;
    // A variable of structure type has its own members, which the member
    // path would be bound to by name.
    TypeRecord own;
    fillTypeRecord(ctx, ast::getNode(variable, 1), own);
    if (own.valueType == kStructureValue) {
      TypeRecord cast;
      fillTypeRecord(ctx, ast::getNode(ast::down(primary), 1), cast);
      const char* ownTag = structureTag(own);
      const char* castTag = structureTag(cast);
      if (ownTag == nullptr || castTag == nullptr || std::string_view(ownTag) != castTag) return 0;
    }
    return genPostfixExpIdentifier(ctx, postfix, variable, leftHand, 0, 0);
  }
  if (pk != C_add_operator && pk != C_sub_operator) return 0;
  ast::NodeId left = ast::getNode(primary, 1);
  ast::NodeId right = ast::getNode(primary, 2);
  ast::NodeId pointer = plainVariable(left);
  ast::NodeId offset = right;
  if (pointer == 0 || !pointerLike(ctx, pointer)) {
    // i + t: the pointer on the right (a difference has it on the left).
    pointer = pk == C_add_operator ? plainVariable(right) : 0;
    offset = left;
    if (pointer == 0 || !pointerLike(ctx, pointer)) return 0;
  }
  cdfg::NodeId base = genPostfixExpIdentifier(ctx, postfix, pointer, leftHand, 0, 0);
  if (base == 0) return 0;
  cdfg::NodeId dim = createAt(ctx, cdfg::DFG_DIMENSION, primary);
  if (dim == 0) return base;
  cdfg::NodeId index = genOperator(ctx, offset, 0, 0, 0);
  if (pk == C_sub_operator) index = makeOperation(ctx, primary, kCalcMinus, index, 0);
  setExpression(ctx, dim, cdfg::DfgDim_NODE, index);
  *firstDimension = dim;
  return base;
}

}  // namespace translator
