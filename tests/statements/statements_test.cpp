// Statements and control flow end to end: C text through the real torvin and
// melvat, the CDFG file read back and a function body printed compactly.
//
// Printout: one line per CFG node, "KIND attr=value ...", attributes in the
// order the node holds them.  An operation list is printed inline as
// [e1; e2] with each expression in a functional form (x=Add(a,1)); a node
// attribute leading to a further chain shows as "Name=>" and the chain
// follows, indented, under a "Name:" line.  "jump=KIND@line" is the JumpId's
// target; "!prev" marks a node whose PrevId is not its predecessor (or its
// owner for the first node of a chain).
#include <memory>
#include <string>
#include <vector>

#include "cdfg/cdfg_file.h"
#include "cdfg/vocabulary.h"
#include "translator/gen_code.h"
#include "melvat_fixture.h"

namespace melvat_test {
namespace {

using cdfg::NodeId;

// The private methods call each other: chain() walks siblings and hands each one to node(), and
// node() goes back to chain() for an attribute that leads to further control nodes, to
// operationList() for an operation chain and to expr() for a single expression. No text is kept
// between calls. The graph is only borrowed, so it must outlive the Printer.
class Printer {
 public:
  explicit Printer(const cdfg::Graph& g) : g_(g) {}

  // Prints a whole sibling chain by following NextId from head. PrevId is checked against a moving
  // expectation: the owner for the head, then the node just printed. Callers must therefore pass
  // the node whose attribute holds head, or the first line gets a "!prev" mark. A head of 0 gives
  // an empty string.
  std::string chain(NodeId owner, NodeId head, int depth) {
    std::string out;
    NodeId expected = owner;
    // Ends the walk after a million siblings, so a NextId link that loops back cannot hang the
    // test. It counts one chain only; nested chains start a count of their own.
    int guard = 0;
    for (NodeId n = head; n != 0 && guard < 1000000; n = g_.next_id(n), ++guard) {
      out += node(n, expected, depth);
      expected = n;
    }
    return out;
  }

  // Renders one expression by recursion over the DFG links. Node 0 prints as "0", and anything
  // more than 50 levels down is cut to "...", which also ends a cyclic expression. Reading
  // expected strings needs care here: a missing operand and the constant 0 look the same.
  std::string expr(NodeId n, int depth = 0) {
    if (n == 0) return "0";
    if (depth > 50) return "...";
    auto name = [&](cdfg::AttrId a) { return std::string(g_.get_string(n, a).value_or("")); };
    auto sub = [&](cdfg::AttrId a) { return expr(g_.get_node(n, a), depth + 1); };
    switch (g_.kind(n)) {
      // An edge uses PrevId and NextId as its two operands and not as sibling links: PrevId leads
      // to the assigned side, NextId to the value. For "x = a + 1" they give "x" and "Add(a,1)",
      // joined as "x=Add(a,1)".
      case cdfg::DFG_EDGE_BLOCKING:
        return expr(g_.prev_id(n), depth + 1) + "=" + expr(g_.next_id(n), depth + 1);
      // This edge is transparent: only what its NextId leads to is printed, so the node itself
      // leaves no trace in the expected text.
      case cdfg::DFG_EDGE_PRESEDENCE:
        return expr(g_.next_id(n), depth + 1);
      case cdfg::DFG_INPUT_VAR:
      case cdfg::DFG_OUTPUT_VAR:
      case cdfg::DFG_INPUT_PARA:
        return name(cdfg::DfgPort_NAME);
      case cdfg::DFG_INPUT_CONST:
        return name(cdfg::DfgInputCnst_STRVALUE);
      case cdfg::DFG_SIZEOF:
        return "Sizeof(" + sub(cdfg::DfgSizeof_OPE) + ")";
      // The operand of a cast hangs on NextId. The target type is not printed, so "(void)x" and
      // "(int)x" both read "Cast(x)".
      case cdfg::DFG_SPEC:
        return "Cast(" + expr(g_.next_id(n), depth + 1) + ")";
      // The operator name comes from the vocabulary, less its "CALC_" prefix. Operands follow in
      // the order condition, left, right, so "a ? x : y" becomes "LogCond(a,x,y)". A right operand
      // of 0 is left out, which gives unary forms such as "IncP(i)"; a left operand of 0 would
      // still show as "0".
      case cdfg::DFG_OPERATION: {
        std::int32_t type = g_.get_int(n, cdfg::DfgOpe_TYPE);
        std::string op(cdfg::value_name(cdfg::DFG_OPERATION, cdfg::DfgOpe_TYPE, type));
        if (op.rfind("CALC_", 0) == 0) op = op.substr(5);
        std::string args;
        if (g_.has_attribute(n, cdfg::DfgOpe_COND)) args = sub(cdfg::DfgOpe_COND) + ",";
        args += sub(cdfg::DfgOpe_LEFT);
        if (g_.get_node(n, cdfg::DfgOpe_RIGHT) != 0) args += "," + sub(cdfg::DfgOpe_RIGHT);
        return op + "(" + args + ")";
      }
      case cdfg::DFG_FUNC_CALL: {
        std::string args;
        // Arguments are a sibling chain of port nodes, and the expression passed is found one step
        // further, under each port's SIGNAL attribute. Walking NextId keeps the order of the
        // arguments.
        for (NodeId a = g_.get_node(n, cdfg::DfgFuncCall_ARGLIST); a != 0; a = g_.next_id(a))
          args += (args.empty() ? "" : ",") + expr(g_.get_node(a, cdfg::DfgPortInfo_SIGNAL), depth + 1);
        return name(cdfg::DfgFuncCall_NAME) + "(" + args + ")";
      }
      // A kind without a form of its own shows its kind name, so an unexpected node turns up in
      // the compared text and does not vanish.
      default:
        return std::string(cdfg::node_kind_name(g_.kind(n)));
    }
  }

