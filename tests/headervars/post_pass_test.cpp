// The pass over a finished graph, on graphs built by hand: which header
// variables are merged, where references end up, member paths resolved
// against each variable's own structure instance; and the user-include file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cdfg/cdfg.h"
#include "translator/post_pass.h"

namespace {

using cdfg::Graph;
using cdfg::NodeId;

// Small builders for the shapes the translator produces.
class GraphBuilder {
 public:
  // Public because the tests also set attributes directly and hand this graph to postPass. The ids
  // returned by the helpers index this graph only, so nodes of two builders must not be mixed.
  Graph g;

  // A position is stored only when a file is given; wrappers such as declaration groups,
  // structures and file nodes go without one. For declarations that file is what makes a variable
  // a header variable or one of the source file's own.
  NodeId node(std::int32_t kind, const char* file = nullptr, int line = 1) {
    NodeId n = g.create_node(kind);
    if (file) g.set_position(n, file, line, 0);
    return n;
  }

  // Returns the head, which is all that an owning node stores; the rest is reached through the
  // next links. The link belongs to the node, so a node can be in one chain at a time.
  NodeId chain(std::initializer_list<NodeId> nodes) {
    cdfg::ChainBuilder c(g);
    for (NodeId n : nodes) c.append(n);
    return c.head();
  }

  // The tests use storage 0 for a plain variable, 3 for extern and 4 for static. Structure
  // variables pass value type 10 together with an instance; with instance 0 the STRUCTNODE
  // attribute is not set at all.
  NodeId declare(const char* name, const char* file, int storage = 0, int valueType = 4, NodeId instance = 0) {
    NodeId d = node(cdfg::CFG_DECLARE, file);
    g.set_string(d, cdfg::CfgDecl_NAME, name);
    g.set_int(d, cdfg::CfgDecl_CLASS, storage);
    g.set_int(d, cdfg::CfgDecl_VALTYPE, valueType);
    if (instance) g.set_chain_head(d, cdfg::CfgDecl_STRUCTNODE, instance);
    return d;
  }

  // The group is what goes into a file's element chain; the declarations hang one level below it,
  // in their own chain.
  NodeId declareDef(std::initializer_list<NodeId> decls) {
    NodeId def = node(cdfg::CFG_DECLARE_DEF);
    g.set_chain_head(def, cdfg::CfgDeclDef_DECL, chain(decls));
    return def;
  }

  // A new node on each call. Two variables share an instance only if they are given the same id,
  // which the member path test relies on.
  NodeId structure(std::initializer_list<NodeId> members) {
    NodeId s = node(cdfg::CFG_STRUCT);
    g.set_chain_head(s, cdfg::CfgStruct_MEMBER, chain(members));
    return s;
  }

  // Name and declaration are stored independently, so a test can pair a name with a declaration
  // that does not carry it, as the "zz" port does. The position is a.c even for ports used in b.c.
  NodeId port(std::int32_t kind, const char* name, NodeId decl) {
    NodeId p = node(kind, "a.c");
    g.set_string(p, cdfg::DfgPort_NAME, name);
    g.set_node(p, cdfg::DfgPort_DECL, decl);
    return p;
  }

  // A member path hanging from `base`: each port STRSON of the one before.
  void members(NodeId base, std::initializer_list<NodeId> path) {
    NodeId parent = base;
    for (NodeId m : path) {
      // Both directions are set. For members(s, {a, b}) this gives s.STRSON = a, a.STRPARENT = s,
      // a.STRSON = b and b.STRPARENT = a, so the base variable can be found from the innermost
      // member too.
      g.set_node(parent, cdfg::DfgPort_STRSON, m);
      g.set_node(m, cdfg::DfgPort_STRPARENT, parent);
      parent = m;
    }
  }

  // target = source as the translator writes it: target, edge, source.
  NodeId assignment(NodeId target, NodeId source) {
    // The edge is returned, not the target: a datapath holds the edge, and both ends have to be
    // found through its links.
    NodeId edge = node(cdfg::DFG_EDGE_BLOCKING, "a.c");
    g.link(target, edge);
    g.link(edge, source);
    return edge;
  }

  // A use of a value: the edge goes into an operand, argument or condition slot and the port hangs
  // behind it. The port's own id is needed later to check its declaration, so callers keep it.
  NodeId read(NodeId port) {
    NodeId edge = node(cdfg::DFG_EDGE_PRESEDENCE, "a.c");
    g.link(edge, port);
    return edge;
  }

