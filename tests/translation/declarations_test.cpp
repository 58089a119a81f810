// Declarations, types, structures and functions translated into the CDFG from
// AST files that the real torvin wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cdfg/cdfg.h"
#include "common/ast_file.h"
#include "common/node_store.h"
#include "translator/gen_declarations.h"

namespace {

namespace fs = std::filesystem;
using cdfg::NodeId;

// Stand-ins for the expression and statement translators: a constant becomes
// a DFG_INPUT_CONST with its value, every other expression a bare
// DFG_OPERATION; a statement becomes a CFG_STATE_DATAPATH.
NodeId testOperator(translator::TranslationContext& ctx, ast::NodeId e) {
  // Operand slot 1 is read just for a postfix expression. For other kinds c stays 0, and the test
  // below then depends on kind(0) not being C_constant, so `x = a` ends up as a bare
  // DFG_OPERATION.
  ast::NodeId c = ast::kind(e) == ast::C_postfix_expression ? ast::getNode(e, 1) : 0;
  if (ast::kind(c) == ast::C_constant) {
    NodeId n = translator::createAt(ctx, cdfg::DFG_INPUT_CONST, e);
    const char* text = ast::getText(c, 1);
    // A constant without text counts as 0. atoi reads leading decimal digits, so a hexadecimal
    // constant in a test source would also come out as 0; the sources here keep to small decimal
    // numbers.
    ctx.graph.set_int(n, cdfg::DfgInputCnst_INTVALUE, text ? std::atoi(text) : 0);
    return n;
  }
  return translator::createAt(ctx, cdfg::DFG_OPERATION, e);
}

// Serves both as the genComment hook and as a helper of testStatements, so a comment gives the
// same node wherever it is met. Integer 1 of the AST node is copied to attribute 1 of the graph
// node.
NodeId testComment(translator::TranslationContext& ctx, ast::NodeId c) {
  NodeId n = translator::createAt(ctx, cdfg::CFG_COMMENT, c);
  ctx.graph.set_int(n, 1, ast::getInteger(c, 1));
  return n;
}

// Walks the siblings to the right of `first` and joins what each one yields into a single chain. A
// nested statement list is translated by recursion and its chain appended in place, so the result
// is flat and keeps source order.
NodeId testStatements(translator::TranslationContext& ctx, ast::NodeId first) {
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId n = first; n != 0; n = ast::right(n)) {
    if (ast::kind(n) == ast::C_statement_list) {
      chain.append(testStatements(ctx, ast::down(n)));
    } else if (ast::kind(n) == ast::C_declaration) {
      // Declarations are left among the statements at this stage, each in its source position.
      // Moving the leading ones out of the body is the job of the function translation, which
      // FunctionHoistsLeadingDeclarations checks.
      chain.append(translator::genDeclaration(ctx, ast::down(n), true));
    } else if (ast::kind(n) == ast::C_comment) {
      chain.append(testComment(ctx, n));
    } else {
      chain.append(translator::createAt(ctx, cdfg::CFG_STATE_DATAPATH, n));
    }
  }
  return chain.head();
}

