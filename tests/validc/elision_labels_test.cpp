// Two spellings C gives a meaning the graph used to lose: initialisers with
// inner braces left out, and labels written in front of the body of a
// control statement. Each is lowered into its braced twin, so the tree and
// the graph must be exactly the twin's (positions aside), and the graph
// fragment that carries the meaning is shown as text.
#include <memory>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class ElisionLabels : public ValidC {
 protected:
  // Both programs accept the source; melvat again with -dcdfg. Returns the
  // dump without its position lines and keeps the graph for outline().
  std::string graphOf(const std::string& source) {
    std::string text = acceptedDump(source, true);
    cdfg::ReadError error;
    graph_ = cdfg::read_file(path("torvin.cdfg"), &error);
    EXPECT_NE(graph_, nullptr) << cdfg::describe(error);
    return text;
  }

  // The first node of `kind` (with the string attribute `name`, if given).
  cdfg::NodeId find(std::int32_t kind, cdfg::AttrId attr = 0, const std::string& name = "") const {
    cdfg::NodeId found = 0;
    if (!graph_) return 0;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (found == 0 && v.kind == kind && (attr == 0 || graph_->get_string(v.id, attr) == name)) found = v.id;
    });
    return found;
  }

  // A chain as text: each node's kind, its string attributes, and in braces
  // the chains it owns (node attributes whose first node points back).
  std::string outline(cdfg::NodeId first) const {
    std::string out;
    for (cdfg::NodeId n = first; n != 0; n = graph_->next_id(n)) {
      if (!out.empty()) out += " ";
      std::int32_t kind = graph_->kind(n);
      out += std::string(cdfg::node_kind_name(kind));
      for (std::int32_t i = 1; i <= graph_->attr_count(n); ++i) {
        cdfg::AttrId a = graph_->attr_id_at(n, i);
        cdfg::Value v = graph_->attribute(n, a);
        if (v.kind == cdfg::ATTR_STRING) {
          out += " " + std::string(v.text.value_or(""));
        } else if (v.kind == cdfg::ATTR_NODE) {
          cdfg::NodeId target = static_cast<cdfg::NodeId>(v.integer);
          if (target != 0 && graph_->prev_id(target) == n) out += " {" + outline(target) + "}";
        }
      }
    }
    return out;
  }

  // The initialiser of the variable `name`.
  std::string initialiser(const std::string& name) const {
    cdfg::NodeId d = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, name);
    return d ? outline(graph_->get_node(d, cdfg::CfgDecl_INIT)) : "(no " + name + ")";
  }

  std::unique_ptr<cdfg::Graph> graph_;
};

struct Twin {
  const char* written;
  const char* braced;
  const char* name;  // the variable whose initialiser is compared
};

// C fills the sub-aggregates in order: the tree, the graph and the
// initialiser list are those of the fully braced spelling.
TEST_F(ElisionLabels, ElidedBracesFillSubAggregatesInOrder) {
  const Twin twins[] = {
      {"int m[2][2] = {1, 2, 3, 4};", "int m[2][2] = {{1, 2}, {3, 4}};", "m"},
      {"struct pt { int x, y; } ps[2] = {1, 2, 3, 4};", "struct pt { int x, y; } ps[2] = {{1, 2}, {3, 4}};", "ps"},
      {"int m[2][3] = {{1}, 4, 5};", "int m[2][3] = {{1}, {4, 5}};", "m"},
      {"int m[][2] = {1, 2, 3};", "int m[][2] = {{1, 2}, {3}};", "m"},
      {"int m[2][2][2] = {1, 2, {3, 4}, 5, 6, 7, 8};", "int m[2][2][2] = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};",
       "m"},
      // members that are arrays or structures, unions (their first member)
      {"struct s { int a[2]; int b; } v[2] = {1, 2, 3, 4, 5, 6};",
       "struct s { int a[2]; int b; } v[2] = {{{1, 2}, 3}, {{4, 5}, 6}};", "v"},
      {"struct in { int a, b; };\nstruct out { struct in i; int c; } o = {1, 2, 3};",
       "struct in { int a, b; };\nstruct out { struct in i; int c; } o = {{1, 2}, 3};", "o"},
      {"union u { int a[2]; float f; } w[2] = {1, 2, 3, 4};", "union u { int a[2]; float f; } w[2] = {{{1, 2}}, {{3, 4}}};",
       "w"},
      // a string literal fills a char array whole; characters do not
      {"struct n { char t[4]; int v; } ns[2] = {\"ab\", 1, \"cd\", 2};",
       "struct n { char t[4]; int v; } ns[2] = {{\"ab\", 1}, {\"cd\", 2}};", "ns"},
      {"char s[2][3] = {'a', 'b', 'c', 'd'};", "char s[2][3] = {{'a', 'b', 'c'}, {'d'}};", "s"},
      // typedef'd rows and structures, sizes from the elements
      {"typedef int row[2];\nrow m[2] = {1, 2, 3, 4};", "typedef int row[2];\nrow m[2] = {{1, 2}, {3, 4}};", "m"},
      {"typedef struct { int x, y; } pt;\npt ps[] = {1, 2, 3};", "typedef struct { int x, y; } pt;\npt ps[] = {{1, 2}, {3}};",
       "ps"},
      {"int *p[2][2] = {0, 0, 0, 0};", "int *p[2][2] = {{0, 0}, {0, 0}};", "p"},
      // locals: variables as elements, a structure value fills its element
      {"int f(int a) { int m[2][2] = {a, 1, 2, a + 1}; return m[1][1]; }",
       "int f(int a) { int m[2][2] = {{a, 1}, {2, a + 1}}; return m[1][1]; }", "m"},
      {"struct pt { int x, y; };\nint f(struct pt p) { struct pt ps[2] = {p, 1, 2}; return ps[1].x; }",
       "struct pt { int x, y; };\nint f(struct pt p) { struct pt ps[2] = {p, {1, 2}}; return ps[1].x; }", "ps"},
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.written);
    const std::string braced = std::string(t.braced) + "\n";
    const std::string written = std::string(t.written) + "\n";
    EXPECT_EQ(tree(written), tree(braced));
    const std::string expectedGraph = graphOf(braced);
    const std::string expectedInit = initialiser(t.name);
    // nested lists, one per sub-aggregate
    ASSERT_NE(expectedInit.find("CFG_MEMBER_LIST {", 1), std::string::npos) << expectedInit;
    EXPECT_EQ(graphOf(written), expectedGraph);
    EXPECT_EQ(initialiser(t.name), expectedInit);
  }
}

