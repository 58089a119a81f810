// Header variables, member paths and the user-include file, from C sources
// through torvin (with the preprocessor) and melvat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "melvat_fixture.h"

namespace melvat_test {
namespace {

using cdfg::NodeId;

// Small C sources are written to a scratch folder, translated by torvin and then melvat, and the
// resulting CDFG is checked node by node. translate() has to come first, since it fills graph_,
// which the lookups by kind and name search. The tests then follow links from a port to its
// declaration, or from a variable to its members, and compare node ids. The user-include file is
// checked as text on disk.
class HeaderVariables : public ScratchDir {
 protected:
  // torvin over the sources (preprocessed), then melvat with `options`;
  // both must succeed.  The CDFG file is read back into graph_.
  void translate(const std::vector<std::pair<std::string, std::string>>& files,
                 const std::vector<std::string>& sources, std::vector<std::string> options = {}) {
    for (const auto& [name, text] : files) {
      // Names such as lib/x.h carry a folder, which must exist before the file can be written.
      fs::create_directories((dir_ / name).parent_path());
      write(name, text);
    }
    std::vector<std::string> args = {"-notitle"};
    args.insert(args.end(), sources.begin(), sources.end());
    // Only the files in sources go on torvin's command line; headers come in through #include.
    Outcome torvin = runProgram(TORVIN_PATH, args);
    ASSERT_EQ(torvin.status, 0) << torvin.output;
    options.insert(options.begin(), "-notitle");
    Outcome run = melvat(options);
    ASSERT_EQ(run.status, 0) << run.output;
    // A second translate() in the same test replaces the graph, so node ids taken from the earlier
    // one must not be reused.
    graph_ = cdfg::read_file(path("torvin.cdfg"));
    ASSERT_TRUE(graph_);
  }

