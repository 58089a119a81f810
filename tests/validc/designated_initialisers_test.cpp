// Designated initialisers make the tree and the graph of the positional
// list that says the same in C89: every element at its place, gaps filled
// with zeros, a later element for a place replacing the earlier one.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class Designated : public ValidC {};

TEST_F(Designated, MakeThePositionalTwin) {
  const std::pair<const char*, const char*> twins[] = {
      // the size of an array written '[]' comes from the last place set
      {"int t[] = { [9] = 1 };\n", "int t[] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };\n"},
      // out of order, positional elements going on after a designated one,
      // an enumerator as index
      {"enum { A = 2, B = 5 };\nint t[] = { [B] = 7, 3, [A] = 1 };\n",
       "enum { A = 2, B = 5 };\nint t[] = { 0, 0, 1, 0, 0, 7, 3 };\n"},
      // the later element for a place wins
      {"int o[4] = { 1, 2, 3, 4, [1] = 9 };\n", "int o[4] = { 1, 9, 3, 4 };\n"},
      // members by name, nested designators, a string for a char array
      {"struct P { int x, y; };\nstruct Q { struct P p; int h; int a[3]; char s[4]; };\n"
       "struct Q q = { .h = 2, .p = { .y = 1 }, .a[2] = 1, .s = \"ab\" };\n",
       "struct P { int x, y; };\nstruct Q { struct P p; int h; int a[3]; char s[4]; };\n"
       "struct Q q = { { 0, 1 }, 2, { 0, 0, 1 }, \"ab\" };\n"},
      // after '.a = {...}' the next elements set the members that follow;
      // '.p.x' sets one member of a structure set before
      {"struct P { int x, y; };\nstruct Q { struct P p; int h; int a[3]; int k; };\n"
       "struct Q q = { .a = { [1] = 4 }, 9, .p.x = 6, .h = 8 };\n",
       "struct P { int x, y; };\nstruct Q { struct P p; int h; int a[3]; int k; };\n"
       "struct Q q = { { 6 }, 8, { 0, 4 }, 9 };\n"},
      // '[1][2]' and elements entering a row whose braces are left out
      {"int m[2][3] = { [1][2] = 3, [0] = { 1 }, [1][0] = 5, 6 };\n",
       "int m[2][3] = { { 1 }, { 5, 6, 3 } };\n"},
      // an array of structures: '[2].y', then a braced element for [3];
      // structures left out are '{0}'
      {"struct P { int x, y; };\nint f(void) { struct P ps[] = { [2].y = 8, { .x = 1 } }; return ps[3].x; }\n",
       "struct P { int x, y; };\nint f(void) { struct P ps[] = { { 0 }, { 0 }, { 0, 8 }, { 1 } }; return ps[3].x; }\n"},
      // designators inside a list that has none itself
      {"struct P { int x, y; };\nstruct P ps[2] = { { .y = 1 }, { .y = 2, .x = 3 } };\n",
       "struct P { int x, y; };\nstruct P ps[2] = { { 0, 1 }, { 3, 2 } };\n"},
      // a union's first member
      {"union U { int i; float f; };\nstruct W { union U u; int k[2]; } w = { .k[1] = 2, .u.i = 3 };\n",
       "union U { int i; float f; };\nstruct W { union U u; int k[2]; } w = { { 3 }, { 0, 2 } };\n"},
      // members of anonymous members, reached through them
      {"struct S { int a; union { int b; float c; }; struct { int x, y; }; } s = { .y = 3, .b = 2, 7 };\n",
       "struct S { int a; union { int b; float c; }; struct { int x, y; }; } s = { 0, { 2 }, { 7, 3 } };\n"},
      // a declaration in a 'for'
      {"int f(void) { int s = 0; for (int a[3] = { [2] = 5 }, i = 0; i < 3; i++) s += a[i]; return s; }\n",
       "int f(void) { int s = 0; for (int a[3] = { 0, 0, 5 }, i = 0; i < 3; i++) s += a[i]; return s; }\n"},
  };
  for (const auto& [designated, twin] : twins) {
    EXPECT_EQ(tree(designated), tree(twin)) << designated;
    EXPECT_EQ(shape(designated), shape(twin)) << designated;
  }
}

// What cannot be resolved is said, at the designator's line; status -1.
TEST_F(Designated, UnresolvableDesignatorsAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"int a[3] = {\n [3] = 1 };\n", "a.c:line 2:array index in initializer of 'a' exceeds array bounds."},
      {"int a[] = { [-1] = 1 };\n", "array index in initializer of 'a' exceeds array bounds."},
      {"int m[2][2] = { [0][2] = 1 };\n", "array index in initializer of 'm' exceeds array bounds."},
      {"int t[] = { [1000000000] = 1 };\n", "array index in initializer of 't' exceeds array bounds."},
      {"struct P { int x, y; } p = { .z = 1 };\n", "z is not member of structure."},
      {"union U { int i; float f; } u = { .f = 1.0f };\n",
       "A designator of the union member 'f' other than the first has not been supported."},
      {"struct S { int a; union { int b; float c; }; } s = { .c = 3 };\n",
       "A designator of the union member 'c' other than the first has not been supported."},
      {"int a[5] = { [1 ... 3] = 2 };\n", "A range designator in an initializer has not been supported."},
      {"int n;\nint a[3] = { [n] = 1 };\n", "nonconstant array index in initializer."},
      {"int a[3] = { .x = 1 };\n", "invalid initializer."},
      {"struct P { int x, y; } p = { [0] = 1 };\n", "invalid initializer."},
      {"struct P { int x, y; } p = { .x.y = 1 };\n", "invalid initializer."},
  };
  for (const auto& [source, message] : cases) refuse(source, message);
  // The message is said once, and the list is checked as written.
  melvat_test::Outcome t = torvinOn("int m[2][2] = { [0][5] = 1 };\n");
  EXPECT_NE(t.output.find("1 error(s)"), std::string::npos) << t.output;
}

// Through the preprocessor, with the C library's headers, both programs.
TEST_F(Designated, GoThroughBothPrograms) {
  accept("#include <stdio.h>\nstruct opt { const char *name; int has; int *flag; int val; };\n"
         "static struct opt opts[] = { { .name = \"help\", .val = 'h' }, { .name = \"out\", .has = 1, .val = 'o' },\n"
         "  { 0 } };\nint main(void) { printf(\"%s\\n\", opts[1].name); return opts[0].val; }\n",
         true);
}

}  // namespace
}  // namespace validc