// The meaning in plain text for the first reproducer, and the number of
// rows a '[]' takes.
TEST_F(ElisionLabels, ElidedBracesShowAsRows) {
  graphOf("int m[2][2] = {1, 2, 3, 4};\n");
  const std::string init = initialiser("m");
  const std::string member1 = "CFG_MEMBER {DFG_MANAGE_OPERATION {", row = "CFG_MEMBER_LIST {";
  std::size_t first = init.find(row, 1), second = init.find(row, first + 1);
  ASSERT_NE(first, std::string::npos) << init;
  ASSERT_NE(second, std::string::npos) << init;
  EXPECT_EQ(init.find(row, second + 1), std::string::npos) << init;
  // 1 and 2 in the first row, 3 and 4 in the second
  std::size_t one = init.find(" 1}"), two = init.find(" 2}"), three = init.find(" 3}"), four = init.find(" 4}");
  EXPECT_TRUE(first < one && one < two && two < second && second < three && three < four) << init;

  const std::string rows = tree("int m[][2] = {1, 2, 3};\n");
  EXPECT_NE(rows.find("4: C_array 1=2\n      4: C_array 1=2\n"), std::string::npos) << rows;
  const std::string structures = tree("struct pt { int x, y; } ps[] = {1, 2, 3, 4, 5};\n");
  EXPECT_NE(structures.find("4: C_array 1=3\n"), std::string::npos) << structures;
}

// Excess elements stay excess, as in the braced spelling.
TEST_F(ElisionLabels, ExcessElementsAreReportedAsForTheBracedTwin) {
  melvat_test::Outcome t = torvinOn("int m[2][2] = {1, 2, 3, 4, 5};\n");
  EXPECT_EQ(t.status, 0) << t.output;
  EXPECT_NE(t.output.find("excess elements in array initializer."), std::string::npos) << t.output;
  EXPECT_NE(t.output.find("0 error(s), 1 warning(s)."), std::string::npos) << t.output;
}

// Where the element's own type decides and is not known here (a call may
// yield the structure or a member), braces are not guessed.
TEST_F(ElisionLabels, ElidedBracesThatCannotBeFilledAreRefused) {
  refuse("struct pt { int x, y; };\nstruct pt mk(void);\n"
         "int f(void) { struct pt ps[2] = {mk(), 1, 2}; return ps[1].x; }\n",
         "a.c:line 3:braces omitted in the initializer of 'ps' cannot be filled in.");
  refuse("int m[2][0] = {1, 2};\n", "braces omitted in the initializer of 'm' cannot be filled in.");
  // fully braced, the same call stays what it was
  accept("struct pt { int x, y; };\nstruct pt mk(void) { struct pt p = {1, 2}; return p; }\n"
         "int f(void) { struct pt ps[2] = {mk(), mk()}; return ps[1].x; }\n");
}

