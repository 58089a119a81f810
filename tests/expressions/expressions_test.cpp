// Expressions and operators end to end: C text through the real torvin and
// melvat, the CDFG file read back and every operation list printed in a
// compact form:
//
//   (out a = Add(^b,^1))     assignment edge: target port, source
//   ^x                       precedence edge leading to x
//   x*1 x&1 x[..] x.f        pointer count, address flag, subscripts, member
//   1  0x1F=31  "s"          constants (text, and value when it differs), strings
//   call g(args)             call, with {*n} pointer count, .m members, [..]
//   (int*1)x                 cast: DFG_SPEC followed by its operand
//   ?                        after a port: DfgPort_DECL is 0
//   <!                       after a node: its PrevId is not the node above
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "common/node_store.h"
#include "tests/translator/melvat_fixture.h"
#include "translator/gen_code.h"

namespace {

using cdfg::NodeId;
using melvat_test::Outcome;

// Strips the five-character prefix, so a name such as CALC_Add prints as Add. A type for which
// value_name() gives an empty name prints as its number, so an unknown operation still shows up in
// the compared text.
std::string calcName(std::int32_t type) {
  std::string n(cdfg::value_name(cdfg::DFG_OPERATION, cdfg::DfgOpe_TYPE, type));
  if (n.rfind("CALC_", 0) == 0) n = n.substr(5);
  return n.empty() ? std::to_string(type) : n;
}

// The index into the table is the stored type value, so 2 gives char and 4 gives int. The order of
// the names and the upper bound 11 must change together; a value outside the range prints as a
// number instead of reading past the table.
std::string typeName(std::int32_t valueType) {
  static const char* const names[] = {"none", "void", "char", "short", "int", "long", "llong",
                                      "bool", "float", "double", "struct", "ldouble"};
  return valueType >= 0 && valueType <= 11 ? names[valueType] : std::to_string(valueType);
}

// Turns a node and all that hangs from it into one line of text by recursion. expr() checks the
// back link of each node and body() chooses the notation by node kind; port() and dims() call back
// into expr() for subscripts, so nesting like arr[arr[0]] needs no special case.
class Printer {
 public:
  explicit Printer(const cdfg::Graph& g) : g_(g) {}

  // The parent is the node the caller came from, and the mark is appended when the back link
  // disagrees. None of the expected strings in the tests contains that mark, so a wrong PrevId
  // fails a plain text comparison. A zero id prints as a dash, which keeps a missing operand
  // visible.
  std::string expr(NodeId n, NodeId parent) {
    if (n == 0) return "-";
    std::string s = body(n);
    std::int32_t k = g_.kind(n);
    // An assignment edge has its target port as PrevId, not the node that leads to it, and body()
    // needs that link to find the target. Checking it here would mark correct nested assignments
    // as wrong.
    if (k != cdfg::DFG_EDGE_BLOCKING && g_.prev_id(n) != parent) s += "<!";
    return s;
  }

 private:
  // Follows the sibling chain and gives each directive as its type number and text, for example
  // @38:tag m1. A directive without a string prints nothing after the colon.
  std::string directives(NodeId n, cdfg::AttrId attr) {
    std::string s;
    for (NodeId d = g_.get_node(n, attr); d != 0; d = g_.next_id(d)) {
      s += "@" + std::to_string(g_.get_int(d, cdfg::DfgDirective_TYPE)) + ":" +
           std::string(g_.get_string(d, cdfg::DfgDirective_STR).value_or(""));
    }
    return s;
  }

  // Each subscript expression must have its own dimension node as PrevId, hence d as the parent.
  // The count is printed when the attribute exists, whatever its value: sizeof(int[3]) gives
  // [^3:3], while the access arr[1] gives just [^1].
  std::string dims(NodeId first) {
    std::string s;
    for (NodeId d = first; d != 0; d = g_.next_id(d)) {
      s += "[" + expr(g_.get_node(d, cdfg::DfgDim_NODE), d);
      if (g_.has_attribute(d, cdfg::DfgDim_CNT)) s += ":" + std::to_string(g_.get_int(d, cdfg::DfgDim_CNT));
      s += "]";
    }
    return s;
  }

  // The pointer count and address flag are printed before the subscripts and the member, so their
  // place tells which port carries them: ps*1.f has the indirection on ps, s.n.arr*1 has it on the
  // last member. Members are ports themselves and are printed by recursion, so each one gets the
  // same checks.
  std::string port(NodeId n) {
    std::string s(g_.get_string(n, cdfg::DfgPort_NAME).value_or("(null)"));
    if (g_.kind(n) == cdfg::DFG_OUTPUT_VAR) s = "out " + s;
    if (g_.kind(n) == cdfg::DFG_INPUT_PARA) s = "para " + s;
    // The expected strings hold no question mark, so the tests that compare printed lines also
    // demand that each printed port, members included, refers to a declaration.
    if (g_.get_node(n, cdfg::DfgPort_DECL) == 0) s += "?";
    if (std::int32_t p = g_.get_int(n, cdfg::DfgPort_POINTERCNT); p != 0) s += "*" + std::to_string(p);
    if (std::int32_t a = g_.get_int(n, cdfg::DfgPort_ADDRFLG); a != 0) s += "&" + std::to_string(a);
    if (NodeId d = g_.get_node(n, cdfg::DfgPort_DIMNODE); d != 0) {
      s += dims(d);
      std::int32_t count = 0;
      // Counts the chain afresh and compares it with the stored count. For m[i][j + 1] both are 2
      // and nothing is added; a difference appears in the text and breaks the comparison.
      for (NodeId x = d; x != 0; x = g_.next_id(x)) ++count;
      if (g_.get_int(n, cdfg::DfgPort_DIMCNT) != count)
        s += "{dimcnt " + std::to_string(g_.get_int(n, cdfg::DfgPort_DIMCNT)) + "}";
    }
    if (NodeId son = g_.get_node(n, cdfg::DfgPort_STRSON); son != 0) {
      s += "." + port(son);
      // A member is accepted if either its STRPARENT or its PrevId leads back to this port.
      // Members whose PrevId is a call are exempt, because there the path hangs from the call node
      // and not from a port.
      if (g_.kind(g_.prev_id(son)) != cdfg::DFG_FUNC_CALL && g_.get_node(son, cdfg::DfgPort_STRPARENT) != n &&
          g_.prev_id(son) != n)
        s += "{parent?}";
    }
    return s;
  }