// Each test writes C source into a directory of its own, has torvin parse it, loads the resulting
// AST and translates it into ctx_.graph; the helpers below then read that graph. googletest builds
// a fresh fixture object per test, so ctx_ and root_ start anew, whereas the AST store is reached
// through free functions and has to be released explicitly. Settings such as
// prototypeConversionFlag must be put into ctx_ before translate() runs.
class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and dir_
    // can take the name only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "translation_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The translator reaches expressions, statements and comments through these three hooks, so
    // they have to be in place before translate() is called.
    ctx_.genOperator = testOperator;
    ctx_.genStatementChain = testStatements;
    ctx_.genComment = testComment;
  }
  void TearDown() override {
    // The store outlives the fixture object; without this call the AST of one test would still be
    // loaded when the next one begins.
    ast::freeStore();
    // The overload taking an error_code does not throw, so a directory that cannot be removed does
    // not turn a passing test into a failing one.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void write(const std::string& name, const std::string& text) {
    // Creates the directories in between as well, so `name` may contain a subdirectory.
    fs::create_directories((dir_ / name).parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before torvin is started. Binary mode keeps the newlines exactly as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // Runs torvin over the files, reads the AST back and translates it.
  void translate(const std::vector<std::string>& files, bool preprocess = false) {
    // Changing into the test directory lets the files be passed by relative name, which is why the
    // tests can expect plain "a.c" as file name, and it is also where torvin.cfi is looked for
    // afterwards. TORVIN_PATH is a string literal macro that is joined with its neighbours at
    // compile time. The file names themselves are not quoted, so they must not contain spaces.
    std::string command = "cd '" + dir_.string() + "' && '" TORVIN_PATH "' -notitle";
    // The tests here all leave `preprocess` at false; IncludedFiles supplies its line markers by
    // hand instead.
    if (!preprocess) command += " -non_prepro";
    for (const std::string& f : files) command += " " + f;
    command += " >torvin.log 2>&1";
    // std::system returns a wait status and not the exit code, so it is taken apart with WIFEXITED
    // and WEXITSTATUS. A torvin killed by a signal fails the first test and one that reports an
    // error fails the second. The ASSERT macros return from the enclosing function, hence the void
    // return type.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    ASSERT_EQ(ast::readStore((dir_ / "torvin.cfi").string().c_str()), 0);
    root_ = translator::translate(ctx_, ast::root());
    // The root is expected to be the first node created and so to have id 1. HandBuiltDeclarations
    // relies on the same rule when it starts from node 1.
    ASSERT_EQ(root_, 1u);
  }
  void translateSource(const std::string& source) {
    write("a.c", source);
    translate({"a.c"});
  }

  cdfg::Graph& g() { return ctx_.graph; }
  // Gives the file info of the first file; those of further files follow through next_id.
  NodeId fileInfo() { return g().get_node(root_, cdfg::CfgRoot_ELEMENT); }
  // The head of the first file's top-level chain. Most tests start here and step along with
  // next_id, so the order of the declarations in the source decides which node they reach.
  NodeId elements() { return g().get_node(fileInfo(), cdfg::CfgFileinfo_ELEMENT); }

  // The kinds along a chain, by name.
  std::vector<std::string> kinds(NodeId first) {
    std::vector<std::string> out;
    // A next id of 0 ends a chain, so starting with 0 gives an empty vector.
    for (NodeId n = first; n != 0; n = g().next_id(n)) out.emplace_back(cdfg::node_kind_name(g().kind(n)));
    return out;
  }
  std::string name(NodeId n, cdfg::AttrId attr) {
    auto s = g().get_string(n, attr);
    return s ? std::string(*s) : std::string("<none>");
  }
  // The node's attributes as "NAME=value" in list order.
  std::string attrs(NodeId n) {
    // A node reference is printed as the kind of the node it points to, or as 0 if it is empty, so
    // the expected strings do not depend on node numbers. Since the list order is kept, setting
    // the same attributes in another order also changes the result.
    std::string out;
    g().for_each_attribute(n, [&](cdfg::AttrId id, const cdfg::Value& v) {
      if (!out.empty()) out += " ";
      out += std::string(cdfg::attribute_name(g().kind(n), id)) + "=";
      if (v.kind == cdfg::ATTR_STRING)
        out += v.text ? "\"" + std::string(*v.text) + "\"" : "<none>";
      else if (v.kind == cdfg::ATTR_NODE)
        out += v.integer ? std::string(cdfg::node_kind_name(g().kind(static_cast<NodeId>(v.integer)))) : "0";
      else
        out += std::to_string(v.integer);
    });
    return out;
  }
  // The first node on a chain of `kind` whose string attribute `attr` is `value`.
  NodeId find(NodeId first, int kind, cdfg::AttrId attr, const std::string& value) {
    // Returns 0 if nothing matches, so callers check the result before they use it.
    for (NodeId n = first; n != 0; n = g().next_id(n))
      if (g().kind(n) == kind && name(n, attr) == value) return n;
    return 0;
  }

  fs::path dir_;
  translator::TranslationContext ctx_;
  // Stays 0 until translate() has run.
  NodeId root_ = 0;
};

TEST_F(Translation, EmptyFilesGiveOneFileInfoEach) {
  write("a.c", "");
  write("b.c", "\n");
  translate({"a.c", "b.c"});
  EXPECT_EQ(attrs(root_), "CfgRoot_LANG=1 CfgRoot_ELEMENT=CFG_FILEINFO");
  EXPECT_EQ(kinds(fileInfo()), (std::vector<std::string>{"CFG_FILEINFO", "CFG_FILEINFO"}));
  // A file without declarations keeps its element attribute, with the value 0.
  EXPECT_EQ(attrs(fileInfo()), "CfgFileinfo_ELEMENT=0 CfgFileinfo_NAME=\"a.c\"");
  // The first node of a chain has its owner as predecessor, not 0. Later tests check this link for
  // arguments, locals, dimensions and structures too, because moving a chain elsewhere means
  // setting it again.
  EXPECT_EQ(g().prev_id(fileInfo()), root_);
  EXPECT_EQ(name(g().next_id(fileInfo()), cdfg::CfgFileinfo_NAME), "b.c");
  EXPECT_TRUE(ctx_.fixups.empty());
}

// x and y stand before the first statement and move to the function's declare chain; z follows `x
// = a` and stays in the body. Along the way the attribute lists show how types are coded: `int`
// gives value type 4, `char` gives 2, a parameter has kind 256 and a local variable 257.
TEST_F(Translation, FunctionHoistsLeadingDeclarations) {
  translateSource(
      "int f(int a, char *p, ...)\n{\n  int x;\n  int y = 1;\n  x = a;\n  int z;\n  return x;\n}\n");
  NodeId fn = elements();
  ASSERT_EQ(g().kind(fn), cdfg::CFG_FUNCTION);
  EXPECT_EQ(attrs(fn),
            "CfgFunc_NAME=\"f\" CfgFunc_CLASS=0 CfgFunc_QUALITI=0 CfgFunc_SIGNED=0 CfgFunc_RETTYPE=4 "
            "CfgFunc_POINTERCNT=0 CfgFunc_ARGLIST=CFG_DECLARE CfgFunc_DECLARE=CFG_DECLARE "
            "CfgFunc_STARTCFG=CFG_STATE_DATAPATH");
  NodeId args = g().get_node(fn, cdfg::CfgFunc_ARGLIST);
  EXPECT_EQ(g().prev_id(args), fn);
  EXPECT_EQ(attrs(args),
            "CfgDecl_NAME=\"a\" CfgDecl_KIND=256 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=0 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0");
  NodeId p = g().next_id(args);
  EXPECT_EQ(g().get_int(p, cdfg::CfgDecl_POINTERCNT), 1);
  EXPECT_EQ(g().get_int(p, cdfg::CfgDecl_VALTYPE), 2);
  NodeId dots = g().next_id(p);
  // The ellipsis takes a place in the argument chain but has just these two attributes; there is
  // no value type or pointer count to read from it.
  EXPECT_EQ(attrs(dots), "CfgDecl_KIND=256 CfgDecl_NAME=\"...\"");

  NodeId locals = g().get_node(fn, cdfg::CfgFunc_DECLARE);
  // The hoisted chain is headed by the CFG_DECLARE nodes themselves, without their CFG_DECLARE_DEF
  // wrappers, and x has the function as its predecessor.
  EXPECT_EQ(g().prev_id(locals), fn);
  EXPECT_EQ(kinds(locals), (std::vector<std::string>{"CFG_DECLARE", "CFG_DECLARE"}));
  EXPECT_EQ(name(locals, cdfg::CfgDecl_NAME), "x");
  EXPECT_EQ(g().get_int(locals, cdfg::CfgDecl_KIND), 257);
  NodeId y = g().next_id(locals);
  // x and y came from separate declarations, so their nodes had to be linked to each other once
  // the wrappers were gone.
  EXPECT_EQ(g().prev_id(y), locals);
  EXPECT_EQ(g().kind(g().get_node(y, cdfg::CfgDecl_INIT)), cdfg::DFG_INPUT_CONST);

  // The declaration after the first statement stays where it was.
  NodeId body = g().get_node(fn, cdfg::CfgFunc_STARTCFG);
  EXPECT_EQ(g().prev_id(body), fn);
  EXPECT_EQ(kinds(body),
            (std::vector<std::string>{"CFG_STATE_DATAPATH", "CFG_DECLARE_DEF", "CFG_STATE_DATAPATH"}));
  // Counts over the entire graph and not along one chain, so a wrapper of x or y that was unlinked
  // but left behind would show. The one that remains belongs to z.
  int declareDefs = 0;
  g().for_each_node([&](const cdfg::NodeView& v) { declareDefs += v.kind == cdfg::CFG_DECLARE_DEF; });
  EXPECT_EQ(declareDefs, 1);
}

TEST_F(Translation, CommentsAmongLeadingDeclarationsMoveWithThem) {
  // Comment a lies between two declarations and is carried along, which keeps its position between
  // x and y. Comment b has no declaration after it, so the hoisting stops at y.
  translateSource("void f(void)\n{\n  int x; /* a */\n  int y;\n  /* b */\n  x = y;\n}\n");
  NodeId fn = elements();
  EXPECT_EQ(kinds(g().get_node(fn, cdfg::CfgFunc_DECLARE)),
            (std::vector<std::string>{"CFG_DECLARE", "CFG_COMMENT", "CFG_DECLARE"}));
  // A comment after the last declaration stays with the statements.
  EXPECT_EQ(kinds(g().get_node(fn, cdfg::CfgFunc_STARTCFG)),
            (std::vector<std::string>{"CFG_COMMENT", "CFG_STATE_DATAPATH"}));
}

TEST_F(Translation, GlobalDeclarationsWithDimensionsAndInitialisers) {
  translateSource("static const unsigned long arr[4][2];\nint v[2][2] = {{1, 2}, 3};\nextern volatile short *q;\n");
  // Each global declaration has its own wrapper at file level, unlike the hoisted locals of a
  // function.
  NodeId def = elements();
  ASSERT_EQ(kinds(def), (std::vector<std::string>{"CFG_DECLARE_DEF", "CFG_DECLARE_DEF", "CFG_DECLARE_DEF"}));
  NodeId arr = g().get_node(def, cdfg::CfgDeclDef_DECL);
  EXPECT_EQ(g().prev_id(arr), def);
  // The specifiers can be read off one by one: `unsigned` gives signed 2, `const` qualifier 1,
  // `static` class 4 and `long` value type 5. The two dimension attributes appear just when there
  // are dimensions; the declarations of a and c elsewhere do not have them.
  EXPECT_EQ(attrs(arr),
            "CfgDecl_NAME=\"arr\" CfgDecl_KIND=257 CfgDecl_STATE=0 CfgDecl_SIGNED=2 CfgDecl_POINTERCNT=0 "
            "CfgDecl_QUALITI=1 CfgDecl_CLASS=4 CfgDecl_VALTYPE=5 CfgDecl_DIMCNT=2 CfgDecl_DIMNODE=DFG_DIMENSION "
            "CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0");
  NodeId dim = g().get_node(arr, cdfg::CfgDecl_DIMNODE);
  // A dimension keeps both its size expression and the evaluated count. For arr[4][2] the chain
  // holds 4 first and then 2, in source order.
  EXPECT_EQ(attrs(dim), "DfgDim_NODE=DFG_INPUT_CONST DfgDim_CNT=4");
  EXPECT_EQ(g().get_int(g().next_id(dim), cdfg::DfgDim_CNT), 2);

  NodeId v = g().get_node(g().next_id(def), cdfg::CfgDeclDef_DECL);
  NodeId list = g().get_node(v, cdfg::CfgDecl_INIT);
  ASSERT_EQ(g().kind(list), cdfg::CFG_MEMBER_LIST);
  // The 3 starts the second row, as C reads the braces left out: {{1, 2}, {3}}.
  NodeId rows = g().get_node(list, cdfg::CfgMemberList_MEMBER);
  EXPECT_EQ(kinds(rows), (std::vector<std::string>{"CFG_MEMBER_LIST", "CFG_MEMBER_LIST"}));
  // The second row has the single member 3; the element that C sets to zero by default is not
  // added to the list.
  EXPECT_EQ(kinds(g().get_node(g().next_id(rows), cdfg::CfgMemberList_MEMBER)),
            (std::vector<std::string>{"CFG_MEMBER"}));

  NodeId q = g().get_node(g().next_id(g().next_id(def)), cdfg::CfgDeclDef_DECL);
  // For `extern volatile short *q` the class is 3, the qualifier 2 and the value type 3, with the
  // star counted separately from the type.
  EXPECT_EQ(g().get_int(q, cdfg::CfgDecl_CLASS), 3);
  EXPECT_EQ(g().get_int(q, cdfg::CfgDecl_QUALITI), 2);
  EXPECT_EQ(g().get_int(q, cdfg::CfgDecl_POINTERCNT), 1);
  EXPECT_EQ(g().get_int(q, cdfg::CfgDecl_VALTYPE), 3);
}

TEST_F(Translation, PrototypesOnlyUnderConversionFlag) {
  const std::string source = "int proto(int, long *);\nstruct S { int a; };\nstruct S *mk(void);\n";
  translateSource(source);
  // Without the flag the declarations produce empty wrappers.
  for (NodeId n = elements(); n != 0; n = g().next_id(n)) {
    if (g().kind(n) == cdfg::CFG_DECLARE_DEF) {
      EXPECT_EQ(g().get_node(n, cdfg::CfgDeclDef_DECL), 0u);
    }
  }
  int protos = 0;
  // Searches all nodes, so a prototype that was built but not attached to a wrapper would be found
  // as well.
  g().for_each_node([&](const cdfg::NodeView& v) { protos += v.kind == cdfg::CFG_PROTO_FUNC; });
  EXPECT_EQ(protos, 0);
}

TEST_F(Translation, PrototypesWithConversionFlag) {
  // The flag has to be set before the translation, as it decides whether prototype nodes are built
  // at all.
  ctx_.prototypeConversionFlag = 1;
  translateSource("int proto(int, long *);\nstruct S { int a; };\nstruct S *mk(void);\n");
  NodeId first = elements();
  ASSERT_EQ(g().kind(first), cdfg::CFG_DECLARE_DEF);
  NodeId proto = g().get_node(first, cdfg::CfgDeclDef_DECL);
  ASSERT_EQ(g().kind(proto), cdfg::CFG_PROTO_FUNC);
  // A prototype uses the attributes of a function, but the list ends with the arguments: there is
  // no declare chain and no start of a body.
  EXPECT_EQ(attrs(proto),
            "CfgFunc_NAME=\"proto\" CfgFunc_CLASS=0 CfgFunc_QUALITI=0 CfgFunc_SIGNED=0 CfgFunc_RETTYPE=4 "
            "CfgFunc_POINTERCNT=0 CfgFunc_ARGLIST=CFG_DECLARE");
  NodeId unnamed = g().get_node(proto, cdfg::CfgFunc_ARGLIST);
  // A parameter without a name gets an empty name, and it lacks the kind, initialiser and
  // directive attributes that the named parameter in FunctionHoistsLeadingDeclarations has.
  EXPECT_EQ(attrs(unnamed),
            "CfgDecl_NAME=\"\" CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=0 CfgDecl_QUALITI=0 "
            "CfgDecl_CLASS=0 CfgDecl_VALTYPE=4");
  EXPECT_EQ(g().get_int(g().next_id(unnamed), cdfg::CfgDecl_POINTERCNT), 1);

  // mk is the last declaration, so chain_last reaches its wrapper, and the search runs along the
  // chain inside it.
  NodeId mk = find(g().get_node(g().chain_last(first), cdfg::CfgDeclDef_DECL), cdfg::CFG_PROTO_FUNC,
                   cdfg::CfgFunc_NAME, "mk");
  ASSERT_NE(mk, 0u);
  EXPECT_EQ(g().get_int(mk, cdfg::CfgFunc_POINTERCNT), 1);
  // Value type 10 stands for a structure here, as it does for variables and members. Which
  // structure it is follows from the return declaration, which points to the CFG_STRUCT node.
  EXPECT_EQ(g().get_int(mk, cdfg::CfgFunc_RETTYPE), 10);
  EXPECT_EQ(g().kind(g().get_node(mk, cdfg::CfgFunc_RETDECL)), cdfg::CFG_STRUCT);
}

TEST_F(Translation, StructureDefinitionAndPerVariableInstances) {
  // The first declaration yields two elements, the definition of S and one wrapper that s1 and s2
  // share; s3 comes from a declaration of its own and gets the third element.
  translateSource("struct S { int a; unsigned v : 3; unsigned w : 5; } s1, s2;\nstruct S s3;\n");
  NodeId def = elements();
  ASSERT_EQ(kinds(def), (std::vector<std::string>{"CFG_STRUCT_DEF", "CFG_DECLARE_DEF", "CFG_DECLARE_DEF"}));
  NodeId st = g().get_node(def, cdfg::CfgStructDef_STRUCT);
  EXPECT_EQ(g().prev_id(st), def);
  EXPECT_EQ(attrs(st), "CfgStruct_TAGNAME=\"S\" CfgStruct_MEMBER=CFG_DECLARE");
  NodeId a = g().get_node(st, cdfg::CfgStruct_MEMBER);
  // The bit width attribute exists just for bit fields, so it has to be tested for before it is
  // read. For v and w it leads to constants with the values 3 and 5.
  EXPECT_FALSE(g().has_attribute(a, cdfg::CfgDecl_BITEXP));
  NodeId v = g().next_id(a);
  EXPECT_EQ(g().get_int(g().get_node(v, cdfg::CfgDecl_BITEXP), cdfg::DfgInputCnst_INTVALUE), 3);
  EXPECT_EQ(g().get_int(g().get_node(g().next_id(v), cdfg::CfgDecl_BITEXP), cdfg::DfgInputCnst_INTVALUE), 5);

  NodeId s1 = g().get_node(g().next_id(def), cdfg::CfgDeclDef_DECL);
  EXPECT_EQ(name(s1, cdfg::CfgDecl_NAME), "s1");
  EXPECT_EQ(g().get_int(s1, cdfg::CfgDecl_VALTYPE), 10);
  // A structure variable has two links: STRUCTORGNODE leads to the shared definition, STRUCTNODE
  // to an instance made for this variable. The checks below make sure that s1 and s2 do not end up
  // with the same instance, or with the definition itself.
  EXPECT_EQ(g().get_node(s1, cdfg::CfgDecl_STRUCTORGNODE), st);
  NodeId instance1 = g().get_node(s1, cdfg::CfgDecl_STRUCTNODE);
  ASSERT_EQ(g().kind(instance1), cdfg::CFG_STRUCT);
  EXPECT_NE(instance1, st);
  EXPECT_EQ(g().prev_id(instance1), s1);
  NodeId s2 = g().next_id(s1);
  NodeId instance2 = g().get_node(s2, cdfg::CfgDecl_STRUCTNODE);
  EXPECT_EQ(g().kind(instance2), cdfg::CFG_STRUCT);
  EXPECT_NE(instance2, instance1);
  // The instance's nodes carry the declarator's line.
  EXPECT_EQ(g().line(g().get_node(instance2, cdfg::CfgStruct_MEMBER)), 1);

  NodeId s3 = g().get_node(g().chain_last(def), cdfg::CfgDeclDef_DECL);
  EXPECT_EQ(g().get_node(s3, cdfg::CfgDecl_STRUCTORGNODE), st);
}

TEST_F(Translation, SelfReferringStructurePointsAtItself) {
  // The member `next` refers to the structure while its member list is still being built, so its
  // link must lead to the very node under construction.
  translateSource("struct node { struct node *next; int v; };\nstruct node head;\n");
  NodeId st = g().get_node(elements(), cdfg::CfgStructDef_STRUCT);
  ASSERT_EQ(g().kind(st), cdfg::CFG_STRUCT);
  NodeId next = g().get_node(st, cdfg::CfgStruct_MEMBER);
  EXPECT_EQ(name(next, cdfg::CfgDecl_NAME), "next");
  EXPECT_EQ(g().get_int(next, cdfg::CfgDecl_VALTYPE), 10);
  EXPECT_EQ(g().get_int(next, cdfg::CfgDecl_POINTERCNT), 1);
  EXPECT_EQ(g().get_node(next, cdfg::CfgDecl_STRUCTORGNODE), st);
  // Both lists hold work that is put off until a structure is known. An entry left here after the
  // translation would mean a reference that was not resolved.
  EXPECT_TRUE(ctx_.structMembers.empty());
  EXPECT_TRUE(ctx_.fixups.empty());
}

TEST_F(Translation, TypedefOfAnonymousStructureIsNamedAfterIt) {
  translateSource("typedef struct { int a; } T;\nT t;\ntypedef unsigned int U, *PU;\nPU pu;\n");
  NodeId def = elements();
  ASSERT_EQ(kinds(def), (std::vector<std::string>{"CFG_STRUCT_DEF", "CFG_TYPEDEF_DEF", "CFG_DECLARE_DEF",
                                                  "CFG_TYPEDEF_DEF", "CFG_DECLARE_DEF"}));
  NodeId st = g().get_node(def, cdfg::CfgStructDef_STRUCT);
  // A structure without a tag takes one from the typedef name, so T gives "_Tag_T_".
  EXPECT_EQ(name(st, cdfg::CfgStruct_TAGNAME), "_Tag_T_");
  NodeId tdef = g().get_node(g().next_id(def), cdfg::CfgTypedefDef_TDEF);
  EXPECT_EQ(attrs(tdef), "CfgTDef_NAME=\"T\" CfgTDef_POINTERCNT=0 CfgTDef_VALTYPE=10 CfgTDef_STRUCTNODE=CFG_STRUCT");
  EXPECT_EQ(g().get_node(tdef, cdfg::CfgTDef_STRUCTNODE), st);

  NodeId t = g().get_node(g().next_id(g().next_id(def)), cdfg::CfgDeclDef_DECL);
  EXPECT_EQ(g().get_int(t, cdfg::CfgDecl_VALTYPE), 10);
  // Through a typedef name both links are kept: one to the typedef that was written and one
  // directly to the structure behind it.
  EXPECT_EQ(g().get_node(t, cdfg::CfgDecl_TYPEDEFLINK), tdef);
  EXPECT_EQ(g().get_node(t, cdfg::CfgDecl_STRUCTORGNODE), st);

  NodeId plain = g().get_node(g().next_id(g().next_id(g().next_id(def))), cdfg::CfgTypedefDef_TDEF);
  // A typedef of a plain type has signed and class attributes in place of the structure link that
  // T has, so the attribute set depends on what is being defined.
  EXPECT_EQ(attrs(plain),
            "CfgTDef_NAME=\"U\" CfgTDef_SIGNED=2 CfgTDef_POINTERCNT=0 CfgTDef_CLASS=0 CfgTDef_VALTYPE=4");
  // U and PU come from one declaration and share its wrapper, PU following U in the chain.
  EXPECT_EQ(g().get_int(g().next_id(plain), cdfg::CfgTDef_POINTERCNT), 1);
  NodeId pu = g().get_node(g().chain_last(def), cdfg::CfgDeclDef_DECL);
  // pu is declared without a star or `unsigned`; both the pointer count of 1 and the signed value
  // 2 are taken over from PU.
  EXPECT_EQ(g().get_int(pu, cdfg::CfgDecl_POINTERCNT), 1);
  EXPECT_EQ(g().get_int(pu, cdfg::CfgDecl_SIGNED), 2);
  EXPECT_EQ(g().get_node(pu, cdfg::CfgDecl_TYPEDEFLINK), g().next_id(plain));
  EXPECT_FALSE(g().has_attribute(pu, cdfg::CfgDecl_STRUCTORGNODE));
}

TEST_F(Translation, Enumerations) {
  translateSource("enum E { A, B = 2 } e;\nenum F { C };\ntypedef enum { D } G;\n");
  NodeId en = elements();
  // Enumerations stand in the file's chain directly, without a definition wrapper, and a variable
  // or typedef name does not add an element: three declarations give three nodes.
  ASSERT_EQ(kinds(en), (std::vector<std::string>{"CFG_ENUM", "CFG_ENUM", "CFG_ENUM"}));
  // The variable e is kept as the name attribute of the enumeration node itself.
  EXPECT_EQ(attrs(en), "CfgEnum_TAG=\"E\" CfgEnum_PARAMETER=CFG_DECLARE CfgEnum_NAME=\"e\"");
  NodeId a = g().get_node(en, cdfg::CfgEnum_PARAMETER);
  EXPECT_EQ(g().prev_id(a), en);
  EXPECT_EQ(attrs(a), "CfgDecl_KIND=258 CfgDecl_NAME=\"A\"");
  // Just an enumerator with a written value has an initialiser. A has none, and its implicit value
  // 0 is not filled in.
  EXPECT_EQ(attrs(g().next_id(a)), "CfgDecl_KIND=258 CfgDecl_NAME=\"B\" CfgDecl_INIT=DFG_INPUT_CONST");
  EXPECT_EQ(name(g().next_id(en), cdfg::CfgEnum_TAG), "F");
  NodeId typed = g().chain_last(en);
  EXPECT_EQ(name(typed, cdfg::CfgEnum_NAME), "G");
  // The name attribute holds G just as it held the variable e, so this flag is what tells a
  // typedef name from a variable.
  EXPECT_EQ(g().get_int(typed, cdfg::CfgEnum_TYPEDEF), 1);
}


TEST_F(Translation, IncludedFiles) {
  // The prefix is written with a backslash, yet it has to match "lib/u.h" as well as "lib\v.h", so
  // the two separators count as equal in the comparison.
  ctx_.includePrefixes = {"lib\\"};
  // The source has line markers as a preprocessor writes them: flag 1 enters a header and flag 2
  // returns to a.c. hv is in a relative header and is kept; sv and wv are in absolute ones, the
  // latter with a drive letter, and uv, uv2 and vv are under the prefix.
  translateSource(
      "# 1 \"a.c\"\n"
      "# 1 \"inc/h.h\" 1\nint hv;\n# 2 \"a.c\" 2\n"
      "# 1 \"/usr/include/sys.h\" 1\nint sv;\n# 3 \"a.c\" 2\n"
      "# 1 \"C:\\\\tools\\\\w.h\" 1\nint wv;\n# 4 \"a.c\" 2\n"
      "# 1 \"lib/u.h\" 1\nint uv;\n# 5 \"a.c\" 2\n"
      "# 1 \"lib/u.h\" 1\nint uv2;\n# 6 \"a.c\" 2\n"
      "# 1 \"lib\\\\v.h\" 1\nint vv;\n# 7 \"a.c\" 2\n"
      "int mv;\n");
  std::vector<std::string> names;
  for (NodeId n = elements(); n != 0; n = g().next_id(n))
    names.push_back(name(g().get_node(n, cdfg::CfgDeclDef_DECL), cdfg::CfgDecl_NAME));
  // Relative headers in place; absolute ones and those under the prefix left out.
  EXPECT_EQ(names, (std::vector<std::string>{"hv", "mv"}));
  // u.h is entered twice but listed once, and the names are given without the prefix. Headers that
  // were merely left out for being absolute, such as sys.h, are not listed.
  EXPECT_EQ(ctx_.userIncludes, (std::vector<std::string>{"u.h", "v.h"}));
}

TEST_F(Translation, TypedefDimensionsGoInFront) {
  translateSource("struct A { int x; };\ntypedef struct A TA;\ntypedef TA TB[3];\nTB arr[2];\n");
  NodeId arr = 0;
  for (NodeId n = elements(); n != 0; n = g().next_id(n)) {
    // Structure and typedef definitions have other kinds, so the one CFG_DECLARE_DEF in the chain
    // is that of arr.
    if (g().kind(n) == cdfg::CFG_DECLARE_DEF) arr = g().get_node(n, cdfg::CfgDeclDef_DECL);
  }
  ASSERT_EQ(name(arr, cdfg::CfgDecl_NAME), "arr");
  // The dimension of TB and the one written at arr are counted together: 1 + 1 = 2.
  EXPECT_EQ(g().get_int(arr, cdfg::CfgDecl_DIMCNT), 2);
  NodeId dim = g().get_node(arr, cdfg::CfgDecl_DIMNODE);
  EXPECT_EQ(g().prev_id(dim), arr);
  EXPECT_EQ(g().get_int(dim, cdfg::DfgDim_CNT), 3);
  EXPECT_EQ(g().get_int(g().next_id(dim), cdfg::DfgDim_CNT), 2);
  // The typedef chain leads to structure A, whose definition is shared.
  NodeId a = g().get_node(elements(), cdfg::CfgStructDef_STRUCT);
  EXPECT_EQ(g().get_node(arr, cdfg::CfgDecl_STRUCTORGNODE), a);
  EXPECT_EQ(g().get_int(arr, cdfg::CfgDecl_VALTYPE), 10);
  NodeId tb = g().get_node(arr, cdfg::CfgDecl_TYPEDEFLINK);
  EXPECT_EQ(name(tb, cdfg::CfgTDef_NAME), "TB");
  // The link of TB goes straight to structure A and skips TA, so a reader of the graph need not
  // follow the typedefs one by one.
  EXPECT_EQ(g().get_node(tb, cdfg::CfgTDef_STRUCTNODE), a);
  // arr still gets a structure instance of its own besides the link to the shared definition.
  EXPECT_EQ(g().kind(g().get_node(arr, cdfg::CfgDecl_STRUCTNODE)), cdfg::CFG_STRUCT);
}

TEST_F(Translation, LongTypedefChainsAreFollowedOnce) {
  // Each typedef is defined by the one before; every 5000th adds a pointer
  // and one in the middle adds const.  Following the whole chain again for
  // every typedef would take seconds here.
  const int count = 30000;
  std::string source = "typedef unsigned int t0;\n";
  for (int i = 1; i < count; ++i) {
    const std::string previous = "t" + std::to_string(i - 1), own = "t" + std::to_string(i);
    // With i running from 1 to 29999 this holds for 5000, 10000, 15000, 20000 and 25000, so the
    // last typedef stands for five pointers. Changing `count` or the step also changes the pointer
    // counts expected below.
    if (i % 5000 == 0) {
      source += "typedef " + previous + " *" + own + ";\n";
    } else if (i == 7777) {
      source += "typedef const " + previous + " " + own + ";\n";
    } else {
      source += "typedef " + previous + " " + own + ";\n";
    }
  }
  // t4999 is the last typedef before the first star, so w must have no pointer at all while v, at
  // the end of the chain, has all five.
  source += "t" + std::to_string(count - 1) + " v;\nt4999 w;\n";
  // The measured span covers the run of torvin and the reading of the AST as well as the
  // translation.
  auto started = std::chrono::steady_clock::now();
  translateSource(source);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  NodeId v = 0, w = 0, last = 0;
  for (NodeId n = elements(); n != 0; n = g().next_id(n)) {
    // Overwritten by each typedef in turn, so that after the loop it holds the last one, t29999.
    if (g().kind(n) == cdfg::CFG_TYPEDEF_DEF) last = g().get_node(n, cdfg::CfgTypedefDef_TDEF);
    if (g().kind(n) != cdfg::CFG_DECLARE_DEF) continue;
    NodeId d = g().get_node(n, cdfg::CfgDeclDef_DECL);
    (name(d, cdfg::CfgDecl_NAME) == "v" ? v : w) = d;
  }
  ASSERT_NE(v, 0u);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(g().get_int(v, cdfg::CfgDecl_POINTERCNT), 5);
  // `unsigned` is written once, at t0, and has to come through all the later typedefs to v.
  EXPECT_EQ(g().get_int(v, cdfg::CfgDecl_SIGNED), 2);
  EXPECT_EQ(g().get_int(v, cdfg::CfgDecl_VALTYPE), 4);
  EXPECT_EQ(g().get_int(w, cdfg::CfgDecl_POINTERCNT), 0);
  EXPECT_EQ(name(last, cdfg::CfgTDef_NAME), "t" + std::to_string(count - 1));
  EXPECT_EQ(g().get_int(last, cdfg::CfgTDef_POINTERCNT), 5);
}

TEST_F(Translation, NestedStructuresUnionsAndPointerToFunction) {
  translateSource(
      "struct B { struct C { int c; } in; struct C other; union U { int i; char ch; } u; };\n"
      "int (*fp)(int a);\n");
  NodeId b = g().get_node(elements(), cdfg::CfgStructDef_STRUCT);
  NodeId in = g().get_node(b, cdfg::CfgStruct_MEMBER);
  NodeId cdef = g().get_node(in, cdfg::CfgDecl_STRUCTORGNODE);
  // Where a member defines its structure on the spot, the link leads to a CFG_STRUCT_DEF that
  // belongs to the member. Where it refers to one already defined, as `other` does below, it leads
  // to the CFG_STRUCT itself. Code following STRUCTORGNODE has to handle both kinds.
  ASSERT_EQ(g().kind(cdef), cdfg::CFG_STRUCT_DEF);
  EXPECT_EQ(g().prev_id(cdef), in);
  NodeId c = g().get_node(cdef, cdfg::CfgStructDef_STRUCT);
  EXPECT_EQ(name(c, cdfg::CfgStruct_TAGNAME), "C");
  NodeId other = g().next_id(in);
  EXPECT_EQ(g().get_node(other, cdfg::CfgDecl_STRUCTORGNODE), c);
  NodeId u = g().next_id(other);
  NodeId udef = g().get_node(u, cdfg::CfgDecl_STRUCTORGNODE);
  // A union is a structure node with an extra flag; the structures checked in the other tests do
  // not have this attribute.
  EXPECT_EQ(attrs(g().get_node(udef, cdfg::CfgStructDef_STRUCT)),
            "CfgStruct_TAGNAME=\"U\" CfgStruct_UNION=1 CfgStruct_MEMBER=CFG_DECLARE");

  NodeId fp = g().get_node(g().next_id(elements()), cdfg::CfgDeclDef_DECL);
  // A pointer to function is a declaration of kind 128. Its value type is the return type, the
  // star is in the pointer count, and the argument chain hangs on the declaration itself.
  EXPECT_EQ(attrs(fp),
            "CfgDecl_NAME=\"fp\" CfgDecl_KIND=128 CfgDecl_STATE=0 CfgDecl_SIGNED=0 CfgDecl_POINTERCNT=1 "
            "CfgDecl_QUALITI=0 CfgDecl_CLASS=0 CfgDecl_VALTYPE=4 CfgDecl_INIT=0 CfgDecl_DIRECTIVE=0 "
            "CfgDecl_SPEC=DFG_SPEC CfgDecl_ARGLIST=CFG_DECLARE");
  EXPECT_EQ(name(g().get_node(fp, cdfg::CfgDecl_ARGLIST), cdfg::CfgDecl_NAME), "a");
}

TEST_F(Translation, OldStyleParameters) {
  // The types stand between the parameter list and the body, so names and types have to be brought
  // together from two places. The value type 2 of the second argument shows that b received its
  // `char`.
  translateSource("int g(a, b) int a; char b; { return a; }\n");
  NodeId fn = elements();
  NodeId args = g().get_node(fn, cdfg::CfgFunc_ARGLIST);
  EXPECT_EQ(g().prev_id(args), fn);
  EXPECT_EQ(kinds(args), (std::vector<std::string>{"CFG_DECLARE", "CFG_DECLARE"}));
  EXPECT_EQ(g().get_int(g().next_id(args), cdfg::CfgDecl_VALTYPE), 2);
  EXPECT_EQ(kinds(g().get_node(fn, cdfg::CfgFunc_STARTCFG)), (std::vector<std::string>{"CFG_STATE_DATAPATH"}));
  // The parameter declarations must not be taken for locals: the body holds the return statement
  // alone and the declare attribute is absent.
  EXPECT_FALSE(g().has_attribute(fn, cdfg::CfgFunc_DECLARE));
}

TEST_F(Translation, ForwardStructureReferenceResolvedByTag) {
  // The prototype node that the test looks for exists just with this flag set.
  ctx_.prototypeConversionFlag = 1;
  // get is translated before any structure L has been seen, so its return type stays open until
  // the later files have been read. The members v and w differ so that the test can tell which
  // definition was chosen.
  write("a.c", "struct L *get(void);\n");
  write("b.c", "struct L { int v; };\n");
  write("c.c", "struct L { int w; };\n");
  translate({"a.c", "b.c", "c.c"});
  NodeId get = 0;
  g().for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind == cdfg::CFG_PROTO_FUNC) get = v.id;
  });
  ASSERT_NE(get, 0u);
  NodeId ret = g().get_node(get, cdfg::CfgFunc_RETDECL);
  // The structure defined last wins.
  ASSERT_EQ(g().kind(ret), cdfg::CFG_STRUCT);
  EXPECT_EQ(name(g().get_node(ret, cdfg::CfgStruct_MEMBER), cdfg::CfgDecl_NAME), "w");
  EXPECT_TRUE(ctx_.fixups.empty());
}