  // Wraps the expression the way a statement holds it: datapath, then an operation list with a
  // single manage node, then the expression.
  NodeId datapath(NodeId expression) {
    NodeId manage = node(cdfg::DFG_MANAGE_OPERATION, "a.c");
    g.set_node(manage, cdfg::DfgOpeman_OPE, expression);
    NodeId dp = node(cdfg::CFG_STATE_DATAPATH, "a.c");
    g.set_chain_head(dp, cdfg::CfgDatapath_OPELIST, manage);
    return dp;
  }

  // Both arguments are chain heads, so a lone node serves as a chain of one. Declarations are the
  // function's locals; 0 means there are none.
  NodeId function(NodeId statements, NodeId declarations = 0) {
    NodeId f = node(cdfg::CFG_FUNCTION, "a.c");
    g.set_chain_head(f, cdfg::CfgFunc_DECLARE, declarations);
    g.set_chain_head(f, cdfg::CfgFunc_STARTCFG, statements);
    return f;
  }

  // The name is that of the translated source file. It is independent of the positions inside:
  // file "a.c" may hold declarations positioned in "shared.h".
  NodeId file(const char* name, std::initializer_list<NodeId> items) {
    NodeId info = node(cdfg::CFG_FILEINFO);
    g.set_chain_head(info, cdfg::CfgFileinfo_ELEMENT, chain(items));
    g.set_string(info, cdfg::CfgFileinfo_NAME, name);
    return info;
  }