  // Matches come in the order for_each_node visits them, and the first test relies on it when it
  // compares g[0] with g[1]. A node without the name attribute counts as having an empty name.
  std::vector<NodeId> nodes(std::int32_t kind, const std::string& name, cdfg::AttrId nameAttr) const {
    std::vector<NodeId> found;
    graph_->for_each_node([&](const cdfg::NodeView& n) {
      if (n.kind == kind && graph_->get_string(n.id, nameAttr).value_or("") == name) found.push_back(n.id);
    });
    return found;
  }
  std::vector<NodeId> declarations(const std::string& name) const {
    return nodes(cdfg::CFG_DECLARE, name, cdfg::CfgDecl_NAME);
  }
  // Reads come first, then writes, whatever their order in the source.
  std::vector<NodeId> ports(const std::string& name) const {
    std::vector<NodeId> found = nodes(cdfg::DFG_INPUT_VAR, name, cdfg::DfgPort_NAME);
    for (NodeId p : nodes(cdfg::DFG_OUTPUT_VAR, name, cdfg::DfgPort_NAME)) found.push_back(p);
    return found;
  }
  std::string text(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<cdfg::Graph> graph_;
};

TEST_F(HeaderVariables, OneDefinitionKeptTheOthersExternEveryReferenceToIt) {
  translate({{"shared.h", "int g;\nstatic int s;\nextern int e;\n"},
             {"v.hpp", "int q;\n"},
             {"a.c", "#include \"shared.h\"\n#include \"v.hpp\"\nint e;\nvoid fa(void) { g = s + e + q; }\n"},
             {"b.c", "#include \"shared.h\"\n#include \"v.hpp\"\nint fb(void) { return g + s + q; }\n"}},
            {"a.c", "b.c"});
  std::vector<NodeId> g = declarations("g");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(graph_->get_int(g[0], cdfg::CfgDecl_CLASS), 0);
  EXPECT_EQ(graph_->get_int(g[1], cdfg::CfgDecl_CLASS), 3);
  std::vector<NodeId> uses = ports("g");
  // One port is the write in fa, the other the read in fb. Both must lead to the first
  // declaration, even though b.c has its own.
  ASSERT_EQ(uses.size(), 2u);
  for (NodeId p : uses) EXPECT_EQ(graph_->get_node(p, cdfg::DfgPort_DECL), g[0]);

  // static and extern variables and those of a .hpp file are never merged.
  for (NodeId d : declarations("s")) EXPECT_EQ(graph_->get_int(d, cdfg::CfgDecl_CLASS), 4);
  std::vector<NodeId> q = declarations("q");
  ASSERT_EQ(q.size(), 2u);
  for (NodeId d : q) EXPECT_EQ(graph_->get_int(d, cdfg::CfgDecl_CLASS), 0);
  // No -ip option was given, so no list of headers is written.
  EXPECT_FALSE(fs::exists(dir_ / "zbl_work" / "userinclude.icd"));
}

TEST_F(HeaderVariables, MemberPathsReachTheVariablesOwnMembers) {
  translate({{"a.c",
              "struct in { int b; };\nstruct out { struct in a; int c; };\nstruct out s, t;\n"
              "void f(void) { s.a.b = t.c; }\n"}},
            {"a.c"});
  // Walks from the variable through one member list per path element. It returns 0 when a name is
  // missing or the variable does not have exactly one declaration.
  auto memberOf = [&](const std::string& variable, const std::vector<std::string>& path) -> NodeId {
    std::vector<NodeId> v = declarations(variable);
    if (v.size() != 1) return 0;
    NodeId d = v[0];
    for (const std::string& name : path) {
      NodeId found = 0;
      for (NodeId m = graph_->get_node(graph_->get_node(d, cdfg::CfgDecl_STRUCTNODE), cdfg::CfgStruct_MEMBER);
           m != 0; m = graph_->next_id(m))
        if (graph_->get_string(m, cdfg::CfgDecl_NAME).value_or("") == name) found = m;
      d = found;
      if (d == 0) return 0;
    }
    return d;
  };
  // s and t have the same type, so member names alone cannot tell their members apart; the ids
  // reached by path can.
  NodeId sab = memberOf("s", {"a", "b"});
  NodeId sa = memberOf("s", {"a"});
  NodeId tc = memberOf("t", {"c"});
  ASSERT_NE(sab, 0u);
  std::vector<NodeId> b = ports("b"), a = ports("a"), c = ports("c");
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(graph_->get_node(b[0], cdfg::DfgPort_DECL), sab);
  // The step s.a on the way to s.a.b has a port of its own, linked to the member a of s.
  EXPECT_EQ(graph_->get_node(a[0], cdfg::DfgPort_DECL), sa);
  EXPECT_EQ(graph_->get_node(c[0], cdfg::DfgPort_DECL), tc);
}

TEST_F(HeaderVariables, HeadersUnderAnIncludePrefixAreListedOnce) {
  fs::create_directories(dir_ / "zbl_work");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"lib/x.h", "int lx;\n"},
      {"a.c", "#include \"lib/x.h\"\nint fa(void) { return 1; }\n"},
      {"b.c", "#include \"lib/x.h\"\nint fb(void) { return 2; }\n"}};
  // Two sources include the header and the prefix is given twice, yet one line is expected, with
  // the prefix cut off.
  translate(files, {"a.c", "b.c"}, {"-ip", "lib", "-ip", "lib"});
  EXPECT_EQ(text("zbl_work/userinclude.icd"), "x.h\n");
  // Left out of the translation.
  EXPECT_TRUE(declarations("lx").empty());

  // The list from the first run must go, or the check below would find it and not show whether the
  // second run wrote one.
  fs::remove(dir_ / "zbl_work" / "userinclude.icd");
  translate(files, {"a.c", "b.c"});
  EXPECT_FALSE(fs::exists(dir_ / "zbl_work" / "userinclude.icd"));
  // Without the prefix the header is translated again, giving one declaration for each including
  // source.
  EXPECT_EQ(declarations("lx").size(), 2u);
}

TEST_F(HeaderVariables, AMissingUserIncludeFolderIsNotAnError) {
  translate({{"lib/x.h", "int lx;\n"}, {"a.c", "#include \"lib/x.h\"\nint fa(void) { return 1; }\n"}}, {"a.c"},
            {"-ip", "lib"});
  // translate() has already required status 0; the folder must not be created either.
  EXPECT_FALSE(fs::exists(dir_ / "zbl_work"));
}

}  // namespace
}  // namespace melvat_test
