// Postfix expressions and primaries: variable, function, constant, string
// and enumerator ports, precedence edges for values read, subscripts as
// DFG_DIMENSION chains and member paths (DfgPort_STRSON / DfgPort_STRPARENT).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/messages.h"
#include "translator/gen_code.h"
#include "translator/gen_internal.h"

namespace translator {

// Shared with gen_calls.cpp.
cdfg::NodeId genSubscript(TranslationContext& ctx, ast::NodeId array);

// Every value read is reached through a precedence edge; targets of an
// assignment, operations and edges stand for themselves.
cdfg::NodeId readThroughEdge(TranslationContext& ctx, ast::NodeId postfix, cdfg::NodeId base, int leftHand) {
  cdfg::Graph& g = ctx.graph;
  std::int32_t k = g.kind(base);
  if (leftHand || k == cdfg::DFG_OPERATION || k == cdfg::DFG_EDGE_BLOCKING || k == cdfg::DFG_EDGE_PRESEDENCE)
    return base;
  cdfg::NodeId edge = createAt(ctx, cdfg::DFG_EDGE_PRESEDENCE, postfix);
  if (edge == 0) return base;
  g.link(edge, base);
  return edge;
}

namespace {

bool isVariablePort(const cdfg::Graph& g, cdfg::NodeId n) {
  std::int32_t k = g.kind(n);
  return k == cdfg::DFG_INPUT_VAR || k == cdfg::DFG_OUTPUT_VAR;
}

// The last node of the DfgPort_STRSON chain that starts at `port` (the port
// itself when it has no member).  Bounded by the number of nodes, so a
// damaged chain cannot loop.
cdfg::NodeId lastStructSon(const cdfg::Graph& g, cdfg::NodeId port) {
  cdfg::NodeId n = port;
  for (std::size_t steps = g.node_count(); steps > 0; --steps) {
    cdfg::NodeId son = g.get_node(n, cdfg::DfgPort_STRSON);
    if (son == 0 || son == n || !isVariablePort(g, son)) break;
    n = son;
  }
  return n;
}

// The name of the member a C_dot / C_arrow names: its declarator's name, or
// the identifier's for an unknown member.
const char* memberName(ast::NodeId access) {
  ast::NodeId m = ast::getNode(access, 1);
  if (ast::kind(m) == C_identifier) return ast::getText(m, 1);
  return ast::getText(m, 3);
}

bool isOperatorKind(int k) {
  return (k >= C_add_operator && k <= C_sizeof_operator) ||
         (k >= C_assignment_mod_operator && k <= C_assignment_asign_operator);
}

void raiseAt(const cdfg::Graph& g, int number, cdfg::NodeId node) {
  std::string file(g.file_name(node).value_or(""));
  msg::raiseMessage(number, file.c_str(), g.line(node));
}

// Subscripts collected for one place of a path, chained as they come.
struct Subscripts {
  cdfg::NodeId head = 0;
  cdfg::NodeId tail = 0;
  int count = 0;