  // Gives the text of a node without checking its own back link, which is the job of expr(). The
  // assignment case calls it directly for exactly that reason.
  std::string body(NodeId n) {
    switch (g_.kind(n)) {
      case cdfg::DFG_OPERATION: {
        std::int32_t type = g_.get_int(n, cdfg::DfgOpe_TYPE);
        std::string s = calcName(type) + "(";
        // Type 30 is the one operation with a third operand, printed first: b ? c : 1 reads
        // LogCond(^b,^c,^1), with the condition ahead of the left and right operands.
        if (type == 30) s += expr(g_.get_node(n, cdfg::DfgOpe_COND), n) + ",";
        s += expr(g_.get_node(n, cdfg::DfgOpe_LEFT), n);
        // Operations with one operand have no right node, so -b prints as Minus(^b) without a
        // trailing comma or dash.
        if (g_.get_node(n, cdfg::DfgOpe_RIGHT) != 0) s += "," + expr(g_.get_node(n, cdfg::DfgOpe_RIGHT), n);
        s += ")";
        // These counts apply to the result of the operation, so they follow the closing
        // parenthesis. *(p + 1) gives Add(^p,^1){*1}, which differs from an indirection on the
        // operand p, printed as ^p*1.
        if (std::int32_t p = g_.get_int(n, cdfg::DfgOpe_POINNUM); p != 0) s += "{*" + std::to_string(p) + "}";
        if (std::int32_t a = g_.get_int(n, cdfg::DfgOpe_ADDRNUM); a != 0) s += "{&" + std::to_string(a) + "}";
        return s + directives(n, cdfg::DfgOpe_DIRECTIVE);
      }
      case cdfg::DFG_EDGE_PRESEDENCE: return "^" + expr(g_.next_id(n), n);
      // The edge sits between the port written (PrevId) and the value assigned (NextId), so both
      // sides are reached from the edge alone. A target that is not a variable port prints as its
      // kind name, which makes it stand out.
      case cdfg::DFG_EDGE_BLOCKING: {
        NodeId target = g_.prev_id(n);
        std::string t = target == 0 ? "-" : (g_.kind(target) == cdfg::DFG_OUTPUT_VAR ||
                                              g_.kind(target) == cdfg::DFG_INPUT_VAR)
                                                 ? port(target)
                                                 : std::string(cdfg::node_kind_name(g_.kind(target)));
        NodeId source = g_.next_id(n);
        // In a = b = c the source of the outer edge is the inner edge, whose PrevId is b. Calling
        // body() for it gives (out a = (out b = ^c)).
        std::string src = g_.kind(source) == cdfg::DFG_EDGE_BLOCKING ? body(source) : expr(source, n);
        return "(" + t + " = " + src + ")";
      }
      case cdfg::DFG_INPUT_VAR:
      case cdfg::DFG_OUTPUT_VAR:
      case cdfg::DFG_INPUT_PARA: return port(n);
      case cdfg::DFG_INPUT_CONST: {
        // Text and number are both stored in the node. 0x1F prints as 0x1F=31, while 97 prints
        // once because the two agree.
        std::string text(g_.get_string(n, cdfg::DfgInputCnst_STRVALUE).value_or("(null)"));
        std::string value = std::to_string(g_.get_int(n, cdfg::DfgInputCnst_INTVALUE));
        return text == value ? text : text + "=" + value;
      }
      case cdfg::DFG_INPUT_STRING:
        return "\"" + std::string(g_.get_string(n, cdfg::DfgInputStr_STRING).value_or("(null)")) + "\"";
      case cdfg::DFG_SIZEOF: return "sizeof(" + expr(g_.get_node(n, cdfg::DfgSizeof_OPE), n) + ")";
      // The operand of a cast follows the type node through NextId. In sizeof(int[3]) there is no
      // operand, so only the type in parentheses is printed. The letters S and T tell that a
      // struct node and a typedef link are set.
      case cdfg::DFG_SPEC: {
        std::string s = "(";
        if (g_.get_int(n, cdfg::DfgSpec_SIGNED) == 2) s += "unsigned ";
        s += typeName(g_.get_int(n, cdfg::DfgSpec_VALTYPE));
        if (std::int32_t p = g_.get_int(n, cdfg::DfgSpec_POINTERCNT); p != 0) s += "*" + std::to_string(p);
        if (g_.get_node(n, cdfg::DfgSpec_STRUCTNODE) != 0) s += " S";
        if (g_.get_node(n, cdfg::DfgSpec_TYPEDEFLINK) != 0) s += " T";
        if (NodeId d = g_.get_node(n, cdfg::DfgSpec_DIMNODE); d != 0) s += dims(d);
        s += ")";
        if (NodeId next = g_.next_id(n); next != 0) s += expr(next, n);
        return s;
      }
      case cdfg::DFG_FUNC_CALL: {
        std::string s = "call " + std::string(g_.get_string(n, cdfg::DfgFuncCall_NAME).value_or("(null)"));
        // A type node is reported as {type} if it is empty and linked back to the call, otherwise
        // as {type?}. The expected strings contain neither, so the calls compared as text must not
        // have one.
        if (NodeId typeNode = g_.get_node(n, cdfg::DfgFuncCall_SPEC); typeNode != 0)
          s += g_.attr_count(typeNode) == 0 && g_.prev_id(typeNode) == n ? "{type}" : "{type?}";
        if (std::int32_t p = g_.get_int(n, cdfg::DfgFuncCall_POINCNT); p != 0) s += "{*" + std::to_string(p) + "}";
        if (NodeId d = g_.get_node(n, cdfg::DfgFuncCall_DIMNODE); d != 0) s += dims(d);
        // The arrow or dot comes from the call's own attribute and is shown for the first step
        // only; further members are printed by port(), which writes a dot.
        if (NodeId son = g_.get_node(n, cdfg::DfgFuncCall_STRSON); son != 0)
          s += (g_.get_int(n, cdfg::DfgFuncCall_STRSONTYPE) == 1 ? "->" : ".") + port(son);
        s += "(";
        // Tracks the node that the next argument must name as its PrevId: the call for the first
        // argument, then the argument before it. It also decides the commas, since it equals n
        // just for the first argument. A broken link is marked in front of the argument here, not
        // behind it.
        NodeId owner = n;
        for (NodeId a = g_.get_node(n, cdfg::DfgFuncCall_ARGLIST); a != 0; a = g_.next_id(a)) {
          if (owner != n) s += ",";
          if (g_.kind(a) != cdfg::DFG_PORT_INFO || g_.prev_id(a) != owner) s += "<!";
          s += expr(g_.get_node(a, cdfg::DfgPortInfo_SIGNAL), a);
          owner = a;
        }
        return s + ")" + directives(n, cdfg::DfgFuncCall_DIRECTIVE);
      }
      // Kinds without a notation print their kind name, so an unexpected node changes the line
      // instead of vanishing from it.
      default: return std::string(cdfg::node_kind_name(g_.kind(n)));
    }
  }

  // Held by reference, so the graph must outlive the printer.
  const cdfg::Graph& g_;
};

// One line per operation list entry (DFG_MANAGE_OPERATION) in creation order.
std::vector<std::string> operationLines(const cdfg::Graph& g) {
  std::vector<std::string> lines;
  Printer p(g);
  g.for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind == cdfg::DFG_MANAGE_OPERATION) {
      // Whether the list entry's value points back at the entry is the
      // statement translator's business; only the nodes below are checked.
      NodeId ope = g.get_node(v.id, cdfg::DfgOpeman_OPE);
      // Passing the PrevId of ope as its parent makes the check in expr() succeed for this top
      // node; checking starts with the nodes below it. An entry without an operation prints as a
      // dash.
      lines.push_back(p.expr(ope, g.prev_id(ope)));
    }
  });
  return lines;
}