TEST_F(Translation, LongChainsOfDeclarations) {
  std::string source = "struct Big {\n";
  for (int i = 0; i < 3000; ++i) source += "  int m" + std::to_string(i) + ";\n";
  source += "} big;\n";
  for (int i = 0; i < 20000; ++i) source += "int g" + std::to_string(i) + ";\n";
  source += "void f(void)\n{\n";
  for (int i = 0; i < 5000; ++i) source += "  int l" + std::to_string(i) + ";\n";
  source += "  l0 = 1;\n}\n";
  translateSource(source);
  // The declaration of Big gives two elements, its definition and the wrapper of `big`; then come
  // the 20000 globals and the function f, 20003 in all.
  EXPECT_EQ(kinds(elements()).size(), 2u + 20000u + 1u);
  NodeId st = g().get_node(elements(), cdfg::CfgStructDef_STRUCT);
  EXPECT_EQ(kinds(g().get_node(st, cdfg::CfgStruct_MEMBER)).size(), 3000u);
  NodeId fn = g().chain_last(elements());
  // All 5000 locals precede the first statement and are hoisted, which leaves the assignment to l0
  // as the whole body.
  EXPECT_EQ(kinds(g().get_node(fn, cdfg::CfgFunc_DECLARE)).size(), 5000u);
  EXPECT_EQ(kinds(g().get_node(fn, cdfg::CfgFunc_STARTCFG)).size(), 1u);
}