  void add(cdfg::Graph& g, cdfg::NodeId dim) {
    if (dim == 0) return;
    if (head == 0)
      head = dim;
    else
      g.link(tail, dim);
    tail = dim;
    ++count;
  }
};

// Hangs the subscripts on a variable port or a DFG_SPEC; other targets keep
// none.
void attachSubscripts(cdfg::Graph& g, cdfg::NodeId target, const Subscripts& s) {
  if (s.count == 0 || target == 0) return;
  if (isVariablePort(g, target)) {
    g.set_int(target, cdfg::DfgPort_DIMCNT, s.count);
    g.set_chain_head(target, cdfg::DfgPort_DIMNODE, s.head);
  } else if (g.kind(target) == cdfg::DFG_SPEC) {
    g.set_int(target, cdfg::DfgSpec_DIMCNT, s.count);
    g.set_chain_head(target, cdfg::DfgSpec_DIMNODE, s.head);
  }
}

cdfg::NodeId skipPrecedence(const cdfg::Graph& g, cdfg::NodeId n) {
  return g.kind(n) == cdfg::DFG_EDGE_PRESEDENCE ? g.next_id(n) : n;
}

cdfg::NodeId makePort(TranslationContext& ctx, ast::NodeId postfix, ast::NodeId declaration, const char* name,
                      int leftHand, int derefCount, int addressCount) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId port = createAt(ctx, leftHand ? cdfg::DFG_OUTPUT_VAR : cdfg::DFG_INPUT_VAR, postfix);
  if (port == 0) return 0;
  g.set_string(port, cdfg::DfgPort_NAME, name);
  g.set_int(port, cdfg::DfgPort_POINTERCNT, derefCount);
  g.set_int(port, cdfg::DfgPort_ADDRFLG, addressCount);
  cdfg::NodeId decl = translationOf(declaration);
  g.set_node(port, cdfg::DfgPort_DECL, decl);
  if (decl == 0) ctx.fixups.push_back({port, cdfg::DfgPort_DECL, declaration});
  return port;
}

// Value of a constant's text: hexadecimal after "0x", octal after a '0'
// followed by an octal digit, otherwise the leading decimal digits (with an
// optional sign) as atoi reads them.  Arithmetic wraps at 32 bits instead of
// overflowing.
std::int32_t constantValue(const char* text) {
  if (text == nullptr) return 0;
  std::uint32_t v = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::strpbrk(text, "pP") != nullptr) {
    // A hexadecimal floating constant: its exact value, cut toward zero as
    // a conversion to int does (and held to int's range).
    double real = std::strtod(text, nullptr);
    if (!(real > -2147483649.0)) return INT32_MIN;
    if (!(real < 2147483648.0)) return INT32_MAX;
    return static_cast<std::int32_t>(real);
  }
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (const char* p = text + 2;; ++p) {
      int d;
      if (*p >= '0' && *p <= '9')
        d = *p - '0';
      else if (*p >= 'a' && *p <= 'f')
        d = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F')
        d = *p - 'A' + 10;
      else
        break;
      v = v * 16u + static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
  }
  if (text[0] == '0' && text[1] >= '0' && text[1] <= '7') {
    for (const char* p = text + 1; *p >= '0' && *p <= '7'; ++p) v = v * 8u + static_cast<std::uint32_t>(*p - '0');
    return static_cast<std::int32_t>(v);
  }
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  for (; *p >= '0' && *p <= '9'; ++p) v = v * 10u + static_cast<std::uint32_t>(*p - '0');
  if (negative) v = 0u - v;
  return static_cast<std::int32_t>(v);
}

[[gnu::noinline]] cdfg::NodeId genConstant(TranslationContext& ctx, ast::NodeId postfix, ast::NodeId c) {
  cdfg::NodeId node = createAt(ctx, cdfg::DFG_INPUT_CONST, postfix);
  if (node == 0) return 0;
  const char* text = ast::getText(c, 1);
  // An imaginary constant (`1.0iF`, `2j`): no hexadecimal digit is an i or j.
  if (text != nullptr && text[0] != '\'' && std::strpbrk(text, "iIjJ") != nullptr) raiseAtAst(kComplexObject, postfix);
  ctx.graph.set_string(node, cdfg::DfgInputCnst_STRVALUE, text);
  ctx.graph.set_int(node, cdfg::DfgInputCnst_INTVALUE, constantValue(text));
  return node;
}

