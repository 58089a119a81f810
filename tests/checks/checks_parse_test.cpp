// The checks as the parser runs them: C text in, messages and trees out.
#include <cstring>

#include "checks_fixture.h"

namespace checks_test {
namespace {

using ast::NodeId;

// Gives the parser tests a way to reach the trees behind the messages: parse the text first, then
// look nodes up by kind and name in the store.
class ParsedChecks : public ChecksFixture {
 protected:
  // The first node of `kind` in creation order whose slot 3 (declarators)
  // or slot 1 (identifiers) is `name`, skipping `skip` matches.
  NodeId find(int kind, const char* name, int skip = 0) {
    for (NodeId n = 1; n < ast::nodeCount() + 1; ++n) {
      if (ast::nodeIsFree(n) || ast::kind(n) != kind) continue;
      const char* text = ast::getText(n, kind == ast::C_declarator ? 3 : 1);
      // The skip count drops only on a name match, because && stops earlier otherwise. With skip
      // 1, "int a; int a;" gives the second declarator.
      if (text && std::strcmp(text, name) == 0 && skip-- == 0) return n;
    }
    return 0;
  }
};

// One C text and the message numbers it must print, in order. An empty list means the text must
// pass in silence.
struct SourceCase {
  const char* source;
  std::vector<int> messages;
};

// googletest finds this by argument lookup and shows the C text for a case, instead of the raw
// bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.source; }

class ParsedSources : public ParsedChecks, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ParsedSources, Messages) {
  const SourceCase& c = GetParam();
  // The result must be 0 even for texts that draw messages: these checks report and let the parse
  // go on to the end.
  EXPECT_EQ(parse(c.source), 0) << output();
  EXPECT_EQ(ids(), c.messages) << c.source << "\n" << output();
}

// The cases come in near pairs that mark where a rule stops. A repeated "int a" passes at file
// level but gives 40 inside a function, and 41 when the earlier name is a parameter. A repeated
// enumerator gives 49 within one list and 48 across two. The line marker naming math.h silences
// the structure redefinition that gives 47 just above it.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ParsedSources,
    ::testing::Values(
        SourceCase{"int a; int a;\n", {}},
        SourceCase{"int a; long a;\n", {40}},
        SourceCase{"int a[2]; int a[2]; int b[2]; int b[3];\n", {40}},
        SourceCase{"void g(void) { int a; int a; }\n", {40}},
        SourceCase{"void g(int a) { int a; }\n", {41}},
        SourceCase{"int a; void g(void) { int a; }\n", {}},
        SourceCase{"extern int a; int a; extern int a;\n", {}},
        SourceCase{"int f(void); int f;\n", {43}},
        SourceCase{"int x; int x(void);\n", {40}},
        SourceCase{"int f(int a, int a) { return 0; }\n", {110}},
        SourceCase{"int f(int) { return 0; }\n", {115}},
        SourceCase{"int f(void) { return 0; }\n", {}},
        SourceCase{"int f(a, b) int a; int c; { return 0; }\n", {76}},
        SourceCase{"struct s { int a; }; struct s { int b; };\n", {47}},
        SourceCase{"# 1 \"/usr/include/math.h\"\nstruct s { int a; }; struct s { int b; };\n", {}},
        SourceCase{"struct s; struct s { int a; };\n", {}},
        SourceCase{"struct s { int a; int b; int a; };\n", {49}},
        SourceCase{"int T; typedef int T;\n", {40}},
        SourceCase{"void g(void) { typedef int U; } typedef long U;\n", {}},
        SourceCase{"enum { A, A };\n", {49}},
        SourceCase{"enum { A }; enum { A };\n", {48}},
        SourceCase{"int V; enum { V };\n", {40}},
        SourceCase{"void g(void) { out: ; out: ; }\n", {42}}));

// Counts are compared only where both sides fix one: "int f();" before a definition with one
// parameter passes, and so does a prototype ending in "...". An undeclared h may be called with
// differing counts. The call zbl_clock() passes although its prototype has one parameter.
INSTANTIATE_TEST_SUITE_P(
    Functions, ParsedSources,
    ::testing::Values(
        SourceCase{"int f(int); int f(int a, int b) { return a; }\n", {113}},
        SourceCase{"int f(); int f(int a) { return a; }\n", {}},
        SourceCase{"char f(void); int f(void) { return 0; }\n", {112}},
        SourceCase{"int *f(void); int *f(void) { return 0; }\n", {}},
        SourceCase{"int f(int a, ...); int f(int a) { return a; }\n", {}},
        SourceCase{"typedef int A[3]; A f(void);\n", {111}},
        SourceCase{"int f(int a, int b); void g(void) { f(1); f(1, 2); }\n", {113}},
        SourceCase{"int zbl_clock(int c); void g(void) { zbl_clock(); }\n", {}},
        SourceCase{"void g(void) { h(1); h(); }\n", {}},
        SourceCase{"void g(void) { int v; v(); }\n", {116}},
        SourceCase{"int (*fp)(int); void g(void) { fp(1); (*fp)(2); }\n", {}}));