// The last line gets its newline too, so an expected string ends in \n, and an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The visitor has no way to stop the walk, so the test for zero keeps the first match and ignores
// later ones. The result is 0 if the kind does not occur. Tests that call this rely on the
// visiting order when a graph holds several nodes of a kind.
NodeId firstOfKind(const cdfg::Graph& g, std::int32_t kind) {
  NodeId found = 0;
  g.for_each_node([&](const cdfg::NodeView& v) {
    if (found == 0 && v.kind == kind) found = v.id;
  });
  return found;
}

// Googletest builds a new fixture object for each test, so graphs are not shared between tests.
// Within a test, translate() runs the tools and loads the graph, and lines() adds the status check
// and the printing on top of it.
class Expressions : public melvat_test::ScratchDir {
 protected:
  // torvin and melvat -dcdfg over one file; the graph read back.
  Outcome translate(const std::string& source, std::vector<std::string> extra = {}) {
    // The source must be analysed before melvat runs on the result. The status is returned
    // unchecked, because tests of refused expressions expect 255.
    analyse({{"a.c", source}});
    std::vector<std::string> args = {"-notitle", "-dcdfg"};
    args.insert(args.end(), extra.begin(), extra.end());
    Outcome out = melvat(args);
    // The file is read whatever the status was, so a run that reports an unsupported expression
    // must still leave a readable graph file.
    graph_ = cdfg::read_file(path("torvin.cdfg"));
    // An ASSERT macro cannot be used in a function that returns a value, so this only records the
    // failure. The pointer may still be null after it.
    EXPECT_NE(graph_, nullptr) << out.output;
    return out;
  }

  // The operation lines of a function body.
  std::string lines(const std::string& body, std::vector<std::string> extra = {}) {
    Outcome out = translate(body, extra);
    EXPECT_EQ(out.status, 0) << out.output;
    // With no graph the empty string fails the caller's comparison instead of dereferencing null.
    return graph_ ? joined(operationLines(*graph_)) : "";
  }

  // Owns the graph of the latest translate() or lines() call. A second call replaces it, so
  // references taken from *graph_ and node ids do not carry over.
  std::unique_ptr<cdfg::Graph> graph_;
};

const char* const kDecls =
    "struct In { int b; int v[4]; };\n"
    "struct S { int f; struct In a; struct S *n; int arr[3]; int (*fp)(int); };\n"
    "int a, b, c, x, y, i, j, *p, **pp, arr[4], m[3][5];\n"
    "struct S s, *ps, sa[2];\n";

// ---- the edge cases of the expression translator -------------------------

TEST_F(Expressions, AssignmentOfASum) {
  EXPECT_EQ(lines(std::string(kDecls) + "void f(void) { a = b + 1; }\n"), "(out a = Add(^b,^1))\n");
  // The chain reads target port, edge, source; the operands hang from the
  // operation.
  const cdfg::Graph& g = *graph_;
  // From here the links are checked in both directions, which the printed text cannot do for an
  // assignment edge: target to edge, edge to operation, and each one back.
  NodeId edge = firstOfKind(g, cdfg::DFG_EDGE_BLOCKING);
  ASSERT_NE(edge, 0u);
  NodeId target = g.prev_id(edge);
  EXPECT_EQ(g.kind(target), cdfg::DFG_OUTPUT_VAR);
  EXPECT_EQ(g.next_id(target), edge);
  NodeId op = g.next_id(edge);
  EXPECT_EQ(g.kind(op), cdfg::DFG_OPERATION);
  EXPECT_EQ(g.prev_id(op), edge);
  // Attribute order of a two-operand operation.
  std::vector<cdfg::AttrId> order;
  // The order in which attributes were stored is part of the expected result, not just their
  // presence. Here the type comes first, in contrast to a compound assignment, where the left
  // operand does.
  g.for_each_attribute(op, [&](cdfg::AttrId id, const cdfg::Value&) { order.push_back(id); });
  EXPECT_EQ(order, (std::vector<cdfg::AttrId>{cdfg::DfgOpe_TYPE, cdfg::DfgOpe_DIRECTIVE, cdfg::DfgOpe_LEFT,
                                              cdfg::DfgOpe_RIGHT}));
  // The variable port refers to the declaration.
  NodeId decl = g.get_node(target, cdfg::DfgPort_DECL);
  EXPECT_EQ(g.kind(decl), cdfg::CFG_DECLARE);
  EXPECT_EQ(g.get_string(decl, cdfg::CfgDecl_NAME), "a");
}

TEST_F(Expressions, ConstantValues) {
  // torvin hands a character constant over as its code ("97"); the texts it
  // refuses (08, 0X1f, a quoted character) are checked in process below.
  EXPECT_EQ(lines("int a;\nvoid f(void) { a = 0x1F; a = 017; a = 'a'; a = -5; a = 0xff; a = 1.5; a = 0; }\n"),
            "(out a = ^0x1F=31)\n(out a = ^017=15)\n(out a = ^97)\n(out a = ^-5)\n"
            "(out a = ^0xff=255)\n(out a = ^1.5=1)\n(out a = ^0)\n");
}

TEST_F(Expressions, IndirectionAndAddress) {
  // The indirections land on the port for *p and **pp, but on the operation for *(p + 1), since no
  // single variable is dereferenced there. For &arr[2] the address flag and the subscript share
  // one port.
  EXPECT_EQ(lines(std::string(kDecls) +
                  "void f(void) { *p = 0; x = &y; **pp = 1; x = *(p + 1); p = &arr[2]; }\n"),
            "(out p*1 = ^0)\n"
            "(out x = ^y&1)\n"
            "(out pp*2 = ^1)\n"
            "(out x = Add(^p,^1){*1})\n"
            "(out p = ^arr&1[^2])\n");
}

TEST_F(Expressions, MemberAssignment) {
  EXPECT_EQ(lines(std::string(kDecls) + "void f(void) { s.f = 1; }\n"), "(out s.f = ^1)\n");
  const cdfg::Graph& g = *graph_;
  // Just the outermost port has the output kind, even though the member f is what is written. The
  // member stays an input variable and is told apart by its parent link, so the printed line has a
  // single out.
  NodeId s = firstOfKind(g, cdfg::DFG_OUTPUT_VAR);
  NodeId f = g.get_node(s, cdfg::DfgPort_STRSON);
  EXPECT_EQ(g.kind(f), cdfg::DFG_INPUT_VAR);
  EXPECT_EQ(g.get_string(f, cdfg::DfgPort_NAME), "f");
  EXPECT_EQ(g.get_node(f, cdfg::DfgPort_STRPARENT), s);
}

TEST_F(Expressions, CompoundAssignmentReadsItsTarget) {
  // No assignment edge and no output port are made: the operation itself stands for the store, and
  // its left operand is printed as a port that is read.
  EXPECT_EQ(lines(std::string(kDecls) + "void f(void) { x += 1; *p -= a; }\n"),
            "AddEqu(^x,^1)\nSubEqu(^p*1,^a)\n");
  // Attribute order: LEFT first.
  const cdfg::Graph& g = *graph_;
  NodeId op = firstOfKind(g, cdfg::DFG_OPERATION);
  // Position 1 is the first attribute. The order LEFT, TYPE, DIRECTIVE, RIGHT differs from the
  // TYPE, DIRECTIVE, LEFT, RIGHT of a plain sum.
  EXPECT_EQ(g.attr_id_at(op, 1), cdfg::DfgOpe_LEFT);
  EXPECT_EQ(g.attr_id_at(op, 2), cdfg::DfgOpe_TYPE);
  EXPECT_EQ(g.attr_id_at(op, 3), cdfg::DfgOpe_DIRECTIVE);
  EXPECT_EQ(g.attr_id_at(op, 4), cdfg::DfgOpe_RIGHT);
}