TEST_F(Translation, DumpOfATypedefOfAnAnonymousStructure) {
  // The expected text fixes node numbers, and with them the order in which nodes are created. The
  // tag of node 3 comes after its member attribute because it is set once the typedef name is
  // known; a structure with a written tag has the two the other way round.
  translateSource("typedef struct { char c; } T;\n");
  // Nodes 2 to 6: the structure definition and the typedef, in the dump's
  // own words (attributes in the order they were first set).
  const std::string dump = cdfg::dump_text(g());
  // The newline after the number keeps this from matching nodes 20 and up.
  std::size_t from = dump.find("NodeId  : 2\n");
  // The match begins at the newline of the empty line before node 7, so the extracted part ends
  // right after the last line of node 6.
  std::size_t to = dump.find("\nNodeId  : 7\n");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(dump.substr(from, to - from),
      "NodeId  : 2\n"
      "Cnst    : 43(CFG_STRUCT_DEF)\n"
      "PrevId  : 7\n"
      "NextId  : 5\n"
      "JumpId  : 0\n"
      "AttrCnt : 1\n"
      "  AttrId/Kind/value : 1(CfgStructDef_STRUCT)/6(ATTR_NODE)/3\n"
      "FileInfo.FileName/Line/Column  : a.c/1/0\n"
      "\n"
      "NodeId  : 3\n"
      "Cnst    : 45(CFG_STRUCT)\n"
      "PrevId  : 2\n"
      "NextId  : 0\n"
      "JumpId  : 0\n"
      "AttrCnt : 2\n"
      "  AttrId/Kind/value : 2(CfgStruct_MEMBER)/6(ATTR_NODE)/4\n"
      "  AttrId/Kind/value : 1(CfgStruct_TAGNAME)/5(ATTR_STRING)/_Tag_T_\n"
      "FileInfo.FileName/Line/Column  : a.c/1/0\n"
      "\n"
      "NodeId  : 4\n"
      "Cnst    : 47(CFG_DECLARE)\n"
      "PrevId  : 3\n"
      "NextId  : 0\n"
      "JumpId  : 0\n"
      "AttrCnt : 10\n"
      "  AttrId/Kind/value : 3(CfgDecl_NAME)/5(ATTR_STRING)/c\n"
      "  AttrId/Kind/value : 1(CfgDecl_KIND)/2(ATTR_INT)/257(DECL_VAR)\n"
      "  AttrId/Kind/value : 2(CfgDecl_STATE)/2(ATTR_INT)/0\n"
      "  AttrId/Kind/value : 6(CfgDecl_SIGNED)/2(ATTR_INT)/0(DECL_SIGNED_NONE)\n"
      "  AttrId/Kind/value : 13(CfgDecl_POINTERCNT)/2(ATTR_INT)/0\n"
      "  AttrId/Kind/value : 16(CfgDecl_QUALITI)/2(ATTR_INT)/0\n"
      "  AttrId/Kind/value : 17(CfgDecl_CLASS)/2(ATTR_INT)/0\n"
      "  AttrId/Kind/value : 18(CfgDecl_VALTYPE)/2(ATTR_INT)/2(DECL_VALTYPE_CHAR)\n"
      "  AttrId/Kind/value : 22(CfgDecl_INIT)/6(ATTR_NODE)/0\n"
      "  AttrId/Kind/value : 23(CfgDecl_DIRECTIVE)/6(ATTR_NODE)/0\n"
      "FileInfo.FileName/Line/Column  : a.c/1/0\n"
      "\n"
      "NodeId  : 5\n"
      "Cnst    : 44(CFG_TYPEDEF_DEF)\n"
      "PrevId  : 2\n"
      "NextId  : 0\n"
      "JumpId  : 0\n"
      "AttrCnt : 1\n"
      "  AttrId/Kind/value : 1(CfgTypedefDef_TDEF)/6(ATTR_NODE)/6\n"
      "FileInfo.FileName/Line/Column  : a.c/1/0\n"
      "\n"
      "NodeId  : 6\n"
      "Cnst    : 46(CFG_TYPEDEF)\n"
      "PrevId  : 5\n"
      "NextId  : 0\n"
      "JumpId  : 0\n"
      "AttrCnt : 4\n"
      "  AttrId/Kind/value : 1(CfgTDef_NAME)/5(ATTR_STRING)/T\n"
      "  AttrId/Kind/value : 3(CfgTDef_POINTERCNT)/2(ATTR_INT)/0\n"
      "  AttrId/Kind/value : 5(CfgTDef_VALTYPE)/2(ATTR_INT)/10\n"
      "  AttrId/Kind/value : 6(CfgTDef_STRUCTNODE)/6(ATTR_NODE)/3\n"
      "FileInfo.FileName/Line/Column  : a.c/1/0\n");
}