// An operand that is no variable, as in 5++, gives 105, while the result of another increment, as
// in (x++)++, gives 106. A member of a plain int draws two messages, 27 and then 28. In the nested
// case a.in.z is found, so the single 28 belongs to a.in.w.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ParsedSources,
    ::testing::Values(
        SourceCase{"void g(void) { int x; x++; --x; }\n", {}},
        SourceCase{"void g(void) { 5++; }\n", {105}},
        SourceCase{"void g(void) { --5; }\n", {105}},
        SourceCase{"void g(void) { int x; (x++)++; }\n", {106}},
        SourceCase{"struct u; int n = sizeof(struct u);\n", {117}},
        SourceCase{"struct u; int n = sizeof(struct u *);\n", {}},
        SourceCase{"struct d { int a; }; int n = sizeof(struct d);\n", {}},
        SourceCase{"struct p { int x; }; void g(void) { struct p a; a.x = 1; }\n", {}},
        SourceCase{"struct p { int x; }; void g(void) { struct p a; a.y = 1; }\n", {28}},
        SourceCase{"void g(void) { int a; a.x = 1; }\n", {27, 28}},
        SourceCase{"struct q { int z; }; struct p { struct q in; };\n"
                   "void g(void) { struct p a; a.in.z = 1; a.in.w = 2; }\n",
                   {28}},
        // Members reached through a typedef of a typedef.
        SourceCase{"typedef struct { int x; } Point; typedef Point *PointPtr; typedef PointPtr Handle;\n"
                   "int g(PointPtr p, Handle h) { Point q; q.x = p->x; return h->x + q.x; }\n",
                   {}},
        SourceCase{"typedef struct { int x; } Point; typedef Point *PointPtr;\n"
                   "int g(PointPtr p) { return p->y; }\n",
                   {28}}));

TEST_F(ParsedChecks, RepeatedFileLevelDeclarationSharesTheFirstDeclarator) {
  ASSERT_EQ(parse("int a; int a;\nvoid g(void) { a = 1; }\n"), 0);
  EXPECT_TRUE(ids().empty()) << output();
  NodeId first = find(ast::C_declarator, "a");
  NodeId second = find(ast::C_declarator, "a", 1);
  ASSERT_NE(second, 0u);
  // The entry is taken from the second declarator on purpose: it must lead back to the first node,
  // so both declarations stand for one variable.
  auto* e = static_cast<names::SymbolEntry*>(ast::userPointer(second));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->declarationNode(), first);
}

// If a.x and b.x both led to the one member node of struct p, the two variables could not be told
// apart later. Slot 1 of each dot node must therefore hold a declarator of its own.
TEST_F(ParsedChecks, MembersOfTwoVariablesAreDistinctNodes) {
  ASSERT_EQ(parse("struct p { int x; }; struct p a, b;\n"
                  "void g(void) { a.x = 1; b.x = 2; }\n"),
            0);
  EXPECT_TRUE(ids().empty()) << output();
  std::vector<NodeId> dots;
  for (NodeId n = 1; n < ast::nodeCount() + 1; ++n) {
    if (!ast::nodeIsFree(n) && ast::kind(n) == ast::C_dot) dots.push_back(n);
  }
  ASSERT_EQ(dots.size(), 2u);
  NodeId ax = ast::getNode(dots[0], 1);
  NodeId bx = ast::getNode(dots[1], 1);
  EXPECT_EQ(ast::kind(ax), ast::C_declarator);
  EXPECT_EQ(ast::kind(bx), ast::C_declarator);
  EXPECT_NE(ax, bx);
}

TEST_F(ParsedChecks, UnknownMemberBecomesAnIdentifier) {
  ASSERT_EQ(parse("struct p { int x; }; void g(void) { struct p *q; q->r = 1; }\n"), 0);
  EXPECT_EQ(ids(), std::vector<int>{28});
  EXPECT_NE(output().find("line 1:r is not member of structure."), std::string::npos);
  // The source has a single arrow, so keeping the last match is enough. Its member slot must still
  // be filled after message 28, with a plain identifier carrying the unknown name.
  NodeId arrow = 0;
  for (NodeId n = 1; n < ast::nodeCount() + 1; ++n) {
    if (!ast::nodeIsFree(n) && ast::kind(n) == ast::C_arrow) arrow = n;
  }
  ASSERT_NE(arrow, 0u);
  NodeId member = ast::getNode(arrow, 1);
  EXPECT_EQ(ast::kind(member), ast::C_identifier);
  EXPECT_STREQ(ast::getText(member, 1), "r");
}

// Shift counts wrap at 32, so 1 << 33 is 1 << 1, which is 2. In e the division binds first:
// -2147483647 - (-1) is -2147483646. A zero divisor and sizeof leave the dimension unevaluated,
// without a message or a failed parse.
TEST_F(ParsedChecks, DimensionsAreEvaluatedWhileParsing) {
  ASSERT_EQ(parse("int a[3 + 4]; int b[1 << 33]; int c[10 / 0]; int d[0x10 % 6];\n"
                  "int e[-2147483647 - 1 / -1]; int f[sizeof(int)];\n"),
            0);
  struct Expect {
    const char* name;
    bool evaluated;
    int value;
  } expected[] = {{"a", true, 7}, {"b", true, 2}, {"c", false, 0},
                  {"d", true, 4}, {"e", true, -2147483647 + 1}, {"f", false, 0}};
  for (const Expect& x : expected) {
    SCOPED_TRACE(x.name);
    NodeId d = find(ast::C_declarator, x.name);
    ASSERT_NE(d, 0u);
    NodeId array = ast::getNode(d, 4);
    ASSERT_EQ(ast::kind(array), ast::C_array);
    // Slot 1 of the array node holds an integer only once the dimension has been worked out, so
    // the kind of the slot is tested before the value is read.
    EXPECT_EQ(ast::valueKind(array, 1) == ast::kValueInteger, x.evaluated);
    if (x.evaluated) {
      EXPECT_EQ(ast::getInteger(array, 1), x.value);
    }
  }
}

}  // namespace
}  // namespace checks_test