// A sequence in an operand of a conditional operator, with or without
// parentheses, is that operand's operation list: both assignments stay, in
// order, under the condition.
TEST_F(Expressions, CommaInConditionalOperandIsAnOperationList) {
  // Both spellings must give the same graph. The links are walked by hand because the printer has
  // no notation for an operation list used as an operand and would give only its kind name.
  for (const char* body : {"  c ? (a = 1, b = 2) : 0;\n", "  c ? a = 1, b = 2 : 0;\n"}) {
    Outcome out = translate(std::string("int a, b, c;\nvoid f(void) {\n") + body + "}\n");
    EXPECT_EQ(out.status, 0) << body << out.output;
    ASSERT_NE(graph_, nullptr);
    const cdfg::Graph& g = *graph_;
    NodeId op = firstOfKind(g, cdfg::DFG_OPERATION);
    // The left operand holds the part between ? and the colon. Its first list entry must point
    // back to the conditional operation.
    NodeId list = g.get_node(op, cdfg::DfgOpe_LEFT);
    ASSERT_EQ(g.kind(list), cdfg::DFG_MANAGE_OPERATION) << body;
    EXPECT_EQ(g.prev_id(list), op);
    std::vector<std::string> targets;
    // Each list entry leads to an assignment edge, and the PrevId of that edge is the port
    // written. Collecting the names in chain order checks that a = 1 comes before b = 2 and that
    // neither is lost.
    for (NodeId m = list; m != 0; m = g.next_id(m))
      targets.emplace_back(g.get_string(g.prev_id(g.get_node(m, cdfg::DfgOpeman_OPE)), cdfg::DfgPort_NAME).value_or(""));
    EXPECT_EQ(targets, (std::vector<std::string>{"a", "b"})) << body;
  }
}

TEST_F(Expressions, ConditionalWithoutCommaIsClean) {
  // The inner conditional must become the right operand directly. If it had been given a list
  // entry of its own, the printed text would have a second line.
  Outcome out = translate("int a, b, c;\nvoid f(void) { a = c ? b : (c ? 1 : 2); }\n");
  EXPECT_EQ(out.status, 0) << out.output;
  EXPECT_EQ(joined(operationLines(*graph_)), "(out a = LogCond(^c,^b,LogCond(^c,^1,^2)))\n");
}

TEST_F(Expressions, SequencesThatCannotStandAloneAreReported) {
  // Subscripted, a sequence has no operation list of its own.
  for (const char* body : {"a = (b, t)[1];", "a = (b++, t)[0];"}) {
    Outcome out = translate(std::string("int a, b, t[2], *p;\nvoid f(void) {\n  ") + body + "\n}\n");
    EXPECT_NE(out.output.find("a.c:3:Continuation description of an expression has not been supported."),
              std::string::npos)
        << body << "\n" << out.output;
    EXPECT_EQ(out.status, 255) << body;
  }
}

TEST_F(Expressions, CallToFunctionDefinedLater) {
  EXPECT_EQ(lines("int a;\nunsigned char *g(int v);\nvoid f(void) { g(a); }\n"
                  "unsigned char *g(int v) { return 0; }\n"),
            "call g(^a)\n^0\n");
  // The call is translated before the body of g, so its jump link has to be set once the
  // definition is known. The ^0 in the printed lines is the return value of g.
  const cdfg::Graph& g = *graph_;
  NodeId call = firstOfKind(g, cdfg::DFG_FUNC_CALL);
  NodeId fn = g.jump_id(call);
  ASSERT_EQ(g.kind(fn), cdfg::CFG_FUNCTION);
  EXPECT_EQ(g.get_string(fn, cdfg::CfgFunc_NAME), "g");
  // The return type is copied to the call: 2 for unsigned, type 2 for char in the numbering of
  // typeName(), and one pointer level. For the next two attributes only their presence matters,
  // not their value.
  EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_SIGNED), 2);
  EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_RETTYPE), 2);
  EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_POINTERCNT), 1);
  EXPECT_TRUE(g.has_attribute(call, cdfg::DfgFuncCall_FUNC_RETDECL));
  EXPECT_TRUE(g.has_attribute(call, cdfg::DfgFuncCall_FUNC_TYPEDEFLINK));
}

TEST_F(Expressions, EnumeratorUse) {
  // Without an explicit value D counts up from 0 to 3, and Z is given 7, so Z + D reads
  // Add(^7,^3). With -enum the names survive as parameter ports instead of being replaced by
  // numbers.
  const std::string source =
      "enum E { A, B, C, D };\nenum { Z = 7 } zv;\nint a;\nvoid f(void) { a = D; a = Z + D; }\n";
  EXPECT_EQ(lines(source), "(out a = ^3)\n(out a = Add(^7,^3))\n");
  EXPECT_EQ(lines(source, {"-enum"}), "(out a = ^para D)\n(out a = Add(^para Z,^para D))\n");
  // The enumerator's declaration is its CFG_DECLARE.
  NodeId para = firstOfKind(*graph_, cdfg::DFG_INPUT_PARA);
  NodeId decl = graph_->get_node(para, cdfg::DfgPort_DECL);
  EXPECT_EQ(graph_->kind(decl), cdfg::CFG_DECLARE);
  EXPECT_EQ(graph_->get_string(decl, cdfg::CfgDecl_NAME), "D");
}

// ---- operator families ----------------------------------------------------