 private:
  // A range test, so it depends on the numeric order of the kinds in the vocabulary: a kind added
  // between these two is treated as an expression and printed inline, one outside them is printed
  // as a nested chain.
  static bool isExpressionKind(std::int32_t k) { return k >= cdfg::DFG_OPERATION && k <= cdfg::DFG_PORT_LIST; }

  // Builds the node's own line first and puts attributes that lead to further chains aside in
  // nested. They are printed after the line is finished, jump and "!prev" included, so each node
  // keeps to one line however many chains it owns.
  std::string node(NodeId n, NodeId expectedPrev, int depth) {
    std::int32_t kind = g_.kind(n);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += cdfg::node_kind_name(kind);
    std::vector<std::pair<std::string, NodeId>> nested;
    // Declarations are cut down to their name. Types and other attributes are not part of the
    // text, so tests that compare printouts do not check them.
    if (kind == cdfg::CFG_DECLARE) {
      line += " " + std::string(g_.get_string(n, cdfg::CfgDecl_NAME).value_or(""));
    } else if (kind == cdfg::DFG_MANAGE_OPERATION) {
      line += " " + expr(g_.get_node(n, cdfg::DfgOpeman_OPE));
    } else {
      // Attribute positions count from 1. Only attributes the node really holds are visited, so an
      // absent attribute prints nothing while one that is present but empty prints "=0". The
      // expected texts rely on this: a CFG_STATE_IF without a directive shows no DIRECTIVE at all,
      // a CFG_STATE_BEGIN shows "CfgStateBegin_DIRECTIVE=0".
      for (std::int32_t i = 1; i <= g_.attr_count(n); ++i) {
        cdfg::AttrId a = g_.attr_id_at(n, i);
        std::string name(cdfg::attribute_name(kind, a));
        // Attributes the vocabulary has no name for on this kind fall back to their number, which
        // is where "#4" on CFG_STATE_END and "#1", "#2" and "#3" on CFG_COMMENT come from.
        if (name.empty()) name = "#" + std::to_string(a);
        cdfg::Value v = g_.attribute(n, a);
        line += " " + name;
        if (v.kind == cdfg::ATTR_STRING) {
          line += "=\"" + std::string(v.text.value_or("")) + "\"";
        } else if (v.kind != cdfg::ATTR_NODE) {
          // The number is always printed, and its vocabulary name is added only if there is one: a
          // loop type reads "5(LOOP_FOR)", a directive type just "42".
          line += "=" + std::to_string(v.integer);
          std::string_view value = cdfg::value_name(kind, a, static_cast<std::int32_t>(v.integer));
          if (!value.empty()) line += "(" + std::string(value) + ")";
        } else {
          // For a node attribute the integer is a node id. The id itself is never printed, since
          // it would tie the expected text to the order in which nodes are created.
          NodeId target = static_cast<NodeId>(v.integer);
          if (target == 0) {
            line += "=0";
          } else if (g_.kind(target) == cdfg::DFG_MANAGE_OPERATION) {
            // The node is passed as the owner, because the first operation of the list must have
            // it as PrevId.
            line += "=" + operationList(n, target);
          } else if (isExpressionKind(g_.kind(target))) {
            line += "=" + expr(target);
          } else {
            line += "=>";
            nested.emplace_back(name, target);
          }
        }
      }
    }
    // A jump target is named by kind and source line only. Two targets of the same kind on one
    // line cannot be told apart here, so a test that needs the exact node must compare ids, as
    // LongBodyAndDeepNesting does.
    if (NodeId jump = g_.jump_id(n); jump != 0)
      line += " jump=" + std::string(cdfg::node_kind_name(g_.kind(jump))) + "@" + std::to_string(g_.line(jump));
    if (g_.prev_id(n) != expectedPrev) line += " !prev";
    std::string out = line + "\n";
    for (const auto& [name, target] : nested) {
      // Nested text steps in twice: at depth 0 the "Name:" line gets 2 spaces and the nodes below
      // it, printed at depth 2, get 4. The node is handed to chain() as owner of the nested head.
      out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + name + ":\n";
      out += chain(n, target, depth + 2);
    }
    return out;
  }

