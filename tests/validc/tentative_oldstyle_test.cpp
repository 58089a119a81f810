// A variable declared more than once at file level, and the parameters of
// old-style definitions: the graph must mean what the C means.
//
// Each source goes through torvin and melvat; the graph is read back and the
// fragment that shows the meaning is printed as text: the file's variables
// ("x int =5", "a int[3] ={1,2,3}"), what each use in a function refers to,
// and a function's parameter list in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cdfg/cdfg.h"
#include "cdfg/cdfg_file.h"
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

using cdfg::NodeId;

class TentativeOldStyle : public ValidC {
 protected:
  void translate(const std::string& source) {
    accept(source);
    if (HasFatalFailure()) return;
    cdfg::ReadError error;
    graph_ = cdfg::read_file(path("torvin.cdfg"), &error);
    ASSERT_NE(graph_, nullptr) << cdfg::describe(error);
  }

  const cdfg::Graph& g() const { return *graph_; }

  std::string text(NodeId n, cdfg::AttrId a) const { return std::string(g().get_string(n, a).value_or("")); }

  // The constants below a node, in order: the value of an initialiser.
  void constants(NodeId n, std::vector<std::string>& out, int depth = 0) const {
    for (; n != 0 && depth < 64; n = g().next_id(n)) {
      if (g().kind(n) == cdfg::DFG_INPUT_CONST) out.push_back(text(n, cdfg::DfgInputCnst_STRVALUE));
      for (std::int32_t i = 1; i <= g().attr_count(n); ++i) {
        cdfg::AttrId a = g().attr_id_at(n, i);
        cdfg::Value v = g().attribute(n, a);
        if (v.kind == cdfg::ATTR_NODE && v.integer != 0) constants(static_cast<NodeId>(v.integer), out, depth + 1);
      }
    }
  }

  // "name type[dims] kind =init" of a CFG_DECLARE.
  std::string variable(NodeId d) const {
    if (d == 0 || g().kind(d) != cdfg::CFG_DECLARE) return "(none)";
    std::string out = text(d, cdfg::CfgDecl_NAME);
    out += " " + std::to_string(g().get_int(d, cdfg::CfgDecl_VALTYPE));
    if (g().get_int(d, cdfg::CfgDecl_POINTERCNT) > 0) out += "*" + std::to_string(g().get_int(d, cdfg::CfgDecl_POINTERCNT));
    for (NodeId dim = g().get_node(d, cdfg::CfgDecl_DIMNODE); dim != 0; dim = g().next_id(dim)) {
      std::vector<std::string> size;
      constants(g().get_node(dim, cdfg::DfgDim_NODE), size);
      out += "[" + (size.empty() ? std::string() : size.front()) + "]";
    }
    out += " k" + std::to_string(g().get_int(d, cdfg::CfgDecl_KIND));
    if (g().get_int(d, cdfg::CfgDecl_CLASS) != 0) out += " c" + std::to_string(g().get_int(d, cdfg::CfgDecl_CLASS));
    if (NodeId init = g().get_node(d, cdfg::CfgDecl_INIT)) {
      std::vector<std::string> values;
      constants(init, values);
      out += " =";
      for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
    }
    return out;
  }

  NodeId fileItems() const { return g().get_node(g().get_node(1, cdfg::CfgRoot_ELEMENT), cdfg::CfgFileinfo_ELEMENT); }

  // The file's items: "f()" for a function, the variables of a declaration
  // in braces.
  std::string items() const {
    std::string out;
    for (NodeId n = fileItems(); n != 0; n = g().next_id(n)) {
      if (!out.empty()) out += " ";
      if (g().kind(n) == cdfg::CFG_FUNCTION) {
        out += text(n, cdfg::CfgFunc_NAME) + "()";
      } else if (g().kind(n) == cdfg::CFG_DECLARE_DEF) {
        out += "{";
        for (NodeId d = g().get_node(n, cdfg::CfgDeclDef_DECL); d != 0; d = g().next_id(d))
          out += (d == g().get_node(n, cdfg::CfgDeclDef_DECL) ? "" : "; ") + variable(d);
        out += "}";
      } else {
        out += cdfg::node_kind_name(g().kind(n));
      }
    }
    return out;
  }

