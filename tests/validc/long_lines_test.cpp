// Lines of any length: generated coefficient tables on one line, long macro
// expansions and long lines joined by backslashes go through both programs
// whole, and the positions on them stay exact.
#include <string>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

// `count` coefficients "c0, c1, ..." separated by `separator`.
std::string coefficients(int count, const std::string& separator) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += separator;
    list += std::to_string((i * 7919) % 200003 - 100000);
  }
  return list;
}

class LongLines : public ValidC {
 protected:
  // The elements of the table `name` as the AST file and the CDFG have them:
  // the array's dimension, the initialisers of its declarator and the
  // members of its initialiser list in the graph.
  struct Counts {
    long dimension = -1;
    long initialisers = 0;
    long members = 0;
  };

  Counts countsOf(const std::string& name) {
    Counts counts;
    ast::freeStore();
    EXPECT_EQ(ast::readStore(path("torvin.cfi").c_str()), 0);
    std::vector<ast::NodeId> declarators = melvat_test::declaratorsOf(name, "a.c");
    EXPECT_EQ(declarators.size(), 1u);
    if (declarators.size() != 1) return counts;
    ast::NodeId array = ast::getNode(declarators[0], 4);
    if (ast::kind(array) == ast::C_array) counts.dimension = ast::getInteger(array, 1);
    ast::NodeId list = ast::getNode(declarators[0], 5);
    for (ast::NodeId i = ast::down(list); i; i = ast::right(i)) counts.initialisers += ast::kind(i) == ast::C_initializer;

    std::unique_ptr<cdfg::Graph> graph = cdfg::read_file(path("torvin.cdfg"));
    EXPECT_NE(graph, nullptr);
    if (!graph) return counts;
    cdfg::NodeId declare = 0;
    graph->for_each_node([&](const cdfg::NodeView& n) {
      if (n.kind == cdfg::CFG_DECLARE && graph->get_string(n.id, cdfg::CfgDecl_NAME) == name) declare = n.id;
    });
    EXPECT_NE(declare, 0u);
    cdfg::NodeId members = graph->get_node(declare, cdfg::CfgDecl_INIT);
    for (cdfg::NodeId m = graph->get_node(members, cdfg::CfgMemberList_MEMBER); m; m = graph->next_id(m)) {
      ++counts.members;
    }
    return counts;
  }

  // The column of the declarator of `name` in a.c.
  int columnOf(const std::string& name) {
    ast::freeStore();
    EXPECT_EQ(ast::readStore(path("torvin.cfi").c_str()), 0);
    std::vector<ast::NodeId> declarators = melvat_test::declaratorsOf(name, "a.c");
    return declarators.size() == 1 ? ast::column(declarators[0]) : -1;
  }
};

TEST_F(LongLines, CoefficientTableOnOneLine) {
  constexpr int kCount = 16000;
  const std::string line = "int t[] = {" + coefficients(kCount, ",") + "};";
  ASSERT_GT(line.size(), 100000u);
  const std::string source = line + "\nint main(void) { return t[" + std::to_string(kCount - 1) + "]; }\n";
  for (bool preprocess : {false, true}) {
    SCOPED_TRACE(preprocess ? "preprocessed" : "as written");
    accept(source, preprocess);
    Counts counts = countsOf("t");
    EXPECT_EQ(counts.dimension, kCount);
    EXPECT_EQ(counts.initialisers, kCount);
    EXPECT_EQ(counts.members, kCount);
  }
}

TEST_F(LongLines, TokenFarIntoALineHasItsExactColumn) {
  accept(std::string(5000, ' ') + "int late = 1;\n" + std::string(70000, '\t') + "int later = 2;\n" +
         "int main(void) { return late + later; }\n");
  EXPECT_EQ(columnOf("late"), 5005);
  EXPECT_EQ(columnOf("later"), 70005);
}

// A long macro is written over many lines joined by backslashes; the
// preprocessor expands it into one long line. Without the preprocessor the
// joined lines form one long logical line, whose columns count its
// characters.
TEST_F(LongLines, LongLogicalLineJoinedByBackslashes) {
  constexpr int kCount = 4000;
  const std::string joined = coefficients(kCount, ", \\\n  ");
  ASSERT_GT(joined.size(), 8192u * 3);
  accept("#define TABLE \\\n  " + joined + "\nint u[] = { TABLE };\nint main(void) { return u[0]; }\n", true);
  Counts counts = countsOf("u");
  EXPECT_EQ(counts.dimension, kCount);
  EXPECT_EQ(counts.members, kCount);

  const std::string first = "int u[] = { \\\n  " + joined + " }, tail = 5;";
  accept(first + "\nint main(void) { return u[1] + tail; }\n");
  counts = countsOf("u");
  EXPECT_EQ(counts.dimension, kCount);
  EXPECT_EQ(counts.initialisers, kCount);
  EXPECT_EQ(counts.members, kCount);
  // The column of "tail" counts the characters of the logical line.
  std::string logical;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] == '\\' && i + 1 < first.size() && first[i + 1] == '\n') {
      ++i;
      continue;
    }
    logical += first[i];
  }
  EXPECT_EQ(columnOf("tail"), static_cast<int>(logical.find("tail")) + 1);
}

}  // namespace
}  // namespace validc
