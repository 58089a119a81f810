// The values the check pass writes into the tree (enumerator values, array
// dimensions, structure instances, goto links), the internal-consistency
// lines, real programs that must pass, and the program's exit status.
#include <cstdlib>
#include <map>
#include <string>

#include "common/messages.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/post_parse_pass.h"
#include "postparse_fixture.h"

namespace pptest {
namespace {

using TreeValues = TorvinRun;

// Slot 4 of a declarator refers to its first array node, and further dimensions follow as right
// neighbours: for m[][3], n = 0 gives the first dimension and n = 1 the 3. When several
// declarators share the name, the one with the lowest id is used.
int dimension(const char* variable, int n = 0) {
  ast::NodeId array = ast::getNode(TorvinRun::declaredVariable(variable), 4);
  for (int i = 0; i < n && array; ++i) array = ast::right(array);
  // The slot's kind is tested before the value is read, so an unfilled dimension shows up as -100,
  // which no expectation here equals.
  if (ast::valueKind(array, 1) != ast::kValueInteger) return -100;  // no value
  return ast::getInteger(array, 1);
}

// An enumerator without a value is one more than the one before it, and the first is 0. So after B
// = 5 comes C = 6, D = A + 10 is 10 and E is 11; F = -3 gives G = -2, and I = 1 << 4 gives 16 and
// J 17. The names in "enum k x, y;" are found as C_enumerator nodes too, and both hold 0 instead
// of counting up.
TEST_F(TreeValues, EnumeratorsAreNumbered) {
  Result r = check(
      "enum e { A, B = 5, C, D = A + 10, E };\n"
      "enum { F = -3, G };\n"
      "typedef enum { H, I = 1 << 4, J } T;\n"
      "enum k x, y;\n"
      "struct s { enum { M, N = 7, O } kind; } v;\n"
      "void f(void) { enum { P = 2, Q }; }\n");
  // Asserted before loading: any message here would already be a failure, and after an error there
  // is no AST file to read.
  ASSERT_EQ(r.output, "");
  ASSERT_TRUE(loadTree());
  // Keyed by name over all enumerations, so the program must not use an enumerator name twice.
  std::map<std::string, int> values;
  for (ast::NodeId e : nodesOfKind(ast::C_enumerator)) {
    ASSERT_EQ(ast::valueKind(e, 3), ast::kValueInteger) << ast::getText(e, 1);
    values[ast::getText(e, 1)] = ast::getInteger(e, 3);
  }
  std::map<std::string, int> expected = {{"A", 0}, {"B", 5},  {"C", 6}, {"D", 10}, {"E", 11}, {"F", -3},
                                         {"G", -2}, {"H", 0},  {"I", 16}, {"J", 17}, {"x", 0},  {"y", 0},
                                         {"M", 0}, {"N", 7}, {"O", 8}, {"P", 2},  {"Q", 3}};
  EXPECT_EQ(values, expected);
}

// Open dimensions are counted from the initialiser: "ab\n" gives 3 characters and the terminator,
// so 4, and two inner lists give m its 2. Written dimensions are worked out with N = 4, so N + 1
// is 5 and N * 2 is 8. A short initialiser doesn't shrink a written dimension: e stays at 2.
TEST_F(TreeValues, DimensionsComeFromInitialisersAndEnumerators) {
  Result r = check(
      "enum { N = 4 };\n"
      "int a[] = {1, 2, 3};\n"
      "char s[] = \"ab\\n\";\n"
      "int m[][3] = {{1}, {2, 3}};\n"
      "int b[N + 1];\n"
      "int c[N];\n"
      "struct p { int x; int y; } ps[] = {{1, 2}, {3, 4}, {5, 6}};\n"
      "struct q { int m[N * 2]; } w;\n"
      "int e[2] = {1};\n"
      "void f(void) { int l[] = {1, 2, 3, 4, 5}; }\n");
  ASSERT_EQ(r.output, "");
  ASSERT_TRUE(loadTree());
  EXPECT_EQ(dimension("a"), 3);
  EXPECT_EQ(dimension("s"), 4);
  EXPECT_EQ(dimension("m"), 2);
  EXPECT_EQ(dimension("m", 1), 3);
  EXPECT_EQ(dimension("b"), 5);
  EXPECT_EQ(dimension("c"), 4);
  EXPECT_EQ(dimension("ps"), 3);
  EXPECT_EQ(dimension("m"), 2);
  EXPECT_EQ(dimension("e"), 2);
  EXPECT_EQ(dimension("l"), 5);
  // The member's dimension node is shared by the instance of w.
  int memberValue = -100;
  // The name m belongs to the file-level array as well as to the member of struct q, and
  // dimension("m") stops at the former. This loop goes on through all declarators, takes only
  // array nodes that have a child, and keeps the last match in id order.
  for (ast::NodeId d : nodesOfKind(ast::C_declarator)) {
    const char* n = ast::getText(d, 3);
    ast::NodeId array = ast::getNode(d, 4);
    if (n && std::string(n) == "m" && ast::down(array) && ast::valueKind(array, 1) == ast::kValueInteger) {
      memberValue = ast::getInteger(array, 1);
    }
  }
  EXPECT_EQ(memberValue, 8);
}

TEST_F(TreeValues, GotosAreLinkedToTheirLabels) {
  Result r = check(
      "void f(int x) {\n"
      "again:\n"
      "  if (x) goto done;\n"
      "  x++;\n"
      "  goto again;\n"
      "done:\n"
      "  ;\n"
      "}\n"
      "void g(void) { goto done; done: ; }\n");
  ASSERT_EQ(r.output, "");
  ASSERT_TRUE(loadTree());
  // Both lists are in id order, which here follows the source: goto done, goto again, and g's goto
  // done; the labels again and done of f, and done of g. So the expected links cross over for f,
  // one jumping forward and one back.
  std::vector<ast::NodeId> gotos = nodesOfKind(ast::C_goto_statement);
  std::vector<ast::NodeId> labels = nodesOfKind(ast::C_labeled_statement);
  ASSERT_EQ(gotos.size(), 3u);
  ASSERT_EQ(labels.size(), 3u);
  auto labelName = [](ast::NodeId label) { return std::string(ast::getText(ast::down(label), 1)); };
  EXPECT_EQ(ast::link(gotos[0]), labels[1]);
  EXPECT_EQ(ast::link(gotos[1]), labels[0]);
  EXPECT_EQ(ast::link(gotos[2]), labels[2]);
  EXPECT_EQ(labelName(labels[1]), "done");
  // Each function's goto finds the label of its own function.
  EXPECT_GT(ast::line(ast::link(gotos[2])), 8);
}

TEST_F(TreeValues, LateDefinitionGivesTheInstance) {
  Result r = check(
      "struct s;\n"
      "struct s *p;\n"
      "extern struct s later;\n"
      "struct s { int a; int b; };\n");
  ASSERT_EQ(r.output, "");
  ASSERT_TRUE(loadTree());
  ast::NodeId later = declaredVariable("later");
  ASSERT_NE(later, 0u);
  // Slot 6 of the declarator refers to the structure instance. When "later" was declared the
  // members were still unknown, so a second child below the instance shows that the later
  // definition reached it.
  ast::NodeId instance = ast::getNode(later, 6);
  ASSERT_EQ(ast::kind(instance), ast::C_struct_or_union_specifier);
  EXPECT_NE(ast::right(ast::down(instance)), 0u);  // members copied
}

TEST_F(TreeValues, NoAstFileAfterAnError) {
  Result r = check("void f(void) { goto nowhere; }\n");
  EXPECT_EQ(r.status, -1);
  // The scratch folder is new for each test, so a file found here could only come from this run.
  EXPECT_FALSE(std::filesystem::exists(cfi()));
}

// ---- internal-consistency lines, on trees no parser makes ----

class InternalLines : public ::testing::Test {
 protected:
  // No driver runs in these tests, so the message output, the message table and the node store are
  // set up here by hand. The store has to exist before the first node is made.
  void SetUp() override {
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    msg::setOutput(out_);
    msg::installMessages(torvinMessageTable());
    ASSERT_EQ(ast::initStore(), 0);
    file_ = ast::createNode(ast::C_fileinfo);
  }
  void TearDown() override {
    ast::freeStore();
    // The printer lets go of the file before it is closed, so it never holds a closed stream.
    msg::setOutput(nullptr);
    std::fclose(out_);
  }
  // The file is written from its start, so the position after flushing is the length of the text
  // printed since SetUp.
  std::string printed() {
    std::fflush(out_);
    long size = std::ftell(out_);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::rewind(out_);
    if (size > 0 && std::fread(text.data(), 1, text.size(), out_) != text.size()) text.clear();
    return text;
  }
  // A function definition whose body is one statement holding `expression`.
  void functionWith(ast::NodeId expression) {
    // Builds file, definition, list, statement and expression, each the first child of the one
    // before. Unlike in a parsed definition, nothing stands before the list.
    ast::NodeId definition = ast::createNode(ast::C_function_definition);
    ast::NodeId list = ast::createNode(ast::C_statement_list);
    ast::NodeId statement = ast::createNode(ast::C_statement);
    ast::appendDown(file_, definition);
    ast::appendDown(definition, list);
    ast::appendDown(list, statement);
    ast::appendDown(statement, expression);
  }
  ast::NodeId postfix(ast::NodeId operand) {
    ast::NodeId p = ast::createNode(ast::C_postfix_expression);
    ast::setNode(p, 1, operand);
    // A fixed line that the expected text can name: it is the 7 at the end of the Error10004 line.
    ast::setLine(p, 7);
    return p;
  }