  NodeId function(const std::string& name) const {
    for (NodeId n = fileItems(); n != 0; n = g().next_id(n))
      if (g().kind(n) == cdfg::CFG_FUNCTION && text(n, cdfg::CfgFunc_NAME) == name) return n;
    return 0;
  }

  // A function's parameters in order.
  std::string parameters(const std::string& name) const {
    std::string out;
    for (NodeId p = g().get_node(function(name), cdfg::CfgFunc_ARGLIST); p != 0; p = g().next_id(p))
      out += (out.empty() ? "" : ", ") + variable(p);
    return out;
  }

  // Every use of a variable, in node order: the port's name, then what its
  // declaration is ("arg1" for the function's second parameter, otherwise
  // the variable).
  std::string uses(const std::string& functionName) const {
    std::vector<NodeId> arguments;
    for (NodeId p = g().get_node(function(functionName), cdfg::CfgFunc_ARGLIST); p != 0; p = g().next_id(p))
      arguments.push_back(p);
    std::string out;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (v.kind != cdfg::DFG_INPUT_VAR && v.kind != cdfg::DFG_OUTPUT_VAR) return;
      NodeId d = g().get_node(v.id, cdfg::DfgPort_DECL);
      std::string what = variable(d);
      for (std::size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == d) what = "arg" + std::to_string(i);
      out += (out.empty() ? "" : "; ") + text(v.id, cdfg::DfgPort_NAME) + " -> " + what;
    });
    return out;
  }

  std::unique_ptr<cdfg::Graph> graph_;
};

// ---- a variable declared again at file level ----

struct Repeated {
  const char* source;
  const char* items;  // the file's items
  const char* uses;   // what the uses in the functions refer to
};

TEST_F(TentativeOldStyle, RepeatedFileLevelDeclarationsMakeOneVariable) {
  const Repeated cases[] = {
      // The definition with the initialiser is the variable, also for the
      // uses made before it.
      {"int x; int x = 5; int f(void) { return x; }\n", "{x 4 k257 =5} f()", "x -> x 4 k257 =5"},
      {"int x; int f(void) { return x; } int x = 5;\n", "f() {x 4 k257 =5}", "x -> x 4 k257 =5"},
      {"int y = 7; int y; int f(void) { return y; }\n", "{y 4 k257 =7} f()", "y -> y 4 k257 =7"},
      {"int x; int x; int x = 5; int f(void) { return x; }\n", "{x 4 k257 =5} f()", "x -> x 4 k257 =5"},
      {"int x, y; int x = 5; int f(void) { return x + y; }\n", "{y 4 k257} {x 4 k257 =5} f()",
       "x -> x 4 k257 =5; y -> y 4 k257"},
      {"static int s; static int s = 3; int f(void) { return s; }\n", "{s 4 k257 c4 =3} f()",
       "s -> s 4 k257 c4 =3"},
      {"int *p; int v; int *p = &v; int f(void) { return *p; }\n", "{v 4 k257} {p 4*1 k257 =} f()",
       "v -> v 4 k257; p -> p 4*1 k257 ="},
      // An incomplete array type is completed by the later declaration.
      {"int a[]; int a[3] = {1, 2, 3}; int g(void) { return a[1]; }\n", "{a 4[3] k257 =1,2,3} g()",
       "a -> a 4[3] k257 =1,2,3"},
      {"int a[]; int g(void) { return a[1]; } int a[3];\n", "g() {a 4[3] k257}", "a -> a 4[3] k257"},
      {"int a[3]; int a[]; int g(void) { return a[1]; }\n", "{a 4[3] k257} g()", "a -> a 4[3] k257"},
      {"int m[][2]; int m[2][2] = {{1, 2}, {3, 4}}; int g(void) { return m[1][0]; }\n",
       "{m 4[2][2] k257 =1,2,3,4} g()", "m -> m 4[2][2] k257 =1,2,3,4"},
      // A structure variable.
      {"struct S { int v; }; struct S s; struct S s = {4}; int f(void) { return s.v; }\n",
       "CFG_STRUCT_DEF {s 10 k257 =4} f()", ""},
      // An extern declaration stays a declaration of its own; its uses are
      // bound to the definition.
      {"extern int x; int f(void) { return x; } int x = 5;\n", "{x 4 k257 c3} f() {x 4 k257 =5}",
       "x -> x 4 k257 =5"},
  };
  for (const Repeated& c : cases) {
    SCOPED_TRACE(c.source);
    translate(c.source);
    if (HasFatalFailure()) return;
    EXPECT_EQ(items(), c.items);
    if (*c.uses) {
      EXPECT_EQ(uses(function("f") ? "f" : "g"), c.uses);
    }
  }
}