[[gnu::noinline]] cdfg::NodeId genEnumeratorUse(TranslationContext& ctx, ast::NodeId postfix, ast::NodeId e) {
  cdfg::Graph& g = ctx.graph;
  ast::NodeId declaration = 0;
  const char* name = nullptr;
  if (ctx.enumRollFlag) {
    declaration = e;
    name = ast::getText(e, 1);
  } else if (ast::NodeId specifier = ast::getNode(e, 4); specifier != 0 && ast::kind(specifier) == C_enum_specifier) {
    declaration = specifier;
    name = ast::getText(specifier, 2);
  } else {
    cdfg::NodeId node = createAt(ctx, cdfg::DFG_INPUT_CONST, postfix);
    if (node == 0) return 0;
    std::int32_t value = ast::getInteger(e, 3);
    g.set_int(node, cdfg::DfgInputCnst_INTVALUE, value);
    g.set_string(node, cdfg::DfgInputCnst_STRVALUE, std::to_string(value));
    return node;
  }
  cdfg::NodeId port = createAt(ctx, cdfg::DFG_INPUT_PARA, postfix);
  if (port == 0) return 0;
  g.set_string(port, cdfg::DfgPort_NAME, name);
  cdfg::NodeId decl = translationOf(declaration);
  g.set_node(port, cdfg::DfgPort_DECL, decl);
  if (decl == 0) ctx.fixups.push_back({port, cdfg::DfgPort_DECL, declaration});
  return port;
}

// The member path of a postfix expression with member accesses.
[[gnu::noinline]] cdfg::NodeId genPostfixExpStr(TranslationContext& ctx, ast::NodeId postfix, int leftHand,
                                                int derefCount, int addressCount) {
  cdfg::Graph& g = ctx.graph;
  ast::NodeId primary = ast::getNode(postfix, 1);
  int pk = ast::kind(primary);
  cdfg::NodeId base = 0;
  cdfg::NodeId folded = 0;  // the subscript a pointer expression as base makes
  // The counts belong to the end of the path (below), not to the base.
  if (pk == C_declarator || (pk == C_identifier && ast::getInteger(primary, 2) == 25)) {
    base = genPostfixExpIdentifier(ctx, postfix, primary, leftHand, 0, 0);
  } else if (pk == C_func_declarator) {
    return 0;
  } else if (pk == C_cast_expression ||
             ((pk == C_add_operator || pk == C_sub_operator) && ast::kind(ast::down(postfix)) == C_arrow)) {
    // '((struct node *)p)->key' is p->key with the member of the cast's
    // structure; '(t + 1)->r' is t[1].r. Other bases have no port to hang
    // the path from.
    base = memberPathBase(ctx, postfix, leftHand, &folded);
    if (base == 0) {
      raiseAtAst(kMemberThroughExpression, ast::down(postfix));
      return 0;
    }
  } else if (pk == C_postfix_expression ||
             (isOperatorKind(pk) && pk != C_unary_add_operator && pk != C_unary_sub_operator &&
              pk != C_unary_comp_operator && pk != C_unary_not_operator && pk != C_sizeof_operator)) {
    base = genOperator(ctx, primary, leftHand, 0, 0);
  } else {
    printDebug("genPostfixExpIdentifier NG NODE ? :%s\n", ast::kindName(primary));
    return 0;
  }
  if (base == 0) return 0;
  // A base read through a precedence edge keeps that edge as the result; the
  // path hangs from the node behind it.
  cdfg::NodeId result = 0;
  if (g.kind(base) == cdfg::DFG_EDGE_PRESEDENCE && g.next_id(base) != 0) {
    result = base;
    base = g.next_id(base);
  } else {
    result = readThroughEdge(ctx, postfix, base, leftHand);
  }

  // The standard streams reach the program as members of _impure_ptr.
  bool stream = false;
  if (isVariablePort(g, base) && g.get_string(base, cdfg::DfgPort_NAME) == std::string_view("_impure_ptr")) {
    for (ast::NodeId c = ast::down(postfix); c != 0 && !stream; c = ast::right(c)) {
      int ck = ast::kind(c);
      if (ck != C_dot && ck != C_arrow) continue;
      const char* m = memberName(c);
      if (m == nullptr) continue;
      if (std::string_view(m) == "_stdout") {
        g.set_string(base, cdfg::DfgPort_NAME, "stdout");
        stream = true;
      } else if (std::string_view(m) == "_stderr") {
        g.set_string(base, cdfg::DfgPort_NAME, "stderr");
        stream = true;
      }
    }
  }

  cdfg::NodeId end = isVariablePort(g, base) ? lastStructSon(g, base) : base;
  if (!stream) {
    Subscripts pending;
    pending.add(g, folded);
    for (ast::NodeId c = ast::down(postfix); c != 0; c = ast::right(c)) {
      int ck = ast::kind(c);
      if (ck == C_array) {
        pending.add(g, genSubscript(ctx, c));
      } else if (ck == C_dot || ck == C_arrow) {
        attachSubscripts(g, end, pending);
        pending = Subscripts{};
        cdfg::NodeId member = genPostfixExpIdentifier(ctx, postfix, ast::getNode(c, 1), 0, 0, 0);
        if (member == 0) continue;
        if (!isVariablePort(g, end)) {
          // A member of an operation's or a cast's value: no port to hang from.
          raiseAtAst(kMemberThroughExpression, c);
          break;
        }
        g.set_node(end, cdfg::DfgPort_STRSON, member);
        g.set_node(member, cdfg::DfgPort_STRPARENT, end);
        end = member;
      } else {
        printDebug("genPostfixExpStr NG NODE :%s\n", ast::kindName(c));
      }
    }
    attachSubscripts(g, end, pending);
  }
  if ((derefCount != 0 || addressCount != 0) && isVariablePort(g, end)) {
    g.set_int(end, cdfg::DfgPort_POINTERCNT, derefCount);
    g.set_int(end, cdfg::DfgPort_ADDRFLG, addressCount);
  }
  return result;
}

}  // namespace

