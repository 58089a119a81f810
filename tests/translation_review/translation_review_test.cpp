// The translation into the CDFG end to end, for the shapes the other
// translator suites leave out: real programs that include the system headers
// (torvin with its preprocessor), declarators with nested declarators,
// typedef dimensions, a declarator's own structure body and its position,
// typedefs from headers that are left out, call designators through members
// and tables, and enumeration variables of the list form.
//
// Every test runs the real torvin and melvat in a scratch folder and reads
// the written CDFG back.  `attrs` prints a node's attributes in the order the
// node holds them: "Name=value", node values as the kind of the node they
// lead to ("=0" for none), "^" after a node value whose PrevId is not the
// owner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "tests/translator/melvat_fixture.h"

namespace {

using cdfg::NodeId;
using melvat_test::Outcome;

class Review : public melvat_test::ScratchDir {
 protected:
  // Analyses the sources and runs melvat -notitle -dcdfg with `options`;
  // melvat must end with status 0.  The graph read back stays in graph_.
  void translate(const std::vector<std::pair<std::string, std::string>>& sources,
                 const std::vector<std::string>& options = {}, bool preprocess = false) {
    analyse(sources, "torvin.cfi", preprocess);
    if (HasFatalFailure()) return;
    std::vector<std::string> args = {"-notitle", "-dcdfg"};
    args.insert(args.end(), options.begin(), options.end());
    run_ = melvat(args);
    ASSERT_EQ(run_.status, 0) << run_.output;
    cdfg::ReadError error;
    graph_ = cdfg::read_file(path("torvin.cdfg"), &error);
    ASSERT_NE(graph_, nullptr) << cdfg::describe(error);
  }

  const cdfg::Graph& g() const { return *graph_; }

  // The first node of `kind` whose string attribute `attr` is `name`.
  NodeId find(std::int32_t kind, cdfg::AttrId attr, const std::string& name) const {
    NodeId found = 0;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (found == 0 && v.kind == kind && graph_->get_string(v.id, attr) == name) found = v.id;
    });
    return found;
  }

  std::vector<NodeId> all(std::int32_t kind) const {
    std::vector<NodeId> found;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (v.kind == kind) found.push_back(v.id);
    });
    return found;
  }

  std::string attrs(NodeId n) const {
    std::string out;
    std::int32_t kind = g().kind(n);
    for (std::int32_t i = 1; i <= g().attr_count(n); ++i) {
      cdfg::AttrId a = g().attr_id_at(n, i);
      std::string name(cdfg::attribute_name(kind, a));
      if (name.empty()) name = "#" + std::to_string(a);
      cdfg::Value v = g().attribute(n, a);
      if (!out.empty()) out += " ";
      out += name + "=";
      if (v.kind == cdfg::ATTR_STRING) {
        out += "\"" + std::string(v.text.value_or("")) + "\"";
      } else if (v.kind == cdfg::ATTR_NODE) {
        NodeId target = static_cast<NodeId>(v.integer);
        out += target == 0 ? "0" : std::string(cdfg::node_kind_name(g().kind(target)));
        if (target != 0 && g().prev_id(target) != n) out += "^";
      } else {
        out += std::to_string(v.integer);
      }
    }
    return out;
  }

  // The debug lines melvat printed for shapes it did not expect.
  std::vector<std::string> debugLines() const {
    static const char* const marks[] = {"NG NODE", "NOT NODE", "NOT NOE", "Statememt NODE", "CHECK",
                                        "Error10002", "genStructMember_2"};
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < run_.output.size()) {
      std::size_t end = run_.output.find('\n', start);
      if (end == std::string::npos) end = run_.output.size();
      std::string line = run_.output.substr(start, end - start);
      for (const char* m : marks)
        if (line.find(m) != std::string::npos) {
          found.push_back(line);
          break;
        }
      start = end + 1;
    }
    return found;
  }

  Outcome run_;
  std::unique_ptr<cdfg::Graph> graph_;
};

// ---- real programs with the system headers ------------------------------

bool preprocessorAvailable() {
  static const bool available =
      std::system("echo 'int x;' | gcc -m32 -E -x c - > /dev/null 2>&1") == 0;
  return available;
}

struct Program {
  const char* name;
  const char* text;
  std::vector<const char*> functions;
};

