// Words that real headers and programs spell in more than one way: a tag
// after 'struct', 'union' or 'enum' that is also a typedef name, and the GNU
// and C99 spellings of keywords, attributes and asm.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

// A typedef may name a structure or union before its tag is defined, and the
// tag keeps working beside the typedef name.
TEST_F(ValidC, TagsThatAreAlsoTypedefNames) {
  const char* programs[] = {
      "typedef union cell cell;\nunion cell { int i; float f; };\ncell c;\nunion cell d;\n"
      "int main(void) { c.i = 1; d.f = 2.0f; return c.i; }\n",
      "typedef struct s s;\nstruct s { int a; };\ns v;\nstruct s w;\n"
      "int main(void) { v.a = 1; w.a = v.a; return w.a; }\n",
      // a pointer to the union through either name, the tag in sizeof
      "typedef union u u;\nunion u { int i; char c[4]; };\nu x;\nu *p = &x;\nunion u *q = &x;\n"
      "int main(void) { p->i = (int)sizeof(union u); return q->i + p->i; }\n",
      // a tag of the same name as an unrelated typedef
      "typedef int T;\nstruct T { int a; };\nT t;\nstruct T st;\n"
      "int main(void) { st.a = t; return st.a; }\n",
      // the typedef name as a member type, right after an anonymous structure
      "typedef struct n n;\nstruct n { int k; };\nstruct { n m; int b; } v;\n"
      "int main(void) { v.m.k = 2; return v.m.k + v.b; }\n",
      // a union defined inside a function after a file-level typedef
      "typedef union w w;\nint main(void) { union w { int i; } x; x.i = 3; return x.i; }\n",
  };
  for (const char* program : programs) accept(program);
  // A tag defined twice is still refused, also when a typedef shares it.
  refuse("typedef struct s s;\nstruct s { int a; };\nstruct s { int b; };\n",
         "The tag s such as type or structure is already defined.");
  refuse("union v { int a; };\nunion v { int b; };\n", "The tag v such as type or structure is already defined.");
}

// The C library's signal header declares 'typedef union ... ' before the
// union itself.
TEST_F(ValidC, SignalHeaderGoesThrough) {
  accept("#include <signal.h>\nint main(void) { return 0; }\n", true);
}

// Every other spelling of a word gives the tree of its usual spelling, and
// the program goes through both programs.
TEST_F(ValidC, OtherSpellingsGiveTheTreeOfTheUsualOne) {
  const std::pair<const char*, const char*> spellings[] = {
      {"int * restrict p;\n", "int * __restrict p;\n"},
      {"int * __restrict__ p;\n", "int * __restrict p;\n"},
      {"void f(int *__restrict__ a);\n", "void f(int *__restrict a);\n"},
      {"void f(char * restrict d, const char * restrict s);\n", "void f(char * d, const char * s);\n"},
      {"__volatile__ int v;\n", "volatile int v;\n"},
      {"__volatile int v;\n", "volatile int v;\n"},
      {"int * __volatile__ vp;\n", "int * volatile vp;\n"},
      {"__const__ int k = 1;\n", "const int k = 1;\n"},
      {"__signed__ char c;\n", "signed char c;\n"},
      {"__signed int s;\n", "signed int s;\n"},
      {"__signed__ long x;\n", "signed long x;\n"},
      {"int x __attribute((unused));\n", "int x __attribute__((unused));\n"},
      {"int x __attribute ((aligned (8), unused));\n", "int x;\n"},
      {"int f(void) __asm__(\"g\");\n", "int f(void);\n"},
      {"int f(void) __asm(\"g\");\n", "int f(void);\n"},
      {"int f(void) asm(\"g\");\n", "int f(void);\n"},
      {"void h(void) { __asm(\"nop\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { asm(\"nop\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { asm volatile(\"\" ::: \"memory\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { __asm__ __volatile__ (\"\" : : : \"memory\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { __asm__ __volatile (\"nop\" : : : \"memory\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { __asm __volatile__ (\"nop\"); }\n", "void h(void) { ; }\n"},
      {"void h(void) { asm __inline__ (\"nop\"); }\n", "void h(void) { ; }\n"},
  };
  for (const auto& [spelling, usual] : spellings) {
    std::string expected = tree(usual);
    ASSERT_NE(expected.find("C_declar"), std::string::npos) << usual << expected;
    EXPECT_EQ(tree(spelling), expected) << spelling;
  }
  accept("int g;\nint * restrict p = &g;\n__volatile__ int v;\n__volatile int w;\n__const__ int k = 1;\n"
         "__signed__ char c;\n__signed short s;\nint x __attribute((unused));\n"
         "int f(int *__restrict__ a) __asm__(\"f2\");\n"
         "int f(int *__restrict__ a) { return *a; }\n"
         "int main(void) {\n"
         "  __asm(\"nop\");\n  asm volatile(\"\" ::: \"memory\");\n"
         "  __asm__ __volatile (\"nop\" : : : \"memory\");\n"
         "  v = k + c + s + w;\n  return f(p) + v;\n}\n");
}

// gcc's default language has 'restrict' as a keyword, so it is no longer a
// name; the GNU spellings never were.
TEST_F(ValidC, RestrictIsAKeyword) {
  refuse("int restrict = 1;\n", "syntax error");
  refuse("int f(int restrict) { return 0; }\n", "parameter name omitted.");
}

}  // namespace
}  // namespace validc
