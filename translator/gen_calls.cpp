// Function calls: DFG_FUNC_CALL with its name, indirections, the member
// accesses and subscripts of its designator, directives and arguments, and
// the late binding of a call to its callee.
#include "translator/gen_code.h"
#include "translator/gen_internal.h"

namespace translator {

// gen_postfix.cpp
cdfg::NodeId genSubscript(TranslationContext& ctx, ast::NodeId array);

cdfg::NodeId genFunctionCall(TranslationContext& ctx, ast::NodeId call, int derefCount);

namespace {

// Where the subscripts of a designator go: the call (DfgFuncCall_DIMNODE /
// DIMCNT) or the member port made last (DfgPort_DIMNODE / DIMCNT).  Appends
// to what is already there.
struct CallPath {
  cdfg::NodeId call = 0;
  cdfg::NodeId lastMember = 0;  // end of the struct-son chain, 0 for none
  cdfg::NodeId pendingHead = 0;
  cdfg::NodeId pendingTail = 0;
  int pendingCount = 0;
};

void flushSubscripts(cdfg::Graph& g, CallPath& path) {
  if (path.pendingCount == 0) return;
  cdfg::NodeId target = path.lastMember != 0 ? path.lastMember : path.call;
  cdfg::AttrId nodeAttr = path.lastMember != 0 ? cdfg::DfgPort_DIMNODE : cdfg::DfgFuncCall_DIMNODE;
  cdfg::AttrId countAttr = path.lastMember != 0 ? cdfg::DfgPort_DIMCNT : cdfg::DfgFuncCall_DIMCNT;
  cdfg::NodeId existing = g.get_node(target, nodeAttr);
  if (existing != 0) {
    cdfg::NodeId last = g.chain_last(existing);
    if (last != 0) g.link(last, path.pendingHead);
    g.set_int(target, countAttr, g.get_int(target, countAttr) + path.pendingCount);
  } else {
    g.set_chain_head(target, nodeAttr, path.pendingHead);
    g.set_int(target, countAttr, path.pendingCount);
  }
  path.pendingHead = path.pendingTail = 0;
  path.pendingCount = 0;
}

// The member accesses and subscripts applied to one (possibly nested)
// designator, in source order.
void genDesignatorPath(TranslationContext& ctx, ast::NodeId designator, CallPath& path) {
  cdfg::Graph& g = ctx.graph;
  for (ast::NodeId c = ast::down(designator); c != 0; c = ast::right(c)) {
    int k = ast::kind(c);
    if (k == C_array) {
      cdfg::NodeId dim = genSubscript(ctx, c);
      if (dim == 0) continue;
      if (path.pendingHead == 0)
        path.pendingHead = dim;
      else
        g.link(path.pendingTail, dim);
      path.pendingTail = dim;
      ++path.pendingCount;
    } else if (k == C_dot || k == C_arrow) {
      flushSubscripts(g, path);
      cdfg::NodeId member = genPostfixExpIdentifier(ctx, designator, ast::getNode(c, 1), 0, 0, 0);
      if (member == 0) continue;
      if (path.lastMember == 0) {
        g.set_chain_head(path.call, cdfg::DfgFuncCall_STRSON, member);
        g.set_int(path.call, cdfg::DfgFuncCall_STRSONTYPE, k == C_arrow ? 1 : 0);
      } else {
        g.set_chain_head(path.lastMember, cdfg::DfgPort_STRSON, member);
      }
      path.lastMember = member;
    }
  }
}

// How many pointers lead from a declared name to its function: those in
// the parentheses of `int (**fpp)(int)`; one for any other name (a
// function, or a function pointer declared through a typedef).
int functionPointerLevels(ast::NodeId declarator) {
  if (ast::kind(declarator) != C_declarator || ast::getInteger(declarator, 8) != 1) return 1;
  ast::NodeId inner = ast::down(declarator);
  if (ast::kind(inner) != C_declarator && ast::kind(inner) != C_func_declarator) return 1;
  int own = ast::getInteger(inner, 2);
  return own > 0 ? own : 1;
}

// Whether a call's designator is a name or a member path, alone or under
// '*' and parentheses only (`f`, `(*fp)`, `(f)`, `(*o.fn)`): such a call is
// the call of the name or member.
bool isPlainName(ast::NodeId primary) {
  ast::NodeId base = primary;
  for (std::uint32_t steps = ast::nodeCount(); base != 0 && steps > 0; --steps) {
    int k = ast::kind(base);
    if (k == C_unary_mul_operator || (k == C_postfix_expression && ast::down(base) == 0))
      base = ast::getNode(base, 1);
    else
      break;
  }
  if (base != primary && ast::kind(base) == C_postfix_expression) base = ast::getNode(base, 1);
  int k = ast::kind(base);
  return k == C_declarator || k == C_identifier;
}

// The member declarator of the last member access of a designator, or 0.
ast::NodeId lastMemberDeclarator(ast::NodeId designator) {
  ast::NodeId member = 0;
  for (ast::NodeId c = ast::down(designator); c != 0; c = ast::right(c))
    if (ast::kind(c) == C_dot || ast::kind(c) == C_arrow) member = ast::getNode(c, 1);
  return member;
}

cdfg::NodeId genArgumentChain(TranslationContext& ctx, ast::NodeId list, cdfg::ChainBuilder& chain) {
  cdfg::Graph& g = ctx.graph;
  for (ast::NodeId c = ast::down(list); c != 0; c = ast::right(c)) {
    int k = ast::kind(c);
    if (k == C_assignment_expression) {
      cdfg::NodeId value = genOperator(ctx, ast::down(c), 0, 0, 0);
      if (value == 0) continue;
      cdfg::NodeId info = createAt(ctx, cdfg::DFG_PORT_INFO, c);
      if (info == 0) continue;
      g.set_node(info, cdfg::DfgPortInfo_SIGNAL, value);
      // The argument's value hangs from its port; an assignment edge keeps
      // its target as PrevId.
      if (g.kind(value) != cdfg::DFG_EDGE_BLOCKING) g.set_prev_id(value, info);
      chain.append(info);
    } else if (k == C_argument_expression_list) {
      genArgumentChain(ctx, c, chain);
    }
  }
  return chain.head();
}

}  // namespace

cdfg::NodeId genFunctionCall(TranslationContext& ctx, ast::NodeId n, int derefCount) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId call = createAt(ctx, cdfg::DFG_FUNC_CALL, n);
  if (call == 0) return 0;
  ast::NodeId designator = ast::down(n);
  ast::NodeId primary = ast::kind(designator) == C_postfix_expression ? ast::getNode(designator, 1) : designator;
  if (!isPlainName(primary)) g.set_chain_head(call, cdfg::DfgFuncCall_SPEC, createAt(ctx, cdfg::DFG_SPEC, n));