const Program kPrograms[] = {
    {"lists_and_strings",
     R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <stdint.h>
#include <math.h>
typedef struct node { int v; struct node *next; } node_t;
static uint32_t crc(const uint8_t *p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  size_t i; int k;
  for (i = 0; i < n; i++) {
    c ^= p[i];
    for (k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
int main(int argc, char **argv) {
  char buf[64];
  node_t *h = NULL, *q;
  int i;
  double d = sqrt(2.0) * fabs(-1.5);
  for (i = 0; i < 3; i++) {
    q = (node_t *)malloc(sizeof(node_t));
    if (!q) return 1;
    q->v = i; q->next = h; h = q;
  }
  strcpy(buf, "hello");
  memset(buf + 5, 0, 4);
  printf("%s %u %f %d\n", buf, (unsigned)crc((const uint8_t *)buf, strlen(buf)), d, argc);
  fprintf(stderr, "err %s\n", argv[0]);
  while (h) { q = h->next; free(h); h = q; }
  switch (argc) { case 1: puts("one"); break; default: puts("many"); }
  return 0;
}
)",
     {"crc", "main"}},
    {"header_structures",
     R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <stdint.h>
#include <stdarg.h>
#include <time.h>
static int report(const char *fmt, ...) {
  va_list ap;
  int n;
  va_start(ap, fmt);
  n = vfprintf(stderr, fmt, ap);
  va_end(ap);
  return n;
}
int main(void) {
  div_t q;
  struct tm tmv;
  time_t now;
  int64_t big;
  uint16_t small;
  char name[32];
  FILE *f;
  q = div(17, 5);
  now = time(NULL);
  tmv = *localtime(&now);
  big = INT32_MAX;
  small = (uint16_t)(big & 0xFFFF);
  strncpy(name, "abc", sizeof(name) - 1);
  f = fopen("x.txt", "w");
  if (f) { fputs(name, f); fclose(f); }
  report("%d\n", q.rem);
  fprintf(stdout, "%d %d %ld %u %f\n", q.quot, tmv.tm_year, (long)big, small, atan2(1.0, 1.0));
  fflush(stdout);
  return abs(-3) > 2 ? EXIT_SUCCESS : EXIT_FAILURE;
}
)",
     {"report", "main"}},
};

TEST_F(Review, ProgramsWithSystemHeadersTranslateCleanly) {
  if (!preprocessorAvailable()) GTEST_SKIP() << "no 32-bit C preprocessor";
  for (const Program& p : kPrograms) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"-pf", "-enum"}}) {
      SCOPED_TRACE(std::string(p.name) + (options.empty() ? "" : " -pf -enum"));
      translate({{"a.c", p.text}}, options, true);
      if (HasFatalFailure()) return;
      EXPECT_EQ(debugLines(), std::vector<std::string>{}) << run_.output;
      for (const char* fn : p.functions) EXPECT_NE(find(cdfg::CFG_FUNCTION, cdfg::CfgFunc_NAME, fn), 0u) << fn;
      // The system headers are left out: no node comes from a file of an
      // absolute path except the typedefs and structures translated where
      // they are used, which belong to no file's chain.
      NodeId info = g().get_node(g().find_root(), cdfg::CfgRoot_ELEMENT);
      ASSERT_NE(info, 0u);
      EXPECT_EQ(g().next_id(info), 0u);
      for (NodeId n = g().get_node(info, cdfg::CfgFileinfo_ELEMENT); n != 0; n = g().next_id(n))
        EXPECT_EQ(g().file_name(n).value_or(""), "a.c") << cdfg::node_kind_name(g().kind(n));
      // Every call to a library function is bound to its declared type
      // (the compiler's built-ins, which nothing declares, are not).
      for (NodeId call : all(cdfg::DFG_FUNC_CALL)) {
        std::string name(g().get_string(call, cdfg::DfgFuncCall_NAME).value_or(""));
        EXPECT_EQ(g().has_attribute(call, cdfg::DfgFuncCall_FUNC_RETTYPE), name.rfind("__builtin_", 0) != 0)
            << name;
      }
    }
  }
}