  std::FILE* out_ = nullptr;
  ast::NodeId file_ = 0;
};

TEST_F(InternalLines, IllegalFileLevelNode) {
  ast::appendDown(file_, ast::createNode(ast::C_if_statement));
  // A comment is allowed at file level, so only the if node may give a line.
  ast::appendDown(file_, ast::createNode(ast::C_comment));
  checks::postParsePass(file_);
  EXPECT_EQ(printed(), "Error10003:Illegal Node:C_if_statement\n");
  EXPECT_EQ(msg::errorCount(), 0u);
}

TEST_F(InternalLines, UnknownExpressionNode) {
  ast::NodeId x = postfix(ast::createNode(ast::C_constant));
  // The while node hangs beside a valid operand, so the pass meets it while following the
  // expression's right chain.
  ast::appendRight(x, ast::createNode(ast::C_while_statement));
  functionWith(x);
  checks::postParsePass(file_);
  EXPECT_EQ(printed(), "Error10002:ansRuleOperation NODE NG:C_while_statement\n");
  EXPECT_EQ(msg::errorCount(), 0u);
}

TEST_F(InternalLines, UnknownOperandAndMemberChild) {
  functionWith(postfix(ast::createNode(ast::C_initializer)));
  ast::NodeId p = postfix(ast::createNode(ast::C_constant));
  ast::appendDown(p, ast::createNode(ast::C_identifier));
  ast::NodeId statement = ast::createNode(ast::C_statement);
  ast::appendDown(statement, p);
  // The three steps down lead through definition and list to the first statement; the second one
  // is put beside it. The first has a wrong node in its operand slot, the second a valid operand
  // but a wrong child.
  ast::appendRight(ast::down(ast::down(ast::down(file_))), statement);
  checks::postParsePass(file_);
  EXPECT_EQ(printed(), "Error10004 : NOT NODE C_postfix_expression, 7\nstruct NOT NODE : C_identifier\n");
  EXPECT_EQ(msg::errorCount(), 0u);
}

// ---- real programs ----

class RealPrograms : public TorvinRun {
 protected:
  // gcc -m32 -E -C; false when no such preprocessor is at hand.
  bool preprocess(const std::string& text, std::filesystem::path& out) {
    std::filesystem::path source = write("real.c", text);
    out = dir_ / "real.c.p";
    // The -C option keeps comments, so those of the system headers reach the parser as well.
    std::string command = "gcc -m32 -E -C '" + source.string() + "' -o '" + out.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }
};

// Every construct in it must be valid, since the test accepts no output at all. The case labels in
// classify, for example, stay distinct because RED, GREEN and BLUE are 0, 5 and 6.
const char* kRealProgram = R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>

struct node { int value; struct node *next; };
typedef struct node Node;
typedef struct { double x, y; } point;
enum color { RED, GREEN = 5, BLUE };
static const char *names[] = { "red", "green", "blue", 0 };
static int table[] = { 1, 2, 3, 4 };
char buffer[] = "hello\n";
static point origin = { 0.0, 0.0 };
int matrix[2][3] = { {1, 2, 3}, {4, 5, 6} };

static Node *push(Node *head, int v) {
  Node *n = malloc(sizeof(Node));
  if (n == NULL) return NULL;
  n->value = v;
  n->next = head;
  return n;
}

static int sum(const Node *n) {
  int s = 0;
  for (; n != NULL; n = n->next) s += n->value;
  return s;
}

double norm(point p) { return sqrt(p.x * p.x + p.y * p.y); }
point shift(point p, double d) { p.x += d; return p; }

char *dup(const char *s) {
  size_t len = strlen(s);
  char *d = malloc(len + 1);
  if (!d) return 0;
  memcpy(d, s, len + 1);
  return d;
}

int classify(int c) {
  switch (c) {
    case RED: return 1;
    case GREEN: return 2;
    case BLUE: { return 3; }
    default: break;
  }
  return 0;
}

int main(int argc, char **argv) {
  Node *list = NULL;
  int i, j, *p = &i;
  FILE *f = fopen("x", "r");
  char line[80];
  point q = shift(origin, 1.5);
  for (i = 0; i < argc; i++) list = push(list, atoi(argv[i]));
  for (i = 0; i < 2; ++i)
    for (j = 0; j < 3; ++j) *p += matrix[i][j];
  printf("%d %f %s\n", sum(list), norm(q), names[0]);
  if (f) { while (fgets(line, sizeof line, f)) fputs(line, stdout); fclose(f); }
  *p = table[2] + classify(BLUE) + (int)floor(fabs(-2.5));
  if (i > 3) goto done;
  i = strcmp(buffer, "a") == 0 ? 1 : 2;
  qsort(argv, (size_t)argc, sizeof(char *), 0);
done:
  free(dup("abc"));
  return i;
}
)";

TEST_F(RealPrograms, ValidProgramWithSystemHeadersGetsNoMessage) {
  std::filesystem::path preprocessed;
  // A machine without a 32-bit preprocessor or its headers skips the test instead of failing it.
  if (!preprocess(kRealProgram, preprocessed)) GTEST_SKIP() << "no 32-bit gcc preprocessor";
  Result r = runOn(preprocessed);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(loadTree());
}

// The program itself: an error ends it with status 255, success with 0.
TEST_F(TorvinRun, ProgramExitStatus) {
  std::filesystem::path bad = write("bad.c", "void f(void) {\n  int a;\n  a[1] = 0;\n}\n");
  std::filesystem::path good = write("good.c", "int a[] = {1, 2};\n");
  auto run = [&](const std::filesystem::path& source) {
    // Changing into the folder lets the source be given by its bare name, so the message says
    // bad.c and no path has to be removed.
    std::string command = std::string("cd '") + dir_.string() + "' && '" TORVIN_PATH "' -notitle -non_prepro '" +
                          source.filename().string() + "' > out.txt";
    int status = std::system(command.c_str());
    // std::system returns a wait status that must be unpacked; -1 lies outside the range 0 to 255
    // and so can't pass for an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The status -1 is cut to its low eight bits on exit, which gives 255.
  EXPECT_EQ(run(bad), 255);
  // Read before the second run, whose redirection empties out.txt.
  std::ifstream printed(dir_ / "out.txt");
  std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "E063:Error:bad.c:line 3:subscripted value 'a' is neither array nor pointer.\n" + counts(1, 0));
  EXPECT_EQ(run(good), 0);
}

}  // namespace
}  // namespace pptest