  // "[e1; e2]" for a chain of DFG_MANAGE_OPERATION nodes.
  std::string operationList(NodeId owner, NodeId head) {
    // Links are checked as in chain(), but the "!prev" mark lands inside the brackets, right
    // behind the element concerned. An element of another kind is shown by its kind name, so a
    // wrongly linked list stays visible.
    std::string out = "[";
    NodeId expected = owner;
    for (NodeId m = head; m != 0; m = g_.next_id(m)) {
      if (m != head) out += "; ";
      out += g_.kind(m) == cdfg::DFG_MANAGE_OPERATION ? expr(g_.get_node(m, cdfg::DfgOpeman_OPE))
                                                      : std::string(cdfg::node_kind_name(g_.kind(m)));
      if (g_.prev_id(m) != expected) out += " !prev";
      expected = m;
    }
    return out + "]";
  }

  const cdfg::Graph& g_;
};

// A test first calls translate(), which fills run_ and graph_; function(), body() and locals()
// then read graph_ and need it to be non-null. Tests that expect melvat to fail call analyse() and
// melvat() themselves and look only at run_.
class Statements : public ScratchDir {
 protected:
  // Analyses `source` as a.c and translates it with melvat -dcdfg; melvat
  // must succeed.  Keeps the graph read back from the CDFG file.
  void translate(const std::string& source) {
    // The analysis has to come first, since melvat works on what it leaves behind. The ASSERT
    // macros return from the function they stand in and so need a void one; the results are
    // therefore handed on through run_ and graph_ and not as a return value.
    analyse({{"a.c", source}});
    run_ = melvat({"-notitle", "-dcdfg"});
    ASSERT_EQ(run_.status, 0) << run_.output;
    cdfg::ReadError error;
    graph_ = cdfg::read_file(path("torvin.cdfg"), &error);
    ASSERT_NE(graph_, nullptr) << cdfg::describe(error);
  }

  // Scans every node of the graph, since the visitor has no way to stop early. If several
  // CFG_FUNCTION nodes carry the name, the last one visited wins; 0 means none was found.
  NodeId function(const std::string& name) const {
    NodeId found = 0;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (v.kind == cdfg::CFG_FUNCTION && graph_->get_string(v.id, cdfg::CfgFunc_NAME) == name) found = v.id;
    });
    return found;
  }

  // The statements of a function (CfgFunc_STARTCFG), printed.
  std::string body(const std::string& name = "f") {
    NodeId fn = function(name);
    // A non-fatal check, because a fatal one cannot be used in a function that returns a string.
    // The name in the message tells a missing function from one with an empty body.
    EXPECT_NE(fn, 0u) << "no function " << name;
    Printer p(*graph_);
    // The function node is the owner of its statement chain, so the first statement must have it
    // as PrevId or the printout shows "!prev".
    return p.chain(fn, graph_->get_node(fn, cdfg::CfgFunc_STARTCFG), 0);
  }

  // Declarations hoisted out of the body hang on an attribute of their own, apart from the
  // statement chain, so a declaration printed here must not be expected in body() as well.
  std::string locals(const std::string& name = "f") {
    NodeId fn = function(name);
    Printer p(*graph_);
    return p.chain(fn, graph_->get_node(fn, cdfg::CfgFunc_DECLARE), 0);
  }

  // Counts how often melvat printed its debug text for a statement. The search is letter for
  // letter and the tests expect 0, so a search text that melvat never prints would let those
  // checks pass whatever happens.
  std::size_t debugLines() const {
    std::size_t count = 0;
    for (std::size_t at = run_.output.find("Statememt NODE"); at != std::string::npos;
         at = run_.output.find("Statememt NODE", at + 1))
      ++count;
    return count;
  }

  // Status and output of the latest melvat run; the output is added to failure messages to show
  // why a translation went wrong.
  Outcome run_;
  // Owns the graph that the Printer objects in body() and locals() refer to. Each translate()
  // replaces it, so node ids from an earlier call must not be kept.
  std::unique_ptr<cdfg::Graph> graph_;
};

// The dividing line is the first statement: x, y, z and the comment between them go to the
// function's declaration chain, while "late" stays in place as a CFG_DECLARE_DEF that wraps its
// CFG_DECLARE.
TEST_F(Statements, LeadingDeclarationsAreHoistedAndStatementsChained) {
  translate(R"(int f(int a)
{
  int x, y;
  /* counters */
  int z;
  x = a + 1;
  y;
  z = 0;
  int late;
  late = x;
  return x;
}
)");
  EXPECT_EQ(locals(),
            "CFG_DECLARE x\n"
            "CFG_DECLARE y\n"
            "CFG_COMMENT #1=0 #2=\" counters \"\n"
            "CFG_DECLARE z\n");
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=Add(a,1)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[z=0]\n"
            "CFG_DECLARE_DEF CfgDeclDef_DECL=>\n"
            "  CfgDeclDef_DECL:\n"
            "    CFG_DECLARE late\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[late=x]\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
  EXPECT_EQ(debugLines(), 0u) << run_.output;
}