cdfg::NodeId genSubscript(TranslationContext& ctx, ast::NodeId array) {
  cdfg::NodeId dim = createAt(ctx, cdfg::DFG_DIMENSION, array);
  if (dim == 0) return 0;
  setExpression(ctx, dim, cdfg::DfgDim_NODE, genOperator(ctx, ast::down(array), 0, 0, 0));
  return dim;
}

namespace {

// Subscripts of a postfix expression without member accesses: translated,
// checked against what they apply to and attached to the base.  Kept out of
// line so that the frames on the recursion path stay small.
[[gnu::noinline]] void genPostfixSubscripts(TranslationContext& ctx, ast::NodeId postfix, cdfg::NodeId base,
                                            int derefCount, int addressCount) {
  cdfg::Graph& g = ctx.graph;
  Subscripts subscripts;
  for (ast::NodeId c = ast::down(postfix); c != 0; c = ast::right(c)) {
    if (ast::kind(c) == C_array)
      subscripts.add(g, genSubscript(ctx, c));
    else
      printDebug("genPostfixExp NG NODE :%s\n", ast::kindName(c));
  }

  cdfg::NodeId target = skipPrecedence(g, base);
  if (isVariablePort(g, target)) target = lastStructSon(g, target);
  int pk = ast::kind(ast::getNode(postfix, 1));
  bool plain = pk == C_declarator || pk == C_abstract_declarator;
  if (!plain && (subscripts.count > 0 || derefCount != 0 || addressCount != 0)) {
    // Subscripts or indirections applied to an operation, a cast or an
    // already indirected pointer are not supported.
    bool unsupported = false;
    std::int32_t tk = g.kind(target);
    if (tk == cdfg::DFG_OPERATION) {
      unsupported = subscripts.count > 0;
    } else if (tk == cdfg::DFG_SPEC) {
      unsupported = true;
    } else if (isVariablePort(g, target) && subscripts.count > 0) {
      std::int32_t pointers = g.get_int(target, cdfg::DfgPort_POINTERCNT);
      std::int32_t address = g.get_int(target, cdfg::DfgPort_ADDRFLG);
      unsupported = (pointers != 0 && pointers != derefCount) || (address != 0 && address != addressCount);
    }
    if (unsupported) raiseAt(g, kIndirectionThroughExpression, target);
  }
  attachSubscripts(g, target, subscripts);
}

bool hasMemberAccess(ast::NodeId postfix) {
  for (ast::NodeId c = ast::down(postfix); c != 0; c = ast::right(c)) {
    int ck = ast::kind(c);
    if (ck == C_dot || ck == C_arrow) return true;
  }
  return false;
}

}  // namespace