// Declared in two files, the variable is the one with the initialiser, also
// for the uses in the file of the other declaration.
TEST_F(TentativeOldStyle, DefinitionInALaterFileIsTheVariable) {
  const std::pair<const char*, const char*> files[] = {
      {"int x;\nint f(void) { return x; }\n", "int x = 5;\nint g(void) { return x; }\n"},
      {"int x = 5;\nint f(void) { return x; }\n", "int x;\nint g(void) { return x; }\n"},
      {"int x;\nint f(void) { return x; }\n", "extern int x;\nint x = 5;\nint g(void) { return x; }\n"},
  };
  for (const auto& [first, second] : files) {
    SCOPED_TRACE(std::string(first) + "--\n" + second);
    write("a.c", first);
    write("b.c", second);
    melvat_test::Outcome t = runProgram(TORVIN_PATH, {"-notitle", "-non_prepro", "a.c", "b.c"});
    ASSERT_EQ(t.status, 0) << t.output;
    melvat_test::Outcome m = melvat({"-notitle"});
    ASSERT_EQ(m.status, 0) << m.output;
    cdfg::ReadError error;
    graph_ = cdfg::read_file(path("torvin.cdfg"), &error);
    ASSERT_NE(graph_, nullptr) << cdfg::describe(error);
    // Every use in either file (f's and g's) reads the initialised x.
    EXPECT_EQ(uses("f"), "x -> x 4 k257 =5; x -> x 4 k257 =5");
  }
}

TEST_F(TentativeOldStyle, StructureVariableUsesTheDefinition) {
  translate("struct S { int v; }; struct S s; int f(void) { return s.v; } struct S s = {4};\n");
  if (HasFatalFailure()) return;
  // One variable s, with the initialiser, and the member access goes to it.
  int count = 0;
  NodeId s = 0;
  graph_->for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind == cdfg::CFG_DECLARE && text(v.id, cdfg::CfgDecl_NAME) == "s") {
      ++count;
      s = v.id;
    }
  });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(variable(s), "s 10 k257 =4");
}

TEST_F(TentativeOldStyle, DirectiveOfARepeatedDeclarationGoesToTheVariable) {
  const char* const sources[] = {
      "int acc; // fpfix fixedP S 16:8\nint f(void) { return acc; }\nint acc = 3;\n",
      "int acc = 3;\nint acc; // fpfix fixedP S 16:8\nint f(void) { return acc; }\n",
      // The definition's own directive wins.
      "int acc; // fpfix fixedP S 8:4\nint acc = 3; // fpfix fixedP S 16:8\nint f(void) { return acc; }\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    translate(source);
    if (HasFatalFailure()) return;
    std::vector<std::string> found;
    graph_->for_each_node([&](const cdfg::NodeView& v) {
      if (v.kind != cdfg::CFG_DECLARE || text(v.id, cdfg::CfgDecl_NAME) != "acc") return;
      NodeId directive = g().get_node(v.id, cdfg::CfgDecl_DIRECTIVE);
      found.push_back(variable(v.id) + " " + (directive ? text(directive, cdfg::DfgDirective_STR) : "-"));
    });
    EXPECT_EQ(found, std::vector<std::string>{"acc 4 k257 =3 fixedP S 16:8"});
  }
}