TEST_F(Statements, ExpressionStatementKinds) {
  translate(R"(int g(int);
void f(int a)
{
  int x, y;
  x = 1, y = 2;
  (x = 3);
  (void)x;
  a ? x : y;
  sizeof x;
  x += 2;
  g(x);
  { int t; t = x; }
  return;
}
)");
  // One source statement gives one datapath, and a comma adds entries to its list. Parentheses
  // leave no trace, but "x += 2" stays an operation, AddEqu, and does not become an assignment
  // edge. In the inner block even a leading declaration stays in place as a CFG_DECLARE_DEF. The
  // block's BEGIN and END are siblings of its statements, linked by jumps both ways.
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=1; y=2]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=3]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[Cast(x)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[LogCond(a,x,y)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[Sizeof(x)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[AddEqu(x,2)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[g(x)]\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@12\n"
            "CFG_DECLARE_DEF CfgDeclDef_DECL=>\n"
            "  CfgDeclDef_DECL:\n"
            "    CFG_DECLARE t\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[t=x]\n"
            "CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@12\n"
            "CFG_RETURN CfgReturn_EXP=0\n");
  EXPECT_EQ(debugLines(), 0u) << run_.output;
}

// Each element of a comma-separated statement is translated once, alone: no
// element is lost or repeated, and a call lands once on the call list.
TEST_F(Statements, CommaSequencesTranslateEachElementOnce) {
  translate(R"(int g(int v) { return v; }
void f(int a)
{
  int x, y;
  g(1), g(2);
  x, y, a;
  (int)x, y;
}
)");
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[g(1); g(2)]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x; y; a]\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[Cast(x); y]\n");
  std::size_t calls = 0;
  // Counts calls over the whole graph and not only in the printed body, so a second copy of a call
  // that no statement leads to is found too. Each call must jump to the node of g, which is
  // defined in this source.
  graph_->for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind != cdfg::DFG_FUNC_CALL) return;
    ++calls;
    EXPECT_EQ(graph_->jump_id(v.id), function("g"));
  });
  EXPECT_EQ(calls, 2u);
}