// The standard streams and a structure typedef'd in a left-out header: the
// typedef is translated where it is used, outside every chain, and member
// accesses reach the variable's own copy of the structure.
TEST_F(Review, TypedefsFromLeftOutHeadersAndStandardStreams) {
  if (!preprocessorAvailable()) GTEST_SKIP() << "no 32-bit C preprocessor";
  translate({{"a.c", kPrograms[1].text}}, {}, true);
  if (HasFatalFailure()) return;
  NodeId fn = find(cdfg::CFG_FUNCTION, cdfg::CfgFunc_NAME, "main");
  NodeId q = 0;
  for (NodeId d = g().get_node(fn, cdfg::CfgFunc_DECLARE); d != 0; d = g().next_id(d))
    if (g().get_string(d, cdfg::CfgDecl_NAME) == std::string_view("q")) q = d;
  ASSERT_NE(q, 0u);
  NodeId link = g().get_node(q, cdfg::CfgDecl_TYPEDEFLINK);
  ASSERT_EQ(g().kind(link), cdfg::CFG_TYPEDEF);
  EXPECT_EQ(g().get_string(link, cdfg::CfgTDef_NAME), std::string_view("div_t"));
  EXPECT_EQ(g().get_int(link, cdfg::CfgTDef_VALTYPE), 10);
  NodeId shared = g().get_node(q, cdfg::CfgDecl_STRUCTORGNODE);
  ASSERT_EQ(g().kind(shared), cdfg::CFG_STRUCT);
  EXPECT_EQ(g().get_node(link, cdfg::CfgTDef_STRUCTNODE), shared);
  NodeId own = g().get_node(q, cdfg::CfgDecl_STRUCTNODE);
  ASSERT_EQ(g().kind(own), cdfg::CFG_STRUCT);
  EXPECT_NE(own, shared);
  // q.quot and q.rem lead to the members of q's own copy.
  int members = 0;
  for (NodeId port : all(cdfg::DFG_INPUT_VAR)) {
    if (g().get_string(port, cdfg::DfgPort_NAME) != std::string_view("q")) continue;
    NodeId m = g().get_node(port, cdfg::DfgPort_STRSON);
    ASSERT_NE(m, 0u);
    NodeId decl = g().get_node(m, cdfg::DfgPort_DECL);
    EXPECT_EQ(g().kind(decl), cdfg::CFG_DECLARE);
    bool inOwn = false;
    for (NodeId x = g().get_node(own, cdfg::CfgStruct_MEMBER); x != 0; x = g().next_id(x)) inOwn |= x == decl;
    EXPECT_TRUE(inOwn) << g().get_string(m, cdfg::DfgPort_NAME).value_or("");
    ++members;
  }
  EXPECT_EQ(members, 2);
  int streams = 0;
  for (NodeId port : all(cdfg::DFG_INPUT_VAR)) {
    auto name = g().get_string(port, cdfg::DfgPort_NAME);
    if (name == std::string_view("stdout") || name == std::string_view("stderr")) ++streams;
  }
  EXPECT_EQ(streams, 3);
}

// ---- declarators -------------------------------------------------------------

// A declarator with a nested declarator (pointer to function, array of
// pointers to functions, pointer to array): one CFG_DECLARE named after the
// inner declarator with the pointers and dimensions written inside the
// parentheses, and its DFG_SPEC in CfgDecl_SPEC (a reference, no PrevId)
// with the type outside them: its pointers and dimensions. So a pointer to
// an array of 3 is told apart from an array of 3 pointers, and a pointer to
// a function from a function.
TEST_F(Review, NestedDeclarators) {
  translate({{"a.c",
              "int (*pa)[3];\n"
              "int *(*fp2)(void);\n"
              "int (*afp[2])(int);\n"
              "int *ap[3];\n"}});
  if (HasFatalFailure()) return;
  NodeId pa = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "pa");
  EXPECT_EQ(attrs(pa),
            "CfgDecl_NAME=\"pa\" CfgDecl_KIND=257 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=1 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0 "
            "CfgDecl_SPEC=DFG_SPEC^");
  NodeId paType = g().get_node(pa, cdfg::CfgDecl_SPEC);
  EXPECT_EQ(attrs(paType), "DfgSpec_POINTERCNT=0 DfgSpec_DIMCNT=1 DfgSpec_DIMNODE=DFG_DIMENSION");
  EXPECT_EQ(g().get_int(g().get_node(paType, cdfg::DfgSpec_DIMNODE), cdfg::DfgDim_CNT), 3);
  NodeId ap = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "ap");
  EXPECT_EQ(attrs(ap),
            "CfgDecl_NAME=\"ap\" CfgDecl_KIND=257 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=1 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_DIMCNT=1 CfgDecl_DIMNODE=DFG_DIMENSION "
            "CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0");

  NodeId fp2 = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "fp2");
  EXPECT_EQ(attrs(fp2),
            "CfgDecl_NAME=\"fp2\" CfgDecl_KIND=128 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=1 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0 "
            "CfgDecl_SPEC=DFG_SPEC^ CfgDecl_ARGLIST=CFG_DECLARE");
  EXPECT_EQ(attrs(g().get_node(fp2, cdfg::CfgDecl_SPEC)), "DfgSpec_POINTERCNT=1");

  NodeId afp = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "afp");
  EXPECT_EQ(attrs(afp),
            "CfgDecl_NAME=\"afp\" CfgDecl_KIND=128 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=1 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_DIMCNT=1 CfgDecl_DIMNODE=DFG_DIMENSION "
            "CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0 CfgDecl_SPEC=DFG_SPEC^ CfgDecl_ARGLIST=CFG_DECLARE");
  EXPECT_EQ(g().get_int(g().get_node(afp, cdfg::CfgDecl_DIMNODE), cdfg::DfgDim_CNT), 2);
  // Each translated declarator is in its declaration's chain once.
  EXPECT_EQ(all(cdfg::CFG_DECLARE_DEF).size(), 4u);
}

