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

// A declaration in the first clause of `for` makes the tree of the block
// `{ int i, n; for (i = 0, n = 4; ...) ... }`: the names are the loop's
// alone, the initial values stay in the loop's first clause, and a
// directive on the loop's line governs the loop.
TEST_F(NewerC, DeclarationInForIsTheLoopsBlock) {
  const std::pair<const char*, const char*> twins[] = {
      {"int f(int m) { int s = 0, i = 7;\n  for (int i = 0, n = 4; i < n; i++) //synthesis unroll 4\n"
       "    s += i * m;\n  return s + i; }\n",
       "int f(int m) { int s = 0, i = 7;\n  { int i, n; for (i = 0, n = 4; i < n; i++) //synthesis unroll 4\n"
       "    s += i * m; }\n  return s + i; }\n"},
      {"int f(void) { int s = 0; for (int k = 0; k < 2; k++) for (int j = 0; j < 3; j++) s += j + k; return s; }\n",
       "int f(void) { int s = 0; { int k; for (k = 0; k < 2; k++) { int j; for (j = 0; j < 3; j++) s += j + k; } }"
       " return s; }\n"},
      {"int t[2];\nint f(void) { for (unsigned char *p = (unsigned char *)t, c; ; ) return *p; }\n",
       "int t[2];\nint f(void) { { unsigned char *p, c; for (p = (unsigned char *)t; ; ) return *p; } }\n"},
      {"int f(void) { int s = 0; for (int a[2] = {1, 2}, i = 0; i < 2; i++) s += a[i]; return s; }\n",
       "int f(void) { int s = 0; { int a[2] = {1, 2}, i; for (i = 0; i < 2; i++) s += a[i]; } return s; }\n"},
  };
  for (const auto& [declared, twin] : twins) {
    EXPECT_EQ(tree(declared), tree(twin)) << declared;
    EXPECT_EQ(shape(declared), shape(twin)) << declared;
  }
  refuse("int f(void) { for (int i = 0; i < 2; i++) ;\n  return i; }\n", "'i' undeclared");
}

}  // namespace
}  // namespace validc
