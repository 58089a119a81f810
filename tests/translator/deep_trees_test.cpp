// Trees as deep as the parser lets a source make them, through both programs:
// every later pass (checks, AST file, link check, translation, post-pass,
// dump) must walk them without exhausting the stack.
#include <gtest/gtest.h>

#include <string>

#include "melvat_fixture.h"

namespace melvat_test {
namespace {

// `count` copies of `token`, 200 to a line (a line may hold 4096 characters).
std::string spread(const std::string& token, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += token;
    text += (i + 1) % 200 == 0 ? '\n' : ' ';
  }
  return text + "\n";
}

class DeepTrees : public ScratchDir {};

TEST_F(DeepTrees, LongAndDeeplyNestedExpressionsGoThroughBothPrograms) {
  const struct {
    const char* name;
    std::string source;
  } cases[] = {
      // A left-associative sum nests one level per operand.
      {"sum", "int f(int a) { int s; s = a\n" + spread("+ a", 100000) + "; return s; }\n"},
      {"parentheses", "int f(int a) { int s; s =\n" + spread("(", 9000) + "a\n" + spread("+ 1)", 9000) +
                          "; return s; }\n"},
      {"unary", "int f(int a) { int s; s =\n" + spread("-", 9000) + "a; return s; }\n"},
      {"conditionals", "int f(int a) { int s; s =\n" + spread("a ? 1 :", 2000) + "0; return s; }\n"},
      {"calls", "int g(int v) { return v; }\nint f(int a) { return\n" + spread("g(", 3000) + "a\n" +
                    spread(")", 3000) + "; }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    analyse({{std::string(c.name) + ".c", c.source}}, std::string(c.name) + ".cfi");
    Outcome run = melvat({"-notitle", "-dcdfg", "-o", std::string(c.name) + ".cdfg", std::string(c.name) + ".cfi"});
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_TRUE(fs::exists(dir_ / (std::string(c.name) + ".cdfg")));
  }
}

}  // namespace
}  // namespace melvat_test