TEST_F(Expressions, EveryOperatorFamily) {
  // One statement and the single line it must give. A statement that gives no line or two would
  // shift all the lines after it, so the first difference in a failure points to the statement at
  // fault.
  struct Case {
    const char* statement;
    const char* expected;
  };
  const Case cases[] = {
      {"a = b + c;", "(out a = Add(^b,^c))"},     {"a = b - c;", "(out a = Sub(^b,^c))"},
      {"a = b * c;", "(out a = Mul(^b,^c))"},     {"a = b / c;", "(out a = Div(^b,^c))"},
      {"a = b % c;", "(out a = Mod(^b,^c))"},     {"a = b << c;", "(out a = LeftShift(^b,^c))"},
      {"a = b >> c;", "(out a = RightShift(^b,^c))"}, {"a = b < c;", "(out a = Les(^b,^c))"},
      {"a = b <= c;", "(out a = LesEq(^b,^c))"},  {"a = b > c;", "(out a = Gre(^b,^c))"},
      {"a = b >= c;", "(out a = GreEq(^b,^c))"},  {"a = b == c;", "(out a = Eq(^b,^c))"},
      {"a = b != c;", "(out a = NotEq(^b,^c))"},  {"a = b & c;", "(out a = And(^b,^c))"},
      {"a = b ^ c;", "(out a = Xor(^b,^c))"},     {"a = b | c;", "(out a = Or(^b,^c))"},
      {"a = b && c;", "(out a = LogAnd(^b,^c))"}, {"a = b || c;", "(out a = LogOr(^b,^c))"},
      {"a++;", "IncP(^a)"},                       {"a--;", "DeclP(^a)"},
      {"++a;", "PInc(^a)"},                       {"--a;", "PDec(^a)"},
      {"a = +b;", "(out a = Plus(^b))"},          {"a = -b;", "(out a = Minus(^b))"},
      {"a = ~b;", "(out a = BitNot(^b))"},        {"a = !b;", "(out a = Not(^b))"},
      {"a %= b;", "ModEqu(^a,^b)"},               {"a *= b;", "MulEqu(^a,^b)"},
      {"a += b;", "AddEqu(^a,^b)"},               {"a -= b;", "SubEqu(^a,^b)"},
      {"a /= b;", "DivEqu(^a,^b)"},               {"a >>= b;", "RShiftEqu(^a,^b)"},
      {"a <<= b;", "LShiftEqu(^a,^b)"},           {"a &= b;", "AndEqu(^a,^b)"},
      {"a |= b;", "OrEqu(^a,^b)"},                {"a ^= b;", "XorEqu(^a,^b)"},
      {"a = b ? c : 1;", "(out a = LogCond(^b,^c,^1))"},
  };
  // All cases go into the body of one function, so the tools run once. This works because the
  // operation lines come out in statement order.
  std::string body, expected;
  for (const Case& c : cases) {
    body += "  " + std::string(c.statement) + "\n";
    expected += std::string(c.expected) + "\n";
  }
  EXPECT_EQ(lines("int a, b, c;\nvoid f(void) {\n" + body + "}\n"), expected);
}

TEST_F(Expressions, PrecedenceOfNestedOperators) {
  // Parentheses leave no node behind and show only in the nesting. In the second statement c * 2
  // binds tightest, then the sum, the comparison with 0 and the logical or:
  // LogOr(Eq(Add(^b,Mul(^c,^2)),^0),Not(^a)).
  EXPECT_EQ(lines("int a, b, c;\nvoid f(void) { a = (b + c) * -(b - 1); a = b + c * 2 == 0 || !a; }\n"),
            "(out a = Mul(Add(^b,^c),Minus(Sub(^b,^1))))\n"
            "(out a = LogOr(Eq(Add(^b,Mul(^c,^2)),^0),Not(^a)))\n");
}

// ---- assignments, arrays, members ----------------------------------------

TEST_F(Expressions, AssignmentChain) {
  EXPECT_EQ(lines("int a, b, c;\nvoid f(void) { a = b = c; }\n"), "(out a = (out b = ^c))\n");
  const cdfg::Graph& g = *graph_;
  // The outer edge is met first. Its NextId leads to the inner edge, but the inner edge points
  // back to b and not to the outer one, so this link can be followed one way only.
  NodeId outer = firstOfKind(g, cdfg::DFG_EDGE_BLOCKING);
  NodeId inner = g.next_id(outer);
  ASSERT_EQ(g.kind(inner), cdfg::DFG_EDGE_BLOCKING);
  // The inner edge stays after its own target.
  EXPECT_EQ(g.get_string(g.prev_id(inner), cdfg::DfgPort_NAME), "b");
}

TEST_F(Expressions, ArraysAndSubscripts) {
  // An array element as target is an output port with subscripts, and += reads the element as its
  // left operand. *arr is kept as a pointer count and is not rewritten to a subscript.
  EXPECT_EQ(lines(std::string(kDecls) +
                  "void f(void) { arr[1] = m[i][j + 1]; arr[i] += 2; x = arr[arr[0]]; x = *arr; }\n"),
            "(out arr[^1] = ^m[^i][Add(^j,^1)])\n"
            "AddEqu(^arr[^i],^2)\n"
            "(out x = ^arr[^arr[^0]])\n"
            "(out x = ^arr*1)\n");
}

// A '*' that C applies before the subscripts is the subscript [0] in front
// of them; a subscript of an operation's value is *(E + i).
TEST_F(Expressions, SubscriptsThroughIndirectionsAndOperations) {
  // (*pp)[0] becomes pp[0][0], as the indirection comes first. (p + 1)[i] needs a second sum
  // around the first, while *(p + i) already is a sum and just gets the indirection count.
  EXPECT_EQ(lines(std::string(kDecls) + "void f(void) { x = (*pp)[0]; x = (p + 1)[i]; arr[0] = *(p + i); }\n"),
            "(out x = ^pp[^0][^0])\n"
            "(out x = Add(Add(^p,^1),^i){*1})\n"
            "(out arr[^0] = Add(^p,^i){*1})\n");
}

TEST_F(Expressions, MemberPaths) {
  // Arrow and dot look the same in a member path, because port() always writes a dot. In *s.n->arr
  // the indirection applies to the whole path in C, so the count belongs to arr, the last member.
  EXPECT_EQ(lines(std::string(kDecls) +
                  "void f(void) { x = s.a.b; ps->f = x; x = ps->n->f; s.arr[2] = sa[1].f; x = s.a.v[i]; "
                  "x = (*ps).f; p = &s.f; x = *s.n->arr; }\n"),
            "(out x = ^s.a.b)\n"
            "(out ps.f = ^x)\n"
            "(out x = ^ps.n.f)\n"
            "(out s.arr[^2] = ^sa[^1].f)\n"
            "(out x = ^s.a.v[^i])\n"
            "(out x = ^ps*1.f)\n"
            "(out p = ^s.f&1)\n"
            "(out x = ^s.n.arr*1)\n");
}

// A member path hangs from a port: (ps + 1)->f is ps[1].f; a member of
// any other operation's value is refused.
TEST_F(Expressions, MemberThroughPointerArithmetic) {
  // Subtraction is turned into a negative subscript, so (ps - i)->f reads ps[Minus(^i)].f. The
  // increment ps++ in the second program has no such form and ends with a message and status 255.
  EXPECT_EQ(lines(std::string(kDecls) + "void f(void) { x = (ps + 1)->f; (ps - i)->f = x; }\n"),
            "(out x = ^ps[^1].f)\n(out ps[Minus(^i)].f = ^x)\n");
  Outcome out = translate(std::string(kDecls) + "void f(void) {\n  x = (ps++)->f;\n}\n");
  EXPECT_NE(out.output.find("a.c:6:The structure object (p+1)->x has not been supported."), std::string::npos)
      << out.output;
  EXPECT_EQ(out.status, 255);
}

TEST_F(Expressions, StandardStreams) {
  // A member with one of these two names reached through _impure_ptr is replaced as a whole:
  // neither the pointer nor the member path appears in the printed lines.
  EXPECT_EQ(lines("struct R { int _stdout; int _stderr; };\nstruct R *_impure_ptr;\nint a;\n"
                  "void f(void) { a = _impure_ptr->_stdout; a = _impure_ptr->_stderr; }\n"),
            "(out a = ^stdout)\n(out a = ^stderr)\n");
}

