// C whose meaning the trees used to change: a name in parentheses, escapes
// at the joint of adjacent string literals, the upper-case hexadecimal
// prefix, a member of a call's result.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class Meaning : public ValidC {
 protected:
  std::string graph(const std::string& source) { return acceptedDump(source, false); }
};

// A name alone in parentheses declares what the bare name declares: the
// function keeps its parameter list and its calls are bound.
TEST_F(Meaning, ParenthesisedNameIsTheName) {
  const std::string parenthesised =
      "static int (twice)(int v) { return v * 2; }\nint (x), (y)[2];\n"
      "int main(void) { y[1] = 3; x = twice(y[1]); return x; }\n";
  const std::string bare =
      "static int twice(int v) { return v * 2; }\nint x, y[2];\n"
      "int main(void) { y[1] = 3; x = twice(y[1]); return x; }\n";
  EXPECT_EQ(tree(parenthesised), tree(bare));
  EXPECT_EQ(graph(parenthesised), graph(bare));
}

// Each piece of adjacent literals keeps its own characters: an escape at
// the end of a piece is written out in full where the next piece would
// continue it.
TEST_F(Meaning, JoinedStringsKeepEachPiecesEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"a\\x4\" \"1\"", "a\\\\0041"},       // 'a', 4, '1'
      {"\"\\1\" \"23\"", "\\\\00123"},         // 1, '2', '3'
      {"\"\\x4\" \"g\"", "\\\\x4g"},           // 'g' continues no escape
      {"\"\\12\" \"3\"", "\\\\0123"},          // 10, '3'
      {"\"\\123\" \"4\"", "\\\\1234"},         // three digits end an escape
      {"\"\\\\\" \"1\"", "\\\\\\\\1"},         // an escaped backslash, then '1'
      {"\"\\x41\" \"b\"", "\\\\101b"},         // 'A', 'b'
  };
  for (const auto& [literals, joined] : cases) {
    std::string printed = tree(std::string("char s[] = ") + literals + ";\n");
    EXPECT_NE(printed.find(std::string("C_string 1=\"") + joined + "\""), std::string::npos)
        << literals << "\n" << printed;
  }
}

TEST_F(Meaning, UpperCaseHexadecimalPrefix) {
  accept("int v = 0X1F;\nint t[0X4];\nint main(void) { return v + 0Xa + (int)sizeof t; }\n");
  EXPECT_NE(tree("int t[0X1f];\n").find("C_array 1=31"), std::string::npos);
}

// A member of a call's result has no place in the tree; it is refused
// rather than the whole result being used in its place.
TEST_F(Meaning, MemberOfACallsResultIsRefused) {
  const char* declarations =
      "struct p { int a, b; };\nstruct p mk(int v);\nstruct p *get(void);\nint x;\n";
  refuse(std::string(declarations) + "int f(void) { x = mk(3).b; return x; }\n",
         "a.c:line 5:The member 'b' of a function's result has not been supported.");
  refuse(std::string(declarations) + "int f(void) { return get()->a; }\n",
         "a.c:line 5:The member 'a' of a function's result has not been supported.");
}

}  // namespace
}  // namespace validc