  // Name and indirections: through '*' and parenthesised designators down to
  // the name; the first nested designator with member accesses or subscripts
  // of its own contributes them as well.
  int pointers = 0;
  ast::NodeId nested = 0;
  ast::NodeId cur = primary;
  for (std::uint32_t steps = ast::nodeCount(); cur != 0 && steps > 0; --steps) {
    int k = ast::kind(cur);
    if (k == C_unary_mul_operator) {
      ++pointers;
      cur = ast::getNode(cur, 1);
    } else if (k == C_declarator || k == C_func_declarator) {
      g.set_string(call, cdfg::DfgFuncCall_NAME, ast::getText(cur, 3));
      break;
    } else if (k == C_identifier) {
      g.set_string(call, cdfg::DfgFuncCall_NAME, ast::getText(cur, 1));
      break;
    } else if (k == C_postfix_expression && (ast::down(cur) == 0 || nested == 0)) {
      if (ast::down(cur) != 0) nested = cur;
      cur = ast::getNode(cur, 1);
    } else {
      break;
    }
  }

  CallPath path;
  path.call = call;
  if (nested != 0) genDesignatorPath(ctx, nested, path);
  if (ast::kind(designator) == C_postfix_expression) genDesignatorPath(ctx, designator, path);
  flushSubscripts(g, path);