// The expected text starts with ^v, the return value of g, since g is defined before f. The comma
// expression (a, x) gives two lines, ^a for the dropped element and then the assignment from x.
TEST_F(Expressions, ParenthesisedValues) {
  // A call read through a precedence edge stands for itself; a cast as the
  // target of an assignment writes its operand; a parenthesised comma
  // expression gives its last value, the elements before it go first.
  EXPECT_EQ(lines("int a, x;\nint g(int v) { return v; }\nvoid f(void) { a = (g(1)); (int)x = 1; a = (a, x); }\n"),
            "^v\n(out a = call g(^1))\n(out x = ^1)\n^a\n(out a = ^x)\n");
  // The printed line (out x = ^1) does not show the cast, because the edge finds its target
  // through PrevId and that is x itself. The type node in front of x is therefore checked through
  // its links.
  const cdfg::Graph& g = *graph_;
  // The cast's DFG_SPEC leads to the written operand, which the edge follows.
  NodeId typeNode = firstOfKind(g, cdfg::DFG_SPEC);
  ASSERT_NE(typeNode, 0u);
  NodeId target = g.next_id(typeNode);
  EXPECT_EQ(g.kind(target), cdfg::DFG_OUTPUT_VAR);
  EXPECT_EQ(g.prev_id(target), typeNode);
  EXPECT_EQ(g.kind(g.next_id(target)), cdfg::DFG_EDGE_BLOCKING);
}

// ---- casts and sizeof ----------------------------------------------------

TEST_F(Expressions, CastsAndSizeof) {
  // The cast in (int)b + 1 binds tighter than the sum, so it appears inside the left operand.
  // sizeof b holds an ordinary expression, while sizeof with a type holds a type node without an
  // operand.
  EXPECT_EQ(lines("typedef struct { int q; } T;\nint a, b, *p; T t;\n"
                  "void f(void) { a = (unsigned char)b; p = (int *)&b; a = sizeof(int[3]); a = sizeof b; "
                  "a = sizeof(T *); a = (int)b + 1; }\n"),
            "(out a = (unsigned char)^b)\n"
            "(out p = (int*1)^b&1)\n"
            "(out a = sizeof((int[^3:3])))\n"
            "(out a = sizeof(^b))\n"
            "(out a = sizeof((struct*1 S T)))\n"
            "(out a = Add((int)^b,^1))\n");
}

// *(T *)p is ((T *)p)[0], and a subscript of a cast's value is *(E + i).
TEST_F(Expressions, IndirectionsThroughCasts) {
  // A cast has no port to carry a subscript or pointer count, so even *(int *)p is written as a
  // sum with 0 and the indirection on the sum. In the last statement the address count is added
  // beside the indirection and the two are not cancelled.
  EXPECT_EQ(lines("int a, *p;\nvoid f(void) { a = *(int *)p; a = ((short *)p)[a + 1]; p = &((int *)p)[2]; }\n"),
            "(out a = Add((int*1)^p,^0){*1})\n"
            "(out a = Add((short*1)^p,Add(^a,^1)){*1})\n"
            "(out p = Add((int*1)^p,^2){*1}{&1})\n");
}

// ---- calls ---------------------------------------------------------------

TEST_F(Expressions, CallsWithArgumentsAndDesignators) {
  // The first two lines, ^v and ^p, are the return values of g and h, which are defined ahead of
  // f. Calling through (*fp) or (*s.fp) prints the same as calling through the plain name, whereas
  // the star in *h() applies to the returned pointer and shows as {*1}.
  EXPECT_EQ(lines(std::string(kDecls) +
                  "int g(int v, int w) { return v; }\nint (*fp)(int);\nint (*fps[3])(int);\n"
                  "int *h(void) { return p; }\n"
                  "void f(void) { a = g(b, c + 1); g(g(1, 2), \"s\"); s.fp(3); ps->fp(4); (*fp)(5); "
                  "fps[2](6); a = *h(); (*s.fp)(7); }\n"),
            "^v\n"
            "^p\n"
            "(out a = call g(^b,Add(^c,^1)))\n"
            "call g(call g(^1,^2),^\"s\")\n"
            "call s.fp(^3)\n"
            "call ps->fp(^4)\n"
            "call fp(^5)\n"
            "call fps[^2](^6)\n"
            "(out a = call h{*1}())\n"
            "call s.fp(^7)\n");
}

TEST_F(Expressions, PrototypeOnlyCallee) {
  const std::string source = "int a;\nunsigned short *k(int);\nvoid f(void) { a = *k(1); }\n";
  EXPECT_EQ(lines(source), "(out a = call k{*1}(^1))\n");
  {
    // The inner block ends the life of this reference before the second lines() call replaces the
    // graph it refers to.
    const cdfg::Graph& g = *graph_;
    NodeId call = firstOfKind(g, cdfg::DFG_FUNC_CALL);
    // There is no function node to jump to, yet the return type is still known from the prototype:
    // 2 for unsigned, 3 for short and one pointer level.
    EXPECT_EQ(g.jump_id(call), 0u);
    EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_SIGNED), 2);
    EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_RETTYPE), 3);
    EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_POINTERCNT), 1);
  }
  // With -pf the prototype is translated and the call is bound to it.
  EXPECT_EQ(lines(source, {"-pf"}), "(out a = call k{*1}(^1))\n");
  const cdfg::Graph& g = *graph_;
  NodeId call = firstOfKind(g, cdfg::DFG_FUNC_CALL);
  EXPECT_EQ(g.kind(g.jump_id(call)), cdfg::CFG_PROTO_FUNC);
  EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_RETTYPE), 3);
  EXPECT_EQ(g.get_int(call, cdfg::DfgFuncCall_FUNC_POINTERCNT), 1);
}

// ---- directives ----------------------------------------------------------

TEST_F(Expressions, DirectivesOnOperatorsAndCalls) {
  // The directive belongs to the operation or call on its line, not to the assignment, so @38:tag
  // m1 stands inside the assignment's parentheses. The word synthesis is not part of the stored
  // text.
  EXPECT_EQ(lines("int a, b, c;\nint g(int v) { return v; }\nvoid f(void) {\n"
                  "  a = b * c; //synthesis tag m1\n"
                  "  g(a); //synthesis process\n"
                  "}\n"),
            "^v\n(out a = Mul(^b,^c)@38:tag m1)\ncall g(^a)@26:process\n");
}

// ---- the CDFG file -------------------------------------------------------

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  // Writes the highest byte first, whatever the byte order of the machine: 0x10 becomes 00 00 00
  // 10.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}