TEST_F(TentativeOldStyle, TwoInitialisersAreARedefinition) {
  refuse("int x = 1;\nint x = 2;\n", "a.c:line 2:x is already defined as a variable.");
  refuse("int a[2];\nint a[3];\n", "a.c:line 2:a is already defined as a variable.");
  refuse("int a[] = {1, 2};\nint a[3];\n", "a.c:line 2:a is already defined as a variable.");
}

// ---- old-style parameters ----

struct OldStyle {
  const char* source;
  const char* twin;  // the same function with a prototype
  const char* name;
  const char* parameters;
  const char* uses;
};

TEST_F(TentativeOldStyle, OldStyleParametersFollowTheIdentifierList) {
  const OldStyle cases[] = {
      {"int sub(a, b) int b; int a; { return a - b; }\n", "int sub(int a, int b) { return a - b; }\n", "sub",
       "a 4 k256, b 4 k256", "a -> arg0; b -> arg1"},
      {"int f(p, n) int n; char *p; { return p[n]; }\n", "int f(char *p, int n) { return p[n]; }\n", "f",
       "p 2*1 k256, n 4 k256", "p -> arg0; n -> arg1"},
      {"double f(a, b, c) double c; int b, a; { return a - b + c; }\n",
       "double f(int a, int b, double c) { return a - b + c; }\n", "f", "a 4 k256, b 4 k256, c 9 k256",
       "a -> arg0; b -> arg1; c -> arg2"},
      // A parameter without a declaration is an int.
      {"int f(a, b) int b; { return a + b; }\n", "int f(int a, int b) { return a + b; }\n", "f",
       "a 4 k256, b 4 k256", "a -> arg0; b -> arg1"},
      {"int f(a, b) { return a - b; }\n", "int f(int a, int b) { return a - b; }\n", "f", "a 4 k256, b 4 k256",
       "a -> arg0; b -> arg1"},
      {"int f(a, b) char b; { return a - b; }\n", "int f(int a, char b) { return a - b; }\n", "f",
       "a 4 k256, b 2 k256", "a -> arg0; b -> arg1"},
      // Not the file's variable of the same name.
      {"int a = 9; int f(a) { return a; }\n", "int a = 9; int f(int a) { return a; }\n", "f", "a 4 k256",
       "a -> arg0"},
  };
  for (const OldStyle& c : cases) {
    SCOPED_TRACE(c.source);
    translate(c.twin);
    if (HasFatalFailure()) return;
    const std::string twinParameters = parameters(c.name);
    const std::string twinUses = uses(c.name);
    translate(c.source);
    if (HasFatalFailure()) return;
    EXPECT_EQ(parameters(c.name), c.parameters);
    EXPECT_EQ(parameters(c.name), twinParameters);
    EXPECT_EQ(uses(c.name), c.uses);
    EXPECT_EQ(uses(c.name), twinUses);
  }
}

TEST_F(TentativeOldStyle, UndeclaredOldStyleParameterIsDeclaredAsInt) {
  // The tree reads as if 'int a;' had been written after the declarations.
  EXPECT_EQ(tree("int f(a, b) int b; { return a + b; }\n"),
            tree("int f(a, b) int b; int a; { return a + b; }\n"));
  EXPECT_EQ(tree("int f(a, b) { return a + b; }\n"), tree("int f(a, b) int a; int b; { return a + b; }\n"));
  // A declared name that the list does not hold is still refused.
  refuse("int f(a) int a; int c; { return a; }\n", "there is a problem in the argument (c) declaration.");
}

}  // namespace
}  // namespace validc