// The dimensions of a typedef go in front of the declarator's own.
TEST_F(Review, TypedefDimensionsComeFirst) {
  translate({{"a.c", "typedef int V4[4];\nV4 vv[2];\nV4 plain;\n"}});
  if (HasFatalFailure()) return;
  auto dims = [&](const char* name) {
    NodeId d = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, name);
    std::string s = std::to_string(g().get_int(d, cdfg::CfgDecl_DIMCNT)) + ":";
    NodeId expected = d;
    for (NodeId x = g().get_node(d, cdfg::CfgDecl_DIMNODE); x != 0; x = g().next_id(x)) {
      s += " " + std::to_string(g().get_int(x, cdfg::DfgDim_CNT)) + "@" + std::to_string(g().line(x));
      if (g().prev_id(x) != expected) s += "^";
      expected = x;
    }
    return s;
  };
  EXPECT_EQ(dims("vv"), "2: 4@1 2@2");
  EXPECT_EQ(dims("plain"), "1: 4@1");
}

// A declaration's own copy of a structure body takes the declarator's line,
// the shared definition its own lines.
TEST_F(Review, OwnStructureCopiesTakeTheDeclaratorsLine) {
  translate({{"a.c",
              "struct Q {\n"
              "  int a;\n"
              "  int b;\n"
              "} q1,\n"
              "  q2;\n"}});
  if (HasFatalFailure()) return;
  auto lines = [&](NodeId s) {
    std::string out = std::to_string(g().line(s)) + ":";
    for (NodeId m = g().get_node(s, cdfg::CfgStruct_MEMBER); m != 0; m = g().next_id(m))
      out += " " + std::string(g().get_string(m, cdfg::CfgDecl_NAME).value_or("")) + "@" +
             std::to_string(g().line(m));
    return out;
  };
  NodeId q1 = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "q1");
  NodeId q2 = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "q2");
  NodeId shared = g().get_node(q1, cdfg::CfgDecl_STRUCTORGNODE);
  ASSERT_EQ(g().kind(shared), cdfg::CFG_STRUCT);
  EXPECT_EQ(g().get_node(q2, cdfg::CfgDecl_STRUCTORGNODE), shared);
  EXPECT_EQ(lines(shared), "1: a@2 b@3");
  EXPECT_EQ(lines(g().get_node(q1, cdfg::CfgDecl_STRUCTNODE)), "4: a@4 b@4");
  EXPECT_EQ(lines(g().get_node(q2, cdfg::CfgDecl_STRUCTNODE)), "5: a@5 b@5");
}

// ---- assignments held in attributes ------------------------------------------