// A string is a two-byte length, high byte first, then its characters without a terminating zero,
// so a.c takes 5 bytes and an empty string 2. Lengths above 65535 would not fit in the two bytes.
void putString(std::vector<unsigned char>& out, const std::string& s) {
  out.push_back(static_cast<unsigned char>(s.size() >> 8));
  out.push_back(static_cast<unsigned char>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
// Kind 5 uses the text and ignores the value; the other kinds use the value and ignore the text.
struct Attr {
  std::uint32_t id, kind, value;
  std::string text;
};
// One node record up to and including its line; the 4 bytes of the column
// follow it in the file.
std::vector<unsigned char> nodeRecord(std::uint32_t id, std::uint32_t kind, std::uint32_t prev, std::uint32_t next,
                                      const std::vector<Attr>& attrs, const std::string& file, std::uint32_t line) {
  // The head is six 32-bit words, 24 bytes, and the last of them is the attribute count that tells
  // a reader how many attributes follow. A number attribute adds 12 bytes, a string attribute 10
  // plus its length.
  std::vector<unsigned char> out;
  put32(out, id);
  put32(out, kind);
  put32(out, prev);
  put32(out, next);
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(attrs.size()));
  for (const Attr& a : attrs) {
    put32(out, a.id);
    put32(out, a.kind);
    if (a.kind == 5)
      putString(out, a.text);
    else
      put32(out, a.value);
  }
  putString(out, file);
  put32(out, line);
  return out;
}

// Clamps the end and gives an empty result for a start past the end. A file that is too short then
// fails the comparison with a readable difference instead of reading out of range.
std::vector<unsigned char> slice(const std::vector<unsigned char>& v, std::size_t at, std::size_t n) {
  if (at > v.size()) return {};
  return std::vector<unsigned char>(v.begin() + static_cast<std::ptrdiff_t>(at),
                                    v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), at + n)));
}

TEST_F(Expressions, FileOfATinyProgram) {
  // One initialised variable.  In creation order: the root, the declaration
  // (2), the initialiser's constant (3) and the precedence edge that reads it
  // (4), the declaration wrapper (5), the file (6).
  analyse({{"a.c", "int v = 0x10;\n"}});
  Outcome out = melvat({"-notitle"});
  ASSERT_EQ(out.status, 0) << out.output;
  std::vector<unsigned char> file = bytes("torvin.cdfg");

  // The root: LANG then ELEMENT (the file node), no file name: 58 bytes.
  std::vector<unsigned char> root = nodeRecord(1, 16, 0, 0, {{2, 2, 1, ""}, {1, 6, 6, ""}}, "", 0);
  put32(root, 0);
  // 24 bytes of head, two number attributes of 12 each, 2 for the empty file name, 4 for the line
  // and 4 for the column make 58. This checks the expected record itself before it is compared
  // with the file.
  ASSERT_EQ(root.size(), 58u);
  EXPECT_EQ(slice(file, 0, 58), root);

  // The constant and the edge, found behind the declaration's record.
  std::vector<unsigned char> constant =
      nodeRecord(3, cdfg::DFG_INPUT_CONST, 4, 0, {{1, 5, 0, "0x10"}, {2, 2, 16, ""}}, "a.c", 1);
  std::vector<unsigned char> edge = nodeRecord(4, cdfg::DFG_EDGE_PRESEDENCE, 2, 3, {}, "a.c", 1);
  // Only the first 8 bytes, id and kind, are searched for. Searching for the whole record would
  // report just that it was not found, while comparing it afterwards shows which bytes differ.
  auto at = std::search(file.begin(), file.end(), constant.begin(), constant.begin() + 8);
  ASSERT_NE(at, file.end());
  std::size_t offset = static_cast<std::size_t>(at - file.begin());
  EXPECT_EQ(slice(file, offset, constant.size()), constant);
  std::vector<unsigned char> zero(4, 0);
  EXPECT_EQ(slice(file, offset + constant.size(), 4), zero) << "column of the constant";
  // Records follow each other without a gap, so the edge starts right after the constant: 59 bytes
  // up to its line plus 4 for the column.
  offset += constant.size() + 4;
  EXPECT_EQ(slice(file, offset, edge.size()), edge);
  EXPECT_EQ(slice(file, offset + edge.size(), 4), zero) << "column of the edge";

  // Read back: the declaration's initialiser is the edge.
  graph_ = cdfg::read_file(path("torvin.cdfg"));
  ASSERT_NE(graph_, nullptr);
  EXPECT_EQ(graph_->kind(2), cdfg::CFG_DECLARE);
  // The declaration leads to the edge (4) and not to the constant (3), which is one more step
  // along the edge's NextId.
  EXPECT_EQ(graph_->get_node(2, cdfg::CfgDecl_INIT), 4u);
}

// ---- depth ---------------------------------------------------------------

TEST_F(Expressions, DeeplyNestedSourceExpression) {
  // As deep as the parser takes: 1000 parenthesised sums.
  std::string source = "int a, b;\nvoid f(void) {\n  a = ";
  // Each level goes on a line of its own, so no source line grows with the depth. The closing
  // parentheses must match in number.
  for (int i = 0; i < 1000; ++i) source += "(b +\n";
  source += "b";
  for (int i = 0; i < 1000; ++i) source += ")";
  source += ";\n}\n";
  Outcome out = translate(source);
  ASSERT_EQ(out.status, 0) << out.output.substr(0, 2000);
  // One operation per plus sign is expected. The assignment itself is an edge and does not count.
  std::size_t adds = 0;
  graph_->for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind == cdfg::DFG_OPERATION) ++adds;
  });
  EXPECT_EQ(adds, 1000u);
}

// Builds `b + (b + (... + b))` nested `depth` deep directly in the node store
// and translates it in process, so that depths beyond what the parser takes
// are checked (twice the 5000 levels the translator is built for).
TEST(ExpressionDepth, VeryDeepNestingDoesNotExhaustTheStack) {
  // The node store has no handle and is shared by the tests in this process, so it must be set up
  // before the first createNode() and released at the end of the test.
  ASSERT_EQ(ast::initStore(), 0);
  const int depth = 10000;
  ast::NodeId b = ast::createNode(ast::C_declarator);
  ast::setText(b, 3, "b");
  // Wraps a node as a primary expression. The same wrapper serves for a use of the variable and
  // for a parenthesised sum, which is how the levels nest.
  auto use = [&](ast::NodeId primary) {
    ast::NodeId p = ast::createNode(ast::C_postfix_expression);
    ast::setNode(p, 1, primary);
    return p;
  };
  // The tree is built from the innermost operand outwards in a loop, so building it takes no stack
  // and only the translation is put to the test.
  ast::NodeId inner = use(b);
  for (int i = 0; i < depth; ++i) {
    ast::NodeId add = ast::createNode(ast::C_add_operator);
    ast::setNode(add, 1, use(b));
    ast::setNode(add, 2, inner);
    inner = use(add);  // parenthesised
  }
  translator::TranslationContext ctx;
  translator::installCodeTranslators(ctx);
  NodeId result = translator::genOperator(ctx, inner, 0, 0, 0);
  ASSERT_NE(result, 0u);
  // The outermost sum stands for itself; walk down the right operands.
  int operations = 0;
  // Goes down in a loop as well. It ends at the innermost b, which is a precedence edge and not an
  // operation, so the count must be exactly the depth.
  for (NodeId n = result; n != 0 && ctx.graph.kind(n) == cdfg::DFG_OPERATION; ++operations)
    n = ctx.graph.get_node(n, cdfg::DfgOpe_RIGHT);
  EXPECT_EQ(operations, depth);
  ast::freeStore();
}