TEST_F(Statements, IfWithAndWithoutElseAndNested) {
  translate(R"(int f(int a)
{
  int x;
  if (a) x = 1; else x = 2;
  if (a) { x = 3; }
  if (a) if (x) x = 4; else x = 5;
  if (a) ; else { }
  return x;
}
)");
  // IF and ENDIF are siblings, and the branches hang below the IF. The third statement shows the
  // "else" going with the nearest "if": x=5 sits under the inner one and the outer has no
  // CFG_IF_ELSE. In the last statement a lone ";" leaves the branch at 0, while "{ }" still gives
  // a BEGIN and END pair.
  EXPECT_EQ(body(),
            "CFG_STATE_IF CfgStateIf_CONDOPE=[a] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=>\n"
            "      CfgIfThen_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=1]\n"
            "    CFG_IF_ELSE CfgIfElse_CFG=>\n"
            "      CfgIfElse_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=2]\n"
            "CFG_STATE_ENDIF\n"
            "CFG_STATE_IF CfgStateIf_CONDOPE=[a] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=>\n"
            "      CfgIfThen_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@5\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=3]\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@5\n"
            "CFG_STATE_ENDIF\n"
            "CFG_STATE_IF CfgStateIf_CONDOPE=[a] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=>\n"
            "      CfgIfThen_CFG:\n"
            "        CFG_STATE_IF CfgStateIf_CONDOPE=[x] CfgStateIf_STATOPE=>\n"
            "          CfgStateIf_STATOPE:\n"
            "            CFG_IF_THEN CfgIfThen_CFG=>\n"
            "              CfgIfThen_CFG:\n"
            "                CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=4]\n"
            "            CFG_IF_ELSE CfgIfElse_CFG=>\n"
            "              CfgIfElse_CFG:\n"
            "                CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=5]\n"
            "        CFG_STATE_ENDIF\n"
            "CFG_STATE_ENDIF\n"
            "CFG_STATE_IF CfgStateIf_CONDOPE=[a] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=0\n"
            "    CFG_IF_ELSE CfgIfElse_CFG=>\n"
            "      CfgIfElse_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@7\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@7\n"
            "CFG_STATE_ENDIF\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

TEST_F(Statements, LoopsWithTheirPartsInSourceOrder) {
  translate(R"(int f(int n)
{
  int i, s;
  s = 0;
  for (i = 0; i < n; i++) s = s + i;
  for (;;) ;
  while (s) { s--; if (s) continue; break; }
  do s++; while (s < n);
  return s;
}
)");
  // A "for" has all four parts even if they are empty, as "for (;;) ;" shows with each part at 0.
  // A "while" has only condition and body, and "do" has the body before the condition, so code
  // that reads the chain must go by kind and not by position. "break" and "continue" carry no
  // jump.
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[s=0]\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=5(LOOP_FOR)"
            " CfgLoopBegin_DIRECTIVE=0\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_INIT CfgLoopInit_OPELIST=[i=0]\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=[Les(i,n)]\n"
            "    CFG_LOOP_STEP CfgLoopStep_OPELIST=[IncP(i)]\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=>\n"
            "      CfgLoopStat_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[s=Add(s,i)]\n"
            "CFG_LOOP_END\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=5(LOOP_FOR)"
            " CfgLoopBegin_DIRECTIVE=0\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_INIT CfgLoopInit_OPELIST=0\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=0\n"
            "    CFG_LOOP_STEP CfgLoopStep_OPELIST=0\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=0\n"
            "CFG_LOOP_END\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=3(LOOP_WHILE)"
            " CfgLoopBegin_DIRECTIVE=0\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=[s]\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=>\n"
            "      CfgLoopStat_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@7\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[DeclP(s)]\n"
            "        CFG_STATE_IF CfgStateIf_CONDOPE=[s] CfgStateIf_STATOPE=>\n"
            "          CfgStateIf_STATOPE:\n"
            "            CFG_IF_THEN CfgIfThen_CFG=>\n"
            "              CfgIfThen_CFG:\n"
            "                CFG_CONTINUE\n"
            "        CFG_STATE_ENDIF\n"
            "        CFG_BREAK\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@7\n"
            "CFG_LOOP_END\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=4(LOOP_DOWHILE)"
            " CfgLoopBegin_DIRECTIVE=0\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=>\n"
            "      CfgLoopStat_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[IncP(s)]\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=[Les(s,n)]\n"
            "CFG_LOOP_END\n"
            "CFG_RETURN CfgReturn_EXP=[s]\n");
}

TEST_F(Statements, SwitchItemsWithCaseAndDefault) {
  translate(R"(int g(int);
int f(int x)
{
  switch (x) {
  case 1: g(1); break;
  default: g(2);
  }
  return 0;
}
)");
  // The default item differs from a case only in its expression of 0, a null node here and not the
  // constant. Statements after a label belong to that item's chain, "break" included, and the
  // braces of the switch itself give no BEGIN or END.
  EXPECT_EQ(body(),
            "CFG_STATE_CASE CfgStateCase_DIRECTIVE=0 CfgStateCase_CONDOPE=[x] CfgStateCase_STATOPE=>\n"
            "  CfgStateCase_STATOPE:\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=1 CfgCaseItem_CFG=>\n"
            "      CfgCaseItem_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[g(1)]\n"
            "        CFG_BREAK\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=0 CfgCaseItem_CFG=>\n"
            "      CfgCaseItem_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[g(2)]\n"
            "CFG_STATE_ENDCASE\n"
            "CFG_RETURN CfgReturn_EXP=[0]\n");
}

TEST_F(Statements, SwitchStatementsBeforeTheFirstLabelBlocksAndComments) {
  translate(R"(int f(int x)
{
  int y;
  switch (x) {
  y = 1;
  /* mid */
  y = 2;
  case 1:
  case 2: { y = 3; } break; /* in item */
  default: ;
  }
  switch (x) { y = 4; y; }
  return y;
}
)");
  // Statements before the first label stand in the item chain itself, and the comment among them
  // takes the following statement, y=2, as a nested chain. With "case 1: case 2:" the first item
  // is left at 0 and the statements go to the second alone. The comment after "break" still
  // belongs to case 2.
  EXPECT_EQ(body(),
            "CFG_STATE_CASE CfgStateCase_DIRECTIVE=0 CfgStateCase_CONDOPE=[x] CfgStateCase_STATOPE=>\n"
            "  CfgStateCase_STATOPE:\n"
            "    CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y=1]\n"
            "    CFG_COMMENT #1=0 #2=\" mid \" #3=>\n"
            "      #3:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y=2]\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=1 CfgCaseItem_CFG=0\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=2 CfgCaseItem_CFG=>\n"
            "      CfgCaseItem_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@9\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y=3]\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@9\n"
            "        CFG_BREAK\n"
            "        CFG_COMMENT #1=0 #2=\" in item \"\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=0 CfgCaseItem_CFG=0\n"
            "CFG_STATE_ENDCASE\n"
            // Without any label the statements are the whole item chain; a
            // bare expression statement is a datapath as everywhere else.
            "CFG_STATE_CASE CfgStateCase_DIRECTIVE=0 CfgStateCase_CONDOPE=[x] CfgStateCase_STATOPE=>\n"
            "  CfgStateCase_STATOPE:\n"
            "    CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y=4]\n"
            "    CFG_STATE_DATAPATH CfgDatapath_OPELIST=[y]\n"
            "CFG_STATE_ENDCASE\n"
            "CFG_RETURN CfgReturn_EXP=[y]\n");
  EXPECT_EQ(debugLines(), 0u) << run_.output;
}

TEST_F(Statements, SwitchBodyWithoutBracesHasNoItems) {
  translate(R"(int f(int x)
{
  switch (x) x++;
  return x;
}
)");
  // The CFG_STATE_CASE has no STATOPE attribute at all, which is not the same as one holding 0,
  // and the "x++" shows nowhere in the printout.
  EXPECT_EQ(body(),
            "CFG_STATE_CASE CfgStateCase_DIRECTIVE=0 CfgStateCase_CONDOPE=[x]\n"
            "CFG_STATE_ENDCASE\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

// A label inside an inner block of its switch would be a jump into that
// block; the item chain has no place for it, so it is refused (it used to
// be dropped with a debug line).
TEST_F(Statements, CaseLabelInAnInnerBlockIsRefused) {
  analyse({{"a.c", R"(int f(int x)
{
  int y;
  switch (x) {
  case 1: { case 2: y = 1; }
  }
  return y;
}
)"}});
  run_ = melvat({"-notitle", "-dcdfg"});
  EXPECT_EQ(run_.status, 255);
  EXPECT_NE(run_.output.find("a.c:5:A case label inside an inner statement of its switch has not been supported."),
            std::string::npos)
      << run_.output;
  // The refusal has to come through the message alone, without the debug text for an untranslated
  // statement.
  EXPECT_EQ(run_.output.find("Statememt NODE"), std::string::npos) << run_.output;
}

TEST_F(Statements, GotoAndLabelAndEmptyBlockJumps) {
  translate(R"(int f(int a)
{
  int x;
  x = a;
again:
  x--;
  if (x) goto again;
  goto out;
  { }
out:
  return x;
}
)");
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=a]\n"
            "CFG_STATE_LABEL CfgStateLabel_NAME=\"again\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[DeclP(x)]\n"
            "CFG_STATE_IF CfgStateIf_CONDOPE=[x] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=>\n"
            "      CfgIfThen_CFG:\n"
            "        CFG_GOTO CfgGoto_LABEL=\"again\" jump=CFG_STATE_LABEL@5\n"
            "CFG_STATE_ENDIF\n"
            "CFG_GOTO CfgGoto_LABEL=\"out\" jump=CFG_STATE_LABEL@10\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@9\n"
            "CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@9\n"
            "CFG_STATE_LABEL CfgStateLabel_NAME=\"out\"\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

TEST_F(Statements, RegionDirectivesAndDirectivesOnStatements) {
  translate(R"(int f(int a)
{
  int i, x;
  //synthesis time begin
  x = 0;
  for (i = 0; i < 4; i++) { //synthesis unroll 4
    x = x + i;
  }
  while (x) { //synthesis do_loop 3
    x--;
  }
  //synthesis time end
  if (a) { //synthesis label L1
    x = 1;
  }
  switch (a) { //synthesis case_style full_case
  case 1: x = 2;
  }
  { //synthesis par
    x = 3;
  }
  //synthesis translate_off
  x = 4;
  //synthesis translate_on
  { // fpfix translate_off
    x = 5;
  } // fpfix translate_on
  return x;
}
)");
  EXPECT_EQ(body(),
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=> jump=CFG_STATE_END@12\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=42 DfgDirective_STR=\"time begin\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=0]\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=5(LOOP_FOR)"
            " CfgLoopBegin_DIRECTIVE=>\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_INIT CfgLoopInit_OPELIST=[i=0]\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=[Les(i,4)]\n"
            "    CFG_LOOP_STEP CfgLoopStep_OPELIST=[IncP(i)]\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=>\n"
            "      CfgLoopStat_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@8\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=Add(x,i)]\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@6\n"
            "  CfgLoopBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=29 DfgDirective_STR=\"unroll 4\"\n"
            "CFG_LOOP_END\n"
            "CFG_LOOP_BEGIN CfgLoopBegin_CFG=> CfgLoopBegin_LOOPKIND=0 CfgLoopBegin_LOOPTYPE=3(LOOP_WHILE)"
            " CfgLoopBegin_DIRECTIVE=>\n"
            "  CfgLoopBegin_CFG:\n"
            "    CFG_LOOP_COND CfgLoopCond_CONDOPE=[x]\n"
            "    CFG_LOOP_STAT CfgLoopStat_CFG=>\n"
            "      CfgLoopStat_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@11\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[DeclP(x)]\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@9\n"
            "  CfgLoopBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=37 DfgDirective_STR=\"do_loop 3\"\n"
            "CFG_LOOP_END\n"
            "CFG_STATE_END #4=> jump=CFG_STATE_BEGIN@4\n"
            "  #4:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=43 DfgDirective_STR=\"time end\"\n"
            "CFG_STATE_IF CfgStateIf_DIRECTIVE=> CfgStateIf_CONDOPE=[a] CfgStateIf_STATOPE=>\n"
            "  CfgStateIf_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=33 DfgDirective_STR=\"label L1\"\n"
            "  CfgStateIf_STATOPE:\n"
            "    CFG_IF_THEN CfgIfThen_CFG=>\n"
            "      CfgIfThen_CFG:\n"
            "        CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=0 jump=CFG_STATE_END@15\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=1]\n"
            "        CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@13\n"
            "CFG_STATE_ENDIF\n"
            "CFG_STATE_CASE CfgStateCase_DIRECTIVE=> CfgStateCase_CONDOPE=[a] CfgStateCase_STATOPE=>\n"
            "  CfgStateCase_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=34 DfgDirective_STR=\"case_style full_case\"\n"
            "  CfgStateCase_STATOPE:\n"
            "    CFG_CASE_ITEM CfgCaseItem_EXP=1 CfgCaseItem_CFG=>\n"
            "      CfgCaseItem_CFG:\n"
            "        CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=2]\n"
            "CFG_STATE_ENDCASE\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=> jump=CFG_STATE_END@21\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=31 DfgDirective_STR=\"par\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=3]\n"
            "CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@19\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=> jump=CFG_STATE_END@24\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=46 DfgDirective_STR=\"translate_off\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=4]\n"
            "CFG_STATE_END #4=> jump=CFG_STATE_BEGIN@22\n"
            "  #4:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=47 DfgDirective_STR=\"translate_on\"\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=> jump=CFG_STATE_END@27\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=55 DfgDirective_STR=\"translate_off\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=5]\n"
            "CFG_STATE_END #4=> jump=CFG_STATE_BEGIN@25\n"
            "  #4:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=55 DfgDirective_STR=\"translate_on\"\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

TEST_F(Statements, SeveralDirectivesOnOneBlockStayInOrder) {
  translate(R"(int f(int a)
{
  int x;
  { //synthesis par
    //synthesis cycle_fixed
    x = a;
  }
  return x;
}
)");
  // Both directives share one chain under the block although they come from different lines: "par"
  // from the line of the brace, "cycle_fixed" from a line of its own before the first statement.
  EXPECT_EQ(body(),
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=> jump=CFG_STATE_END@7\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=31 DfgDirective_STR=\"par\"\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=41 DfgDirective_STR=\"cycle_fixed\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=a]\n"
            "CFG_STATE_END #4=0 jump=CFG_STATE_BEGIN@4\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

// The directive code (as stored in the AST) to the INFO_DIRECTIVE type, at
// every boundary of the mapping.
TEST(DirectiveTypes, MappedFromTheDirectiveCode) {
  // Codes up to 8 map to themselves; from 9 the type is one higher, so 28 gives 29. 38 skips ahead
  // to 40, and 39 gives 40 too, so the mapping cannot be reversed. 47, 48 and 49 give 53, 54 and
  // 55, and 54 is also the answer for codes outside the range, such as 0, -1 and 1000.
  const std::pair<int, int> cases[] = {{1, 1},   {8, 8},   {9, 10},  {28, 29}, {37, 38}, {38, 40},
                                       {39, 40}, {40, 41}, {41, 42}, {45, 46}, {46, 47}, {47, 53},
                                       {48, 54}, {49, 55}, {50, 54}, {0, 54},  {-1, 54}, {1000, 54}};
  for (const auto& [code, type] : cases) EXPECT_EQ(translator::mappedDirectiveType(code), type) << code;
}

TEST_F(Statements, UnclosedRegionKeepsNoJump) {
  translate(R"(int f(int a)
{
  int x;
  x = a;
  //synthesis time begin
  x = 1;
  return x;
}
)");
  // No END is made up for the open region. The BEGIN keeps a jump id of 0, so no "jump=" is
  // printed, and the statements behind it follow as usual up to the return.
  EXPECT_EQ(body(),
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=a]\n"
            "CFG_STATE_BEGIN CfgStateBegin_TYPE=1 CfgStateBegin_DIRECTIVE=>\n"
            "  CfgStateBegin_DIRECTIVE:\n"
            "    INFO_DIRECTIVE DfgDirective_TYPE=42 DfgDirective_STR=\"time begin\"\n"
            "CFG_STATE_DATAPATH CfgDatapath_OPELIST=[x=1]\n"
            "CFG_RETURN CfgReturn_EXP=[x]\n");
}

// Big bodies: the statement walk is a loop over siblings and recursion only
// follows nesting, so neither a long body nor deep nesting exhausts the stack,
// and the chains come out whole.
TEST_F(Statements, LongBodyAndDeepNesting) {
  // One test for length and one for depth: 50000 siblings in f, 3000 nested blocks in g. The
  // checks below walk the graph by hand, because Printer itself recurses once per nesting level.
  constexpr int kStatements = 50000;
  constexpr int kDepth = 3000;
  std::string longBody = "int f(int a)\n{\n  int x;\n";
  for (int i = 0; i < kStatements; ++i) longBody += "  x = a + " + std::to_string(i % 97) + ";\n";
  longBody += "  return x;\n}\n";
  std::string deep = "int g(int a)\n{\n  int x;\n";
  for (int i = 0; i < kDepth; ++i) deep += "{\n";
  deep += "x = a;\n";
  for (int i = 0; i < kDepth; ++i) deep += "}\n";
  deep += "  return x;\n}\n";
  // Ifs and loops nest through attributes and not as a flat chain like blocks, so h gets depths of
  // its own. The single "x = 1;" closes all 1000 ifs, which makes the loops the next statement at
  // the top level of h.
  constexpr int kIfDepth = 1000;
  constexpr int kLoopDepth = 500;
  std::string nested = "int h(int a)\n{\n  int x;\n";
  for (int i = 0; i < kIfDepth; ++i) nested += "if (a)\n";
  nested += "x = 1;\n";
  for (int i = 0; i < kLoopDepth; ++i) nested += "while (a)\n";
  nested += "x = 2;\n  return x;\n}\n";
  translate(longBody + deep + nested);

  // Counts siblings of one kind and does not look into nested chains. The bound of 500000 steps is
  // ten times the expected length, enough for a correct chain while still ending a cyclic one.
  auto count = [&](NodeId head, std::int32_t kind) {
    int n = 0;
    int length = 0;
    for (NodeId s = head; s != 0 && length < 10 * kStatements; s = graph_->next_id(s), ++length)
      if (graph_->kind(s) == kind) ++n;
    return n;
  };
  NodeId f = function("f");
  ASSERT_NE(f, 0u);
  NodeId fBody = graph_->get_node(f, cdfg::CfgFunc_STARTCFG);
  EXPECT_EQ(count(fBody, cdfg::CFG_STATE_DATAPATH), kStatements);
  EXPECT_EQ(count(fBody, cdfg::CFG_RETURN), 1);

  // The nested blocks are one flat chain: kDepth begins, the datapath,
  // kDepth ends, each begin jumping to its own end (the mirror position).
  NodeId g = function("g");
  ASSERT_NE(g, 0u);
  std::vector<NodeId> chainNodes;
  // The limit of 9000 lies above the 6002 nodes expected, so a chain that is too long or runs in a
  // circle ends the loop and then fails the size check.
  for (NodeId s = graph_->get_node(g, cdfg::CfgFunc_STARTCFG); s != 0 && chainNodes.size() < 3 * kDepth;
       s = graph_->next_id(s))
    chainNodes.push_back(s);
  // 3000 begins at 0 to 2999, the datapath at 3000, 3000 ends at 3001 to 6000 and the return at
  // 6001 make 6002. The indexing below depends on this size, so the check is fatal.
  ASSERT_EQ(chainNodes.size(), static_cast<std::size_t>(2 * kDepth + 2));
  for (int i = 0; i < kDepth; ++i) {
    NodeId begin = chainNodes[static_cast<std::size_t>(i)];
    // The outermost begin, 0, pairs with the last end, 6000, and the innermost, 2999, with 3001.
    NodeId end = chainNodes[static_cast<std::size_t>(2 * kDepth - i)];
    ASSERT_EQ(graph_->kind(begin), cdfg::CFG_STATE_BEGIN) << i;
    ASSERT_EQ(graph_->kind(end), cdfg::CFG_STATE_END) << i;
    ASSERT_EQ(graph_->jump_id(begin), end) << i;
    ASSERT_EQ(graph_->jump_id(end), begin) << i;
  }
  EXPECT_EQ(graph_->kind(chainNodes[static_cast<std::size_t>(kDepth)]), cdfg::CFG_STATE_DATAPATH);
  EXPECT_EQ(graph_->kind(chainNodes.back()), cdfg::CFG_RETURN);

  // Nested ifs and loops: each level one construct inside the branch or
  // body of the one around it.
  NodeId h = function("h");
  ASSERT_NE(h, 0u);
  NodeId s = graph_->get_node(h, cdfg::CfgFunc_STARTCFG);
  // Goes one level down per turn: from the IF to its first branch node, then to the head of that
  // branch. The ENDIF must follow at every level and not only at the outermost. After 1000 turns s
  // stands on the datapath for "x = 1;".
  for (int i = 0; i < kIfDepth; ++i) {
    ASSERT_EQ(graph_->kind(s), cdfg::CFG_STATE_IF) << i;
    ASSERT_EQ(graph_->kind(graph_->next_id(s)), cdfg::CFG_STATE_ENDIF) << i;
    NodeId then = graph_->get_node(s, cdfg::CfgStateIf_STATOPE);
    s = graph_->get_node(then, cdfg::CfgIfThen_CFG);
  }
  EXPECT_EQ(graph_->kind(s), cdfg::CFG_STATE_DATAPATH);
  // Two steps along the top level of h lead past the outermost IF and its ENDIF to the first loop.
  NodeId loop = graph_->next_id(graph_->next_id(graph_->get_node(h, cdfg::CfgFunc_STARTCFG)));
  for (int i = 0; i < kLoopDepth; ++i) {
    ASSERT_EQ(graph_->kind(loop), cdfg::CFG_LOOP_BEGIN) << i;
    // The first part of a "while" is its condition, so the body is the part after it. The kind is
    // checked before its attribute is followed down to the next loop, and after 500 levels only "x
    // = 2;" is left.
    NodeId stat = graph_->next_id(graph_->get_node(loop, cdfg::CfgLoopBegin_CFG));
    ASSERT_EQ(graph_->kind(stat), cdfg::CFG_LOOP_STAT) << i;
    loop = graph_->get_node(stat, cdfg::CfgLoopStat_CFG);
  }
  EXPECT_EQ(graph_->kind(loop), cdfg::CFG_STATE_DATAPATH);
}

}  // namespace
}  // namespace melvat_test