  // A '*' in front of a function designator gives the function again: in C
  // `(*fp)(3)` is the call `fp(3)`, so it leaves no count (DfgFuncCall_POINCNT
  // is the dereference of the call's result). A '*' that reads a pointer to
  // a function pointer (`(*fpp)(3)`) would need a count of its own.
  ast::NodeId named = nested != 0 ? lastMemberDeclarator(nested) : cur;
  if (pointers > 0 && functionPointerLevels(named) > 1) raiseAtAst(kCallThroughFunctionPointerPointer, n);

  ast::NodeId directives = ast::getNode(n, 1);
  g.set_chain_head(call, cdfg::DfgFuncCall_DIRECTIVE,
                   directives != 0 && ctx.genDirectiveList ? ctx.genDirectiveList(ctx, directives) : 0);

  setTranslation(n, call);
  ctx.callList.push_back(n);

  ast::NodeId arguments = 0;
  for (ast::NodeId c = ast::right(designator); c != 0; c = ast::right(c))
    if (ast::kind(c) == C_argument_expression_list) {
      arguments = c;
      break;
    }
  g.set_chain_head(call, cdfg::DfgFuncCall_ARGLIST, arguments != 0 ? genArgumentList(ctx, arguments) : 0);

  // Subscripts of the call's result (`get()[2]`), E[i] being *(E + i), take
  // the indirections written around them.
  for (ast::NodeId c = ast::right(designator); c != 0; c = ast::right(c))
    if (ast::kind(c) == C_array) return subscriptsOfValue(ctx, call, c, derefCount, 0);
  if (derefCount > 0) g.set_int(call, cdfg::DfgFuncCall_POINCNT, derefCount);
  return call;
}

cdfg::NodeId genArgumentList(TranslationContext& ctx, ast::NodeId argumentList) {
  if (argumentList == 0) return 0;
  cdfg::ChainBuilder chain(ctx.graph);
  return genArgumentChain(ctx, argumentList, chain);
}

void bindCall(TranslationContext& ctx, ast::NodeId astCall) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId call = translationOf(astCall);
  ast::NodeId callee = ast::link(astCall);
  if (call == 0 || callee == 0 || g.kind(call) != cdfg::DFG_FUNC_CALL) return;
  // A function returning a complex value makes one in the design.
  if (isComplexType(ast::getNode(callee, 1))) raiseAtAst(kComplexObject, astCall);
  cdfg::NodeId fn = translationOf(callee);
  std::int32_t fk = g.kind(fn);
  if (fn != 0 && (fk == cdfg::CFG_FUNCTION || fk == cdfg::CFG_PROTO_FUNC)) {
    g.set_int(call, cdfg::DfgFuncCall_FUNC_SIGNED, g.get_int(fn, cdfg::CfgFunc_SIGNED));
    g.set_int(call, cdfg::DfgFuncCall_FUNC_RETTYPE, g.get_int(fn, cdfg::CfgFunc_RETTYPE));
    g.set_int(call, cdfg::DfgFuncCall_FUNC_POINTERCNT, g.get_int(fn, cdfg::CfgFunc_POINTERCNT));
    g.set_node(call, cdfg::DfgFuncCall_FUNC_RETDECL, g.get_node(fn, cdfg::CfgFunc_RETDECL));
    g.set_node(call, cdfg::DfgFuncCall_FUNC_TYPEDEFLINK, g.get_node(fn, cdfg::CfgFunc_TYPEDEFLINK));
    g.set_jump_id(call, fn);
    return;
  }
  // No translation (a prototype without -pf): the callee's declared type.
  TypeRecord r;
  fillTypeRecord(ctx, ast::getNode(callee, 1), r);
  // The declarator's own '*' belong to the return type as they do for a
  // translated function's CfgFunc_POINTERCNT.
  int own = ast::getInteger(callee, 2);
  g.set_int(call, cdfg::DfgFuncCall_FUNC_SIGNED, r.signedness);
  g.set_int(call, cdfg::DfgFuncCall_FUNC_RETTYPE, r.valueType);
  g.set_int(call, cdfg::DfgFuncCall_FUNC_POINTERCNT, r.pointerCount + (own > 0 ? own : 0));
  g.set_node(call, cdfg::DfgFuncCall_FUNC_RETDECL, 0);
  g.set_node(call, cdfg::DfgFuncCall_FUNC_TYPEDEFLINK, 0);
}

}  // namespace translator