// Calls nested in each other's argument, and conditionals nested in each
// other's else part, 5000 deep.
TEST(ExpressionDepth, DeeplyNestedCallsAndConditionals) {
  ASSERT_EQ(ast::initStore(), 0);
  const int depth = 5000;
  ast::NodeId b = ast::createNode(ast::C_declarator);
  ast::setText(b, 3, "b");
  auto use = [&](ast::NodeId primary) {
    ast::NodeId p = ast::createNode(ast::C_postfix_expression);
    ast::setNode(p, 1, primary);
    return p;
  };
  // Appends c as the last child: the first child hangs from the down link, later ones are chained
  // left and right, and each child gets an up link. Children must be added in source order.
  auto child = [](ast::NodeId parent, ast::NodeId c) {
    ast::NodeId last = ast::down(parent);
    if (last == 0) {
      ast::setDown(parent, c);
    } else {
      while (ast::right(last) != 0) last = ast::right(last);
      ast::setRight(last, c);
      ast::setLeft(c, last);
    }
    ast::setUp(c, parent);
  };
  ast::NodeId call = use(b);
  ast::NodeId cond = use(b);
  // Each round wraps the results of the round before, so call and cond both grow by one level per
  // step. Starting them from a plain use of b gives the walks below a node to stop at.
  for (int i = 0; i < depth; ++i) {
    ast::NodeId g = ast::createNode(ast::C_identifier);
    ast::setText(g, 1, "g");
    ast::setInteger(g, 2, 25);
    ast::NodeId outer = ast::createNode(ast::C_funccall_statement);
    child(outer, use(g));
    ast::NodeId list = ast::createNode(ast::C_argument_expression_list);
    child(outer, list);
    ast::NodeId argument = ast::createNode(ast::C_assignment_expression);
    child(list, argument);
    child(argument, call);
    call = outer;

    ast::NodeId c = ast::createNode(ast::C_conditional_expression);
    // The array order is the order in which the parts become children: condition, selection, else.
    // The nested conditional goes into the else part, so the depth builds up along one side.
    ast::NodeId parts[3] = {ast::createNode(ast::C_conditional_cond), ast::createNode(ast::C_conditional_selection),
                            ast::createNode(ast::C_conditional_else)};
    child(parts[0], use(b));
    child(parts[1], use(b));
    child(parts[2], cond);
    for (ast::NodeId part : parts) child(c, part);
    cond = use(c);
  }
  translator::TranslationContext ctx;
  translator::installCodeTranslators(ctx);
  NodeId outerCall = translator::genOperator(ctx, call, 0, 0, 0);
  ASSERT_EQ(ctx.graph.kind(outerCall), cdfg::DFG_FUNC_CALL);
  int calls = 0;
  // Follows the first argument of each call to the signal it carries. The innermost argument is a
  // precedence edge to b, where the loop ends.
  for (NodeId n = outerCall; ctx.graph.kind(n) == cdfg::DFG_FUNC_CALL; ++calls)
    n = ctx.graph.get_node(ctx.graph.get_node(n, cdfg::DfgFuncCall_ARGLIST), cdfg::DfgPortInfo_SIGNAL);
  EXPECT_EQ(calls, depth);
  // Each nested call must be recorded once, none twice. It is checked before the conditionals are
  // translated with the same context.
  EXPECT_EQ(ctx.callList.size(), static_cast<std::size_t>(depth));
  NodeId outerCond = translator::genOperator(ctx, cond, 0, 0, 0);
  int conditionals = 0;
  // The else part is the right operand, so this is the same walk down the right side as for the
  // nested sums.
  for (NodeId n = outerCond; ctx.graph.kind(n) == cdfg::DFG_OPERATION; ++conditionals)
    n = ctx.graph.get_node(n, cdfg::DfgOpe_RIGHT);
  EXPECT_EQ(conditionals, depth);
  ast::freeStore();
}

// Constant texts the scanner does not produce, in process.
TEST(ExpressionShapes, ConstantTexts) {
  ASSERT_EQ(ast::initStore(), 0);
  translator::TranslationContext ctx;
  translator::installCodeTranslators(ctx);
  // The value is the leading number read as 32 bits: 12abc gives 12, 0777 gives 7*64 + 7*8 + 7 =
  // 511, 0xFFFFFFFF wraps to -1 and 4294967297, which is 2^32 + 1, wraps to 1. A text with no
  // leading digits gives 0.
  struct Case {
    const char* text;
    std::int32_t value;
  } const cases[] = {{"08", 8},   {"0X1f", 31}, {"0", 0},          {"0777", 511},      {"12abc", 12},
                     {"'a'", 0}, {"'\\n'", 0}, {"-0", 0},    {"0xFFFFFFFF", -1}, {"4294967297", 1}, {"0x", 0}};
  for (const Case& c : cases) {
    ast::NodeId k = ast::createNode(ast::C_constant);
    ast::setText(k, 1, c.text);
    ast::NodeId p = ast::createNode(ast::C_postfix_expression);
    ast::setNode(p, 1, k);
    NodeId edge = translator::genOperator(ctx, p, 0, 0, 0);
    // The result of a constant is the precedence edge that reads it, and the constant itself is
    // one step further. Its text must be kept unchanged, even where the number is cut off or
    // wraps.
    NodeId constant = ctx.graph.next_id(edge);
    EXPECT_EQ(ctx.graph.get_int(constant, cdfg::DfgInputCnst_INTVALUE), c.value) << c.text;
    EXPECT_EQ(ctx.graph.get_string(constant, cdfg::DfgInputCnst_STRVALUE), c.text);
  }
  ast::freeStore();
}

// A comma walk and the debug line for a node that is not an expression.
TEST(ExpressionShapes, CommaWalkGivesTheLastValue) {
  ASSERT_EQ(ast::initStore(), 0);
  ast::NodeId x = ast::createNode(ast::C_declarator);
  ast::setText(x, 3, "x");
  ast::NodeId y = ast::createNode(ast::C_declarator);
  ast::setText(y, 3, "y");
  ast::NodeId px = ast::createNode(ast::C_postfix_expression);
  ast::setNode(px, 1, x);
  ast::NodeId py = ast::createNode(ast::C_postfix_expression);
  ast::setNode(py, 1, y);
  // Makes y the right sibling of x, which is how a comma list is represented here; only the first
  // element is handed to genOperator().
  ast::appendRight(px, py);
  translator::TranslationContext ctx;
  translator::installCodeTranslators(ctx);
  // The capture covers both translations, so comparing the whole output below also shows that the
  // comma walk itself prints nothing.
  testing::internal::CaptureStdout();
  // x is translated too, though its value is dropped: the result is the edge to y, and both
  // variables leave an entry in the fixup list.
  NodeId r = translator::genOperator(ctx, px, 0, 0, 0);
  // A statement node has no expression translator, so the call returns 0 and prints one line with
  // the node's type name instead of stopping the program.
  ast::NodeId bad = ast::createNode(ast::C_statement);
  EXPECT_EQ(translator::genOperator(ctx, bad, 0, 0, 0), 0u);
  std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ctx.graph.kind(r), cdfg::DFG_EDGE_PRESEDENCE);
  EXPECT_EQ(ctx.graph.get_string(ctx.graph.next_id(r), cdfg::DfgPort_NAME), "y");
  EXPECT_EQ(printed, "Error10002:genOperator NODE NG:C_statement\n");
  // Both ports wait for their declarations in the fixup list.
  EXPECT_EQ(ctx.fixups.size(), 2u);
  ast::freeStore();
}

}  // namespace