// An assignment reads target port, edge, source wherever its result is kept:
// the edge's PrevId stays the target, not the node holding the assignment
// (an initialiser, an initialiser-list member, a subscript, sizeof or the
// source of a compound assignment would otherwise cut the target off).
// Other results hang from their holder.
TEST_F(Review, AssignmentEdgesKeepTheirTargetWhereverTheyAreHeld) {
  translate({{"a.c",
              "int f(int i)\n"
              "{\n"
              "  int y;\n"
              "  int x = y = 3;\n"
              "  int arr[2] = { y = 1, 2 };\n"
              "  int z = y;\n"
              "  arr[i = 1] = 2;\n"
              "  x = sizeof(y = 4);\n"
              "  x += y = 5;\n"
              "  return x + z;\n"
              "}\n"}});
  if (HasFatalFailure()) return;
  // Every assignment edge: its PrevId is its target port and leads back to it.
  std::vector<std::string> edges;
  for (NodeId e : all(cdfg::DFG_EDGE_BLOCKING)) {
    NodeId target = g().prev_id(e);
    std::string s = std::to_string(g().line(e)) + ":";
    if (g().kind(target) == cdfg::DFG_OUTPUT_VAR && g().next_id(target) == e)
      s += std::string(g().get_string(target, cdfg::DfgPort_NAME).value_or(""));
    else
      s += std::string("cut off from ") + std::string(cdfg::node_kind_name(g().kind(target)));
    edges.push_back(s);
  }
  EXPECT_EQ(edges, (std::vector<std::string>{"4:y", "5:y", "7:arr", "7:i", "8:x", "8:y", "9:y"}));
  // The compound assignment reads its target, which hangs from it.
  std::vector<NodeId> ops = all(cdfg::DFG_OPERATION);
  ASSERT_FALSE(ops.empty());
  NodeId compound = 0;
  for (NodeId op : ops)
    if (g().get_int(op, cdfg::DfgOpe_TYPE) == 53) compound = op;
  ASSERT_NE(compound, 0u);
  EXPECT_EQ(attrs(compound),
            "DfgOpe_LEFT=DFG_EDGE_PRESEDENCE DfgOpe_TYPE=53 DfgOpe_DIRECTIVE=0 DfgOpe_RIGHT=DFG_EDGE_BLOCKING^");
  // A value that is not an assignment hangs from its holder.
  NodeId z = find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "z");
  EXPECT_EQ(attrs(z).find("CfgDecl_INIT=DFG_EDGE_PRESEDENCE "), attrs(z).find("CfgDecl_INIT=")) << attrs(z);
  EXPECT_EQ(attrs(z).find("^"), std::string::npos) << attrs(z);
}

TEST_F(Review, EnumeratorValuesAndBitFieldWidthsHangFromTheirDeclarations) {
  translate({{"a.c", "enum E { A = 2, B };\nstruct S { unsigned f : 3; };\n"}});
  if (HasFatalFailure()) return;
  EXPECT_EQ(attrs(find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "A")),
            "CfgDecl_KIND=258 CfgDecl_NAME=\"A\" CfgDecl_INIT=DFG_EDGE_PRESEDENCE");
  std::string f = attrs(find(cdfg::CFG_DECLARE, cdfg::CfgDecl_NAME, "f"));
  EXPECT_NE(f.find(" CfgDecl_BITEXP=DFG_EDGE_PRESEDENCE"), std::string::npos) << f;
  EXPECT_EQ(f.find("^"), std::string::npos) << f;
}

// ---- calls ----------------------------------------------------------------