// Labels in front of a body belong to it: the tree and graph are those of
// the body written in braces.
TEST_F(ElisionLabels, LabelledBodiesAreTheirBracedTwins) {
  const std::pair<const char*, const char*> twins[] = {
      {"if (x) lab: y++;", "if (x) { lab: y++; }"},
      {"if (x) y = 1; else lab: y--;", "if (x) y = 1; else { lab: y--; }"},
      {"if (x) a: y++; else b: y--;", "if (x) { a: y++; } else { b: y--; }"},
      {"for (i = 0; i < 3; i++) again: y += 10;", "for (i = 0; i < 3; i++) { again: y += 10; }"},
      {"while (x--) a: b: y++;", "while (x--) { a: b: y++; }"},
      {"do a: y++; while (x--);", "do { a: y++; } while (x--);"},
      {"switch (x) case 4: y += 400;", "switch (x) { case 4: y += 400; }"},
      {"switch (x) case 4: lab: y += 400;", "switch (x) { case 4: lab: y += 400; }"},
      {"switch (x) default: y = 1;", "switch (x) { default: y = 1; }"},
      {"if (x) a: if (i) y = 1; else y = 2;", "if (x) { a: if (i) y = 1; else y = 2; }"},
      {"if (x) lab: { y++; }", "if (x) { lab: { y++; } }"},
      {"if (x) lab: ;", "if (x) { lab: ; }"},
      {"if (x) lab: y++;\n  if (y < 3) goto lab;", "if (x) { lab: y++; }\n  if (y < 3) goto lab;"},
  };
  for (const auto& [written, braced] : twins) {
    SCOPED_TRACE(written);
    auto program = [](const char* body) {
      return std::string("int f(int x) {\n  int y = 0, i = 0;\n  ") + body + "\n  return y + i;\n}\n";
    };
    EXPECT_EQ(tree(program(written)), tree(program(braced)));
    const std::string expected = graphOf(program(braced));
    EXPECT_EQ(graphOf(program(written)), expected);
  }
}

// What the graph now says: the loop repeats the labelled statement, the
// switch has its item, the statement after the if is not there.
TEST_F(ElisionLabels, LabelledBodiesCarryTheirStatement) {
  graphOf("int f(int x) {\n  int y = 0, i;\n  for (i = 0; i < 3; i++) again: y += 10;\n  return y;\n}\n");
  cdfg::NodeId loop = find(cdfg::CFG_LOOP_BEGIN);
  ASSERT_NE(loop, 0u);
  const std::string body = outline(graph_->get_node(loop, cdfg::CfgLoopBegin_CFG));
  const std::size_t stat = body.find("CFG_LOOP_STAT {");
  ASSERT_NE(stat, std::string::npos) << body;
  const std::string labelled = "CFG_LOOP_STAT {CFG_STATE_BEGIN CFG_STATE_LABEL again";
  EXPECT_EQ(body.substr(stat, labelled.size()), labelled) << body;
  EXPECT_NE(body.find("CFG_STATE_DATAPATH", stat), std::string::npos) << body;
  // after the loop only the return follows
  cdfg::NodeId end = graph_->next_id(loop);
  EXPECT_EQ(outline(graph_->next_id(end)).rfind("CFG_RETURN", 0), 0u) << outline(graph_->next_id(end));

  graphOf("int f(int x) {\n  int y = 0;\n  switch (x) case 4: y += 400;\n  return y;\n}\n");
  cdfg::NodeId sw = find(cdfg::CFG_STATE_CASE);
  ASSERT_NE(sw, 0u);
  const std::string items = outline(graph_->get_node(sw, cdfg::CfgStateCase_STATOPE));
  EXPECT_EQ(items.rfind("CFG_CASE_ITEM {", 0), 0u) << items;
  EXPECT_NE(items.find("CFG_STATE_DATAPATH"), std::string::npos) << items;
}

// Labels at statement-list level stay statements of their own.
TEST_F(ElisionLabels, LabelsInAListKeepTheirTree) {
  const std::string listed = tree("int f(int y) {\n  lab: y++;\n  return y;\n}\n");
  EXPECT_EQ(listed.find("C_block_begin_statement"), std::string::npos) << listed;
  accept("int f(int x) {\n  int y = 0;\n  switch (x) {\n  case 1: lab: y++;\n  default: y--;\n  }\n"
         "  if (y) goto lab;\n  return y;\n}\n");
}

// The braces of the twin would give the declaration a scope of its own,
// which a labelled body cannot have.
TEST_F(ElisionLabels, ALabelledDeclarationAsBodyIsRefused) {
  refuse("int f(int x) {\n  if (x)\n    lab: int y = 3;\n  return 0;\n}\n",
         "a.c:line 3:label 'lab' followed by a declaration cannot be the body of a statement.");
  refuse("int f(int x) {\n  switch (x) case 1: int y;\n  return 0;\n}\n",
         "label 'case' followed by a declaration cannot be the body of a statement.");
}

}  // namespace
}  // namespace validc