cdfg::NodeId genPostfixExp(TranslationContext& ctx, ast::NodeId postfix, int leftHand, int derefCount,
                           int addressCount) {
  if (hasMemberAccess(postfix)) return genPostfixExpStr(ctx, postfix, leftHand, derefCount, addressCount);
  ast::NodeId primary = ast::getNode(postfix, 1);
  const int pk = ast::kind(primary);
  const bool subscripted = ast::down(postfix) != 0;
  if (pk == C_cast_expression && (subscripted || derefCount != 0 || addressCount != 0)) {
    // What the cast's value points to: the cast's operand is read.
    cdfg::NodeId castType = genOperator(ctx, primary, 0, 0, 0);
    if (castType == 0) return 0;
    return placeThroughCast(ctx, castType, postfix, postfix, derefCount, addressCount);
  }
  if (subscripted && pk != C_declarator && pk != C_identifier && pk != C_abstract_declarator) {
    // Subscripts of something other than a variable: its own counts are
    // taken first, the ones around the subscripts after them.
    cdfg::NodeId base = genPostfixExpIdentifier(ctx, postfix, primary, leftHand, 0, 0);
    if (base == 0) return 0;
    cdfg::Graph& g = ctx.graph;
    cdfg::NodeId target = skipPrecedence(g, base);
    if (isVariablePort(g, target)) {
      subscriptsAfterIndirection(ctx, lastStructSon(g, target), postfix, postfix, derefCount, addressCount);
      return readThroughEdge(ctx, postfix, base, leftHand);
    }
    return placeThroughValue(ctx, readThroughEdge(ctx, postfix, base, 0), postfix, derefCount, addressCount);
  }
  cdfg::NodeId base =
      genPostfixExpIdentifier(ctx, postfix, ast::getNode(postfix, 1), leftHand, derefCount, addressCount);
  if (base == 0) return 0;
  cdfg::NodeId result = readThroughEdge(ctx, postfix, base, leftHand);
  if (ast::down(postfix) != 0 || derefCount != 0 || addressCount != 0)
    genPostfixSubscripts(ctx, postfix, base, derefCount, addressCount);
  return result;
}

cdfg::NodeId genPostfixExpIdentifier(TranslationContext& ctx, ast::NodeId postfix, ast::NodeId primary,
                                     int leftHand, int derefCount, int addressCount) {
  int k = ast::kind(primary);
  switch (k) {
    case C_declarator:
      return makePort(ctx, postfix, primary, ast::getText(primary, 3), leftHand, derefCount, addressCount);
    case C_identifier:
      if (ast::getInteger(primary, 2) != 25) return 0;
      return makePort(ctx, postfix, primary, ast::getText(primary, 1), leftHand, derefCount, addressCount);
    case C_func_declarator: return 0;
    case C_constant: return genConstant(ctx, postfix, primary);
    case C_string: {
      cdfg::NodeId s = createAt(ctx, cdfg::DFG_INPUT_STRING, postfix);
      if (s != 0) ctx.graph.set_string(s, cdfg::DfgInputStr_STRING, ast::getText(primary, 1));
      return s;
    }
    case C_enumerator: return genEnumeratorUse(ctx, postfix, primary);
    case C_cast_expression:
    case C_conditional_expression:
    case C_funccall_statement:
    case C_postfix_expression: return genOperator(ctx, primary, leftHand, derefCount, addressCount);
    default:
      if (isOperatorKind(k)) return genOperator(ctx, primary, leftHand, derefCount, addressCount);
      printDebug("genPostfixExpIdentifier NG NODE ? :%s\n", ast::kindName(primary));
      return 0;
  }
}

}  // namespace translator