// A tree built by hand for shapes torvin does not write: a member whose
// structure specifier runs into a circle of references, so that its type can
// only be found by tag once the structure is complete.
class HandBuiltDeclarations : public ::testing::Test {
 protected:
  // No AST file is read in these tests, so the store has to be set up before the first node is
  // created.
  void SetUp() override { ASSERT_EQ(ast::initStore(), 0); }
  void TearDown() override { ast::freeStore(); }

  // Creates a node and, given a parent, adds it as the last child. Without a parent the node stays
  // detached; such nodes are hung into the tree through setNode, as a specifier is held in a node
  // slot and not among the children.
  static ast::NodeId node(int kind, ast::NodeId parent = 0) {
    ast::NodeId n = ast::createNode(kind);
    if (parent != 0) {
      ast::NodeId last = ast::down(parent);
      // The first child is reached through the parent's down link; later ones are linked to their
      // left neighbour in both directions. The up link is set in either case.
      if (last == 0) {
        ast::setDown(parent, n);
      } else {
        while (ast::right(last) != 0) last = ast::right(last);
        ast::setRight(last, n);
        ast::setLeft(n, last);
      }
      ast::setUp(n, parent);
    }
    return n;
  }
};

TEST_F(HandBuiltDeclarations, MemberWithCircularSpecifierFindsItsStructureByTag) {
  ast::NodeId root = node(ast::C_root);
  ast::setRoot(root);
  ast::NodeId file = node(ast::C_fileinfo, root);
  ast::setText(file, 1, "a.c");
  ast::NodeId declaration = node(ast::C_declaration, file);
  // struct O { struct S { struct S *p; } in; };  S is defined inside O, so
  // the file-level tag table does not know it.
  ast::NodeId specifiers = node(ast::C_declaration_specifiers, declaration);
  ast::NodeId o = node(ast::C_struct_or_union_specifier);
  ast::setNode(specifiers, 1, o);
  ast::setText(node(ast::C_struct_specifier, o), 1, "O");
  // The inner call adds the member declaration to O and the outer one adds the declarator to that
  // declaration.
  ast::NodeId in = node(ast::C_declarator, node(ast::C_struct_declaration, o));
  ast::setText(in, 3, "in");
  ast::NodeId inSpecifiers = node(ast::C_declaration_specifiers);
  ast::setNode(in, 1, inSpecifiers);
  ast::NodeId s = node(ast::C_struct_or_union_specifier);
  ast::setNode(inSpecifiers, 1, s);
  ast::setText(node(ast::C_struct_specifier, s), 1, "S");
  ast::NodeId members = node(ast::C_struct_declaration, s);
  ast::NodeId p = node(ast::C_declarator, members);
  ast::setText(p, 3, "p");
  ast::setInteger(p, 2, 1);
  ast::NodeId pSpecifiers = node(ast::C_declaration_specifiers);
  ast::setNode(p, 1, pSpecifiers);
  // r1 and r2 refer to each other through slot 2 of their specifiers, so following the references
  // leads round in a circle and never to a member list. Both have the tag S, so the tag is the
  // same wherever the search is given up.
  ast::NodeId r1 = node(ast::C_struct_or_union_specifier);
  ast::NodeId r2 = node(ast::C_struct_or_union_specifier);
  ast::NodeId t1 = node(ast::C_struct_specifier, r1);
  ast::NodeId t2 = node(ast::C_struct_specifier, r2);
  ast::setText(t1, 1, "S");
  ast::setText(t2, 1, "S");
  ast::setNode(t1, 2, r2);
  ast::setNode(t2, 2, r1);
  ast::setNode(pSpecifiers, 1, r1);

  // The hooks are left unset, as this tree has no expressions, statements or comments to
  // translate.
  translator::TranslationContext ctx;
  ASSERT_EQ(translator::translate(ctx, root), 1u);
  cdfg::Graph& g = ctx.graph;
  NodeId info = g.get_node(1, cdfg::CfgRoot_ELEMENT);
  NodeId def = g.get_node(info, cdfg::CfgFileinfo_ELEMENT);
  ASSERT_EQ(g.kind(def), cdfg::CFG_STRUCT_DEF);
  NodeId outer = g.get_node(def, cdfg::CfgStructDef_STRUCT);
  // S is reached through the member `in` of O. Being defined there, it is held by a CFG_STRUCT_DEF
  // and has to be unwrapped once more below.
  NodeId inner = g.get_node(g.get_node(outer, cdfg::CfgStruct_MEMBER), cdfg::CfgDecl_STRUCTORGNODE);
  ASSERT_EQ(g.kind(inner), cdfg::CFG_STRUCT_DEF);
  NodeId st = g.get_node(inner, cdfg::CfgStructDef_STRUCT);
  EXPECT_EQ(g.get_string(st, cdfg::CfgStruct_TAGNAME), "S");
  NodeId member = g.get_node(st, cdfg::CfgStruct_MEMBER);
  EXPECT_EQ(g.get_int(member, cdfg::CfgDecl_VALTYPE), 10);
  // p must lead to S itself, found by its tag after the structure was complete, and with value
  // type 10 as for a reference resolved at once.
  EXPECT_EQ(g.get_node(member, cdfg::CfgDecl_STRUCTORGNODE), st);
  EXPECT_TRUE(ctx.structMembers.empty());
  EXPECT_TRUE(ctx.fixups.empty());
}

}  // namespace