  // The root takes the id after the last one in use. The tests call this last, just before the
  // pass, when the files and their contents exist.
  void root(std::initializer_list<NodeId> files) {
    NodeId r = g.create_node_with_id(g.last_id() + 1, cdfg::CFG_ROOT);
    g.set_chain_head(r, cdfg::CfgRoot_ELEMENT, chain(files));
  }
};

TEST(PostPass, MergesPlainHeaderVariablesAndRedirectsTheirReferences) {
  // Of the five pairs only g qualifies: storage 0 and a position in a .h file. The others each
  // miss one condition, so a rule that is too broad shows up as a changed storage class or a moved
  // reference.
  GraphBuilder b;
  // File a.c: its header's g, a static and an extern from the header, a
  // variable from a .hpp file and one of its own.
  NodeId g1 = b.declare("g", "shared.h");
  NodeId s1 = b.declare("s", "shared.h", 4);
  NodeId e1 = b.declare("e", "shared.h", 3);
  NodeId p1 = b.declare("p", "other.hpp");
  NodeId l1 = b.declare("l", "a.c");
  // Already points at the declaration that survives, so the pass must leave it where it is.
  NodeId writeG1 = b.port(cdfg::DFG_OUTPUT_VAR, "g", g1);
  NodeId fileA = b.file("a.c", {b.declareDef({g1, s1, e1, p1, l1}),
                                b.function(b.datapath(b.assignment(writeG1, b.node(cdfg::DFG_INPUT_CONST))))});
  // File b.c includes the same header: second copies of each.
  NodeId g2 = b.declare("g", "shared.h");
  NodeId s2 = b.declare("s", "shared.h", 4);
  NodeId e2 = b.declare("e", "shared.h", 3);
  NodeId p2 = b.declare("p", "other.hpp");
  NodeId l2 = b.declare("l", "b.c");
  NodeId writeG2 = b.port(cdfg::DFG_OUTPUT_VAR, "g", g2);
  NodeId readG2 = b.port(cdfg::DFG_INPUT_VAR, "g", g2);
  NodeId readS2 = b.port(cdfg::DFG_INPUT_VAR, "s", s2);
  NodeId readP2 = b.port(cdfg::DFG_INPUT_VAR, "p", p2);
  // g = s + g2 in the operands of an addition, p read in a return.
  NodeId sum = b.node(cdfg::DFG_OPERATION, "b.c");
  b.g.set_node(sum, cdfg::DfgOpe_LEFT, b.read(readS2));
  b.g.set_node(sum, cdfg::DfgOpe_RIGHT, b.read(readG2));
  // A return keeps its expression in a chain of manage nodes directly below itself, without a
  // datapath in between.
  NodeId ret = b.node(cdfg::CFG_RETURN, "b.c");
  NodeId manage = b.node(cdfg::DFG_MANAGE_OPERATION, "b.c");
  b.g.set_node(manage, cdfg::DfgOpeman_OPE, b.read(readP2));
  b.g.set_chain_head(ret, cdfg::CfgReturn_EXP, manage);
  NodeId fileB = b.file("b.c", {b.declareDef({g2, s2, e2, p2, l2}),
                                b.function(b.chain({b.datapath(b.assignment(writeG2, sum)), ret}))});
  b.root({fileA, fileB});

  translator::postPass(b.g);

  // The copy in the first file stays the definition. The second becomes 3, the storage class that
  // e was declared with, so one definition of g remains.
  EXPECT_EQ(b.g.get_int(g1, cdfg::CfgDecl_CLASS), 0);
  EXPECT_EQ(b.g.get_int(g2, cdfg::CfgDecl_CLASS), 3);
  for (NodeId untouched : {s1, s2}) EXPECT_EQ(b.g.get_int(untouched, cdfg::CfgDecl_CLASS), 4);
  for (NodeId untouched : {e1, e2}) EXPECT_EQ(b.g.get_int(untouched, cdfg::CfgDecl_CLASS), 3);
  for (NodeId untouched : {p1, p2, l1, l2}) EXPECT_EQ(b.g.get_int(untouched, cdfg::CfgDecl_CLASS), 0);
  for (NodeId ref : {writeG1, writeG2, readG2}) EXPECT_EQ(b.g.get_node(ref, cdfg::DfgPort_DECL), g1) << ref;
  // A static is a separate variable in each file that includes the header, so b.c must go on
  // reading its own copy.
  EXPECT_EQ(b.g.get_node(readS2, cdfg::DfgPort_DECL), s2);
  EXPECT_EQ(b.g.get_node(readP2, cdfg::DfgPort_DECL), p2);
  // The attribute keeps its place; nothing is left in the scratch pointers.
  EXPECT_EQ(b.g.attr_id_at(writeG2, 2), cdfg::DfgPort_DECL);
  EXPECT_EQ(b.g.scratch(g2), nullptr);
}

// struct in { int b; }; struct out { struct in a; int c; };  s.a.b = s.c
TEST(PostPass, MemberPathsResolveInTheRepresentativesOwnInstance) {
  GraphBuilder b;
  // Each call builds five new nodes: b, the inner structure, a, c and the outer structure. Three
  // calls below give three trees with equal names and different ids, so a check tells which tree a
  // member was found in.
  auto instance = [&](const char* file) {
    NodeId inner = b.structure({b.declare("b", file)});
    return b.structure({b.declare("a", file, 0, 10, inner), b.declare("c", file)});
  };
  // The structure definition that the references first point at.
  NodeId definition = instance("shared.h");
  // Reading MEMBER gives the first member, a. Its STRUCTNODE leads to the inner structure, whose
  // first member is b, and the node chained after a is c.
  NodeId defA = b.g.get_node(definition, cdfg::CfgStruct_MEMBER);
  NodeId defB = b.g.get_node(b.g.get_node(defA, cdfg::CfgDecl_STRUCTNODE), cdfg::CfgStruct_MEMBER);
  NodeId defC = b.g.next_id(defA);

  NodeId s1 = b.declare("s", "shared.h", 0, 10, instance("shared.h"));
  NodeId s2 = b.declare("s", "shared.h", 0, 10, instance("shared.h"));
  NodeId mine = b.g.get_node(s1, cdfg::CfgDecl_STRUCTNODE);
  NodeId myA = b.g.get_node(mine, cdfg::CfgStruct_MEMBER);
  NodeId myB = b.g.get_node(b.g.get_node(myA, cdfg::CfgDecl_STRUCTNODE), cdfg::CfgStruct_MEMBER);
  NodeId myC = b.g.next_id(myA);

  // Two steps have to work together: s2 is replaced by s1, and then a and b are looked up in the
  // structure of s1. A lookup that still used s2 would end in the wrong tree and fail the checks
  // on myA and myB.
  NodeId target = b.port(cdfg::DFG_OUTPUT_VAR, "s", s2);
  NodeId a = b.port(cdfg::DFG_INPUT_VAR, "a", defA);
  NodeId bb = b.port(cdfg::DFG_INPUT_VAR, "b", defB);
  b.members(target, {a, bb});
  // This base needs no redirection, yet its member still points into the definition's tree and has
  // to be moved to s1's own c.
  NodeId source = b.port(cdfg::DFG_INPUT_VAR, "s", s1);
  NodeId c = b.port(cdfg::DFG_INPUT_VAR, "c", defC);
  NodeId unknown = b.port(cdfg::DFG_INPUT_VAR, "zz", defC);
  b.members(source, {c, unknown});
  NodeId fileA = b.file("a.c", {b.declareDef({s1})});
  NodeId fileB = b.file("b.c", {b.declareDef({s2}), b.function(b.datapath(b.assignment(target, b.read(source))))});
  b.root({fileA, fileB});

  translator::postPass(b.g);

  EXPECT_EQ(b.g.get_node(target, cdfg::DfgPort_DECL), s1);
  EXPECT_EQ(b.g.get_node(a, cdfg::DfgPort_DECL), myA);
  EXPECT_EQ(b.g.get_node(bb, cdfg::DfgPort_DECL), myB);
  EXPECT_EQ(b.g.get_node(c, cdfg::DfgPort_DECL), myC);
  EXPECT_EQ(b.g.get_node(unknown, cdfg::DfgPort_DECL), defC);  // no such member: left alone
}

// References inside control flow, declarations (dimensions, initialisers,
// initialiser lists), call arguments and loop parts are all reached.
TEST(PostPass, ReachesReferencesEverywhereTheyAreKept) {
  GraphBuilder b;
  NodeId g1 = b.declare("g", "h.h");
  NodeId g2 = b.declare("g", "h.h");
  std::vector<NodeId> refs;
  // Each call makes a new port that points at g2 and records it, so a place the pass does not
  // visit keeps g2 and fails in the final loop.
  auto ref = [&]() {
    NodeId p = b.port(cdfg::DFG_INPUT_VAR, "g", g2);
    refs.push_back(p);
    return b.read(p);
  };
  auto ops = [&](NodeId expression) {
    NodeId m = b.node(cdfg::DFG_MANAGE_OPERATION, "b.c");
    b.g.set_node(m, cdfg::DfgOpeman_OPE, expression);
    return m;
  };
  // int arr[g] = {g, {g}}; as a local declaration.
  NodeId dim = b.node(cdfg::DFG_DIMENSION, "b.c");
  b.g.set_node(dim, cdfg::DfgDim_NODE, ref());
  NodeId local = b.declare("arr", "b.c");
  b.g.set_chain_head(local, cdfg::CfgDecl_DIMNODE, dim);
  NodeId inner = b.node(cdfg::CFG_MEMBER_LIST, "b.c");
  NodeId innerMember = b.node(cdfg::CFG_MEMBER, "b.c");
  b.g.set_node(innerMember, cdfg::CfgMember_SIGNAL, ref());
  b.g.set_chain_head(inner, cdfg::CfgMemberList_MEMBER, innerMember);
  NodeId outerMember = b.node(cdfg::CFG_MEMBER, "b.c");
  b.g.set_node(outerMember, cdfg::CfgMember_SIGNAL, ref());
  NodeId list = b.node(cdfg::CFG_MEMBER_LIST, "b.c");
  // The inner list stands in the member chain beside a plain member, so the walk must accept both
  // kinds there.
  b.g.set_chain_head(list, cdfg::CfgMemberList_MEMBER, b.chain({outerMember, inner}));
  b.g.set_node(local, cdfg::CfgDecl_INIT, list);
  // if (g) { f(g); } else { while (g) g; }
  NodeId call = b.node(cdfg::DFG_FUNC_CALL, "b.c");
  NodeId argument = b.node(cdfg::DFG_PORT_INFO, "b.c");
  b.g.set_node(argument, cdfg::DfgPortInfo_SIGNAL, ref());
  b.g.set_chain_head(call, cdfg::DfgFuncCall_ARGLIST, argument);
  NodeId then = b.node(cdfg::CFG_IF_THEN, "b.c");
  b.g.set_chain_head(then, cdfg::CfgIfThen_CFG, b.datapath(call));
  NodeId cond = b.node(cdfg::CFG_LOOP_COND, "b.c");
  b.g.set_node(cond, cdfg::CfgLoopCond_CONDOPE, ops(ref()));
  NodeId stat = b.node(cdfg::CFG_LOOP_STAT, "b.c");
  b.g.set_node(stat, cdfg::CfgLoopStat_CFG, b.datapath(ref()));
  NodeId loop = b.node(cdfg::CFG_LOOP_BEGIN, "b.c");
  // Condition and body are children of the loop node, whereas the LOOP_END added below is its
  // sibling. The ENDIF and ENDCASE nodes follow their statements in the same way.
  b.g.set_chain_head(loop, cdfg::CfgLoopBegin_CFG, b.chain({cond, stat}));
  NodeId otherwise = b.node(cdfg::CFG_IF_ELSE, "b.c");
  b.g.set_chain_head(otherwise, cdfg::CfgIfElse_CFG, b.chain({loop, b.node(cdfg::CFG_LOOP_END, "b.c")}));
  NodeId ifNode = b.node(cdfg::CFG_STATE_IF, "b.c");
  b.g.set_node(ifNode, cdfg::CfgStateIf_CONDOPE, ops(ref()));
  b.g.set_chain_head(ifNode, cdfg::CfgStateIf_STATOPE, b.chain({then, otherwise}));
  // switch (g) { g; /* c */ g; case 1: g; }
  NodeId item = b.node(cdfg::CFG_CASE_ITEM, "b.c");
  b.g.set_node(item, cdfg::CfgCaseItem_CFG, b.datapath(ref()));
  NodeId sw = b.node(cdfg::CFG_STATE_CASE, "b.c");
  b.g.set_node(sw, cdfg::CfgStateCase_CONDOPE, ops(ref()));
  // A statement before the first label, a comment standing in for an item.
  NodeId comment = b.node(cdfg::CFG_COMMENT, "b.c");
  b.g.set_node(comment, 3, b.datapath(ref()));
  b.g.set_chain_head(sw, cdfg::CfgStateCase_STATOPE, b.chain({b.datapath(ref()), comment, item}));

  NodeId body = b.chain({ifNode, b.node(cdfg::CFG_STATE_ENDIF, "b.c"), sw, b.node(cdfg::CFG_STATE_ENDCASE, "b.c")});
  b.root({b.file("a.c", {b.declareDef({g1})}), b.file("b.c", {b.declareDef({g2}), b.function(body, local)})});

  translator::postPass(b.g);
  // One for the dimension, two in the initialiser, one argument, three for the if and loop
  // conditions and the loop body, four in the switch: 1 + 2 + 1 + 3 + 4 = 11. A place dropped from
  // the test by mistake is noticed here.
  ASSERT_EQ(refs.size(), 11u);
  for (NodeId p : refs) EXPECT_EQ(b.g.get_node(p, cdfg::DfgPort_DECL), g1) << "port " << p;
}

// A body of 200,000 statements and an expression 100,000 operations deep:
// nothing recurses along them.
TEST(PostPass, LongChainsAndDeepExpressions) {
  GraphBuilder b;
  NodeId g1 = b.declare("g", "h.h");
  NodeId g2 = b.declare("g", "h.h");
  cdfg::ChainBuilder body(b.g);
  // Filler without references. The only one sits in the last statement, below the whole nest of
  // operations, so the single check at the end needs both the full chain and the full depth to be
  // walked.
  for (int i = 0; i < 200000; ++i) body.append(b.node(cdfg::CFG_BREAK, "b.c"));
  NodeId deepest = b.port(cdfg::DFG_INPUT_VAR, "g", g2);
  NodeId expression = b.read(deepest);
  for (int i = 0; i < 100000; ++i) {
    NodeId op = b.node(cdfg::DFG_OPERATION, "b.c");
    // The expression built so far becomes the left operand of a new operation, so the first read
    // ends up 100,000 levels down.
    b.g.set_node(op, cdfg::DfgOpe_LEFT, expression);
    expression = op;
  }
  body.append(b.datapath(expression));
  b.root({b.file("a.c", {b.declareDef({g1})}), b.file("b.c", {b.declareDef({g2}), b.function(body.head())})});
  translator::postPass(b.g);
  EXPECT_EQ(b.g.get_node(deepest, cdfg::DfgPort_DECL), g1);
}

TEST(UserIncludeFile, OneBaseNameALineOnlyWhenThereAreAny) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("userinclude_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "userinclude.icd").string();
  auto contents = [&]() {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };

  // With no names the call succeeds without creating the file, and below it leaves an existing one
  // as it was instead of emptying it.
  EXPECT_EQ(translator::writeUserIncludeFile({}, path), 0);
  EXPECT_FALSE(fs::exists(path));
  { std::ofstream(path) << "kept\n"; }
  EXPECT_EQ(translator::writeUserIncludeFile({}, path), 0);
  EXPECT_EQ(contents(), "kept\n");

  EXPECT_EQ(translator::writeUserIncludeFile({"x.h", "y.h"}, path), 0);
  // The earlier "kept" line is gone: the file is replaced, not appended to, and the last name ends
  // with a newline too.
  EXPECT_EQ(contents(), "x.h\ny.h\n");
  // A folder that does not exist: skipped, reported to the caller only.
  EXPECT_EQ(translator::writeUserIncludeFile({"x.h"}, (dir / "missing" / "u.icd").string()), -1);
  fs::remove_all(dir);
}

}  // namespace