// Calls through a member function pointer, through an indirection of one,
// through an element of an array of structures and through a table of
// function pointers.
TEST_F(Review, CallDesignatorsThroughMembersAndTables) {
  translate({{"a.c",
              "struct Out { int (*fn)(int); };\n"
              "struct Out o, oa[2];\n"
              "int sq(int v) { return v * v; }\n"
              "int (*tbl[2])(int);\n"
              "int f(int i)\n"
              "{\n"
              "  return o.fn(1) + (*o.fn)(2) + oa[i].fn(3) + tbl[0](4);\n"
              "}\n"}});
  if (HasFatalFailure()) return;
  std::vector<NodeId> calls = all(cdfg::DFG_FUNC_CALL);
  ASSERT_EQ(calls.size(), 4u);
  auto strson = [&](NodeId call) {
    NodeId m = g().get_node(call, cdfg::DfgFuncCall_STRSON);
    return m == 0 ? std::string("-") : attrs(m);
  };
  EXPECT_EQ(attrs(calls[0]),
            "DfgFuncCall_NAME=\"o\" DfgFuncCall_STRSON=DFG_INPUT_VAR DfgFuncCall_STRSONTYPE=0 "
            "DfgFuncCall_DIRECTIVE=0 DfgFuncCall_ARGLIST=DFG_PORT_INFO");
  EXPECT_EQ(strson(calls[0]), "DfgPort_NAME=\"fn\" DfgPort_POINTERCNT=0 DfgPort_ADDRFLG=0 DfgPort_DECL=CFG_DECLARE^");
  // `(*o.fn)(2)` is the call `o.fn(2)`: the '*' gives the function again.
  EXPECT_EQ(attrs(calls[1]), attrs(calls[0]));
  EXPECT_EQ(strson(calls[1]), strson(calls[0]));
  EXPECT_EQ(attrs(calls[2]),
            "DfgFuncCall_NAME=\"oa\" DfgFuncCall_DIMNODE=DFG_DIMENSION DfgFuncCall_DIMCNT=1 "
            "DfgFuncCall_STRSON=DFG_INPUT_VAR DfgFuncCall_STRSONTYPE=0 DfgFuncCall_DIRECTIVE=0 "
            "DfgFuncCall_ARGLIST=DFG_PORT_INFO");
  EXPECT_EQ(attrs(calls[3]),
            "DfgFuncCall_NAME=\"tbl\" DfgFuncCall_DIMNODE=DFG_DIMENSION DfgFuncCall_DIMCNT=1 "
            "DfgFuncCall_DIRECTIVE=0 DfgFuncCall_ARGLIST=DFG_PORT_INFO");
  // None of them names a function, so none is bound.
  for (NodeId c : calls) EXPECT_EQ(g().jump_id(c), 0u);
  EXPECT_EQ(debugLines(), std::vector<std::string>{}) << run_.output;
}

// ---- enumerations -----------------------------------------------------------

// "enum color c;" declares c as an enumerator of an enumeration of its own
// that refers to the specifier: its uses (the assignment's target too) are
// parameters named c, bound to that enumeration without -enum and unbound
// with it; the constants are values without -enum and parameters bound to
// their declarations with it.
TEST_F(Review, EnumerationVariablesOfTheListForm) {
  const std::string source =
      "enum color { RED, GREEN = 5, BLUE };\n"
      "int f(void)\n"
      "{\n"
      "  enum color c;\n"
      "  c = GREEN;\n"
      "  return c;\n"
      "}\n";
  for (bool roll : {false, true}) {
    SCOPED_TRACE(roll ? "-enum" : "no -enum");
    translate({{"a.c", source}}, roll ? std::vector<std::string>{"-enum"} : std::vector<std::string>{});
    if (HasFatalFailure()) return;
    NodeId own = find(cdfg::CFG_ENUM, cdfg::CfgEnum_NAME, "c");
    ASSERT_NE(own, 0u);
    EXPECT_EQ(attrs(own), "CfgEnum_TAG=\"color\" CfgEnum_NAME=\"c\" CfgEnum_PARAMETER=0");
    // The enumerator standing for the variable is no enumeration value.
    EXPECT_EQ(debugLines(), std::vector<std::string>{"genEnumerator NOT NODE:C_enumerator"});
    std::vector<std::string> ports;
    for (NodeId p : all(cdfg::DFG_INPUT_PARA)) {
      NodeId decl = g().get_node(p, cdfg::DfgPort_DECL);
      ports.push_back(std::string(g().get_string(p, cdfg::DfgPort_NAME).value_or("")) + "->" +
                      (decl == own ? std::string("own enum")
                                   : decl == 0 ? std::string("0")
                                               : std::string(g().get_string(decl, cdfg::CfgDecl_NAME).value_or("?"))));
    }
    if (roll) {
      EXPECT_EQ(ports, (std::vector<std::string>{"c->0", "GREEN->GREEN", "c->0"}));
    } else {
      EXPECT_EQ(ports, (std::vector<std::string>{"c->own enum", "c->own enum"}));
      std::vector<NodeId> constants = all(cdfg::DFG_INPUT_CONST);
      bool five = false;
      for (NodeId k : constants)
        five |= attrs(k) == "DfgInputCnst_INTVALUE=5 DfgInputCnst_STRVALUE=\"5\"" && g().line(k) == 5;
      EXPECT_TRUE(five);
    }
  }
}

}  // namespace
