// C99 and C11 spellings with a C89 twin: each makes the twin's tree and
// graph.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class NewerC : public ValidC {};

// `{}` zeroes every element, as `{0}` does.
TEST_F(NewerC, EmptyInitialiserIsZero) {
  const char* cases[] = {
      "int a[3] = %s;\nint f(void) { return a[1]; }\n",
      "struct S { int x; char c[2]; } s = %s;\nint f(void) { return s.c[1]; }\n",
      "int f(void) { int l[2][2] = %s; return l[1][1]; }\n",
      "struct P { struct S { int x; } in; int y; } p = %s;\nint f(void) { return p.in.x + p.y; }\n",
  };
  for (const char* form : cases) {
    auto with = [&](const char* list) {
      std::string source(form);
      source.replace(source.find("%s"), 2, list);
      return source;
    };
    EXPECT_EQ(tree(with("{}")), tree(with("{0}"))) << form;
    EXPECT_EQ(shape(with("{}")), shape(with("{0}"))) << form;
  }
}

// `_Noreturn` is a function specifier as `inline` is; `_Alignas(...)` is
// skipped as an attribute is (the graph has no alignment).
TEST_F(NewerC, C11FunctionSpecifierAndAlignment) {
  EXPECT_EQ(tree("_Noreturn void die(int c);\nint f(void) { return 0; }\n"),
            tree("inline void die(int c);\nint f(void) { return 0; }\n"));
  EXPECT_EQ(tree("_Alignas(16) int al;\nstruct T { _Alignas(double) char c; } t;\n"),
            tree("int al;\nstruct T { char c; } t;\n"));
  accept("#include <stdnoreturn.h>\n#include <stdalign.h>\n#include <stdlib.h>\n"
         "noreturn void die(void) { exit(1); }\nalignas(8) int al;\nint main(void) { return al; }\n",
         true);
}

}  // namespace
}  // namespace validc
