// C11 words: each is lowered into the tree (and graph) of its C89 twin, or,
// where the graph has no twin, refused with a message of its own.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class C11Words : public ValidC {};

// `_Atomic` as a qualifier and `_Atomic(T)` as a type, `_Thread_local` and
// `__thread`, qualifiers and `static` in a parameter's brackets: the
// declaration without them (the graph has neither atomicity nor threads).
TEST_F(C11Words, WordsTheGraphDoesNotKeepLeaveTheTwin) {
  const std::pair<const char*, const char*> twins[] = {
      {"_Atomic int x;\nint * _Atomic p;\nconst _Atomic volatile int cv;\n",
       "int x;\nint * p;\nconst volatile int cv;\n"},
      {"struct s { int v; };\n_Atomic(int) y;\n_Atomic(struct s *) q, r;\n_Atomic(unsigned long) ul;\n"
       "int f(_Atomic(int *) a) { return sizeof(_Atomic(char *)) + *a; }\n",
       "struct s { int v; };\nint y;\nstruct s *q, *r;\nunsigned long ul;\n"
       "int f(int *a) { return sizeof(char *) + *a; }\n"},
      {"_Thread_local int t;\nstatic __thread int s2 = 3;\nint f(void) { static _Thread_local int c; return c + s2 + t; }\n",
       "int t;\nstatic int s2 = 3;\nint f(void) { static int c; return c + s2 + t; }\n"},
      {"int f(char b[restrict], int a[static 4], int m[const 2][3], int n, int v[restrict n]) "
       "{ return b[0] + a[3] + m[1][2] + v[0] + n; }\n",
       "int f(char b[], int a[4], int m[2][3], int n, int v[]) { return b[0] + a[3] + m[1][2] + v[0] + n; }\n"},
  };
  for (const auto& [written, twin] : twins) {
    EXPECT_EQ(tree(written), tree(twin)) << written;
    EXPECT_EQ(shape(written), shape(twin)) << written;
  }
}

// A function pointer or an array inside `_Atomic(...)` cannot be written in
// the declaration's place: refused, never read as the bare type.
TEST_F(C11Words, AtomicOfFunctionPointerOrArrayIsRefused) {
  for (const char* source : {"_Atomic(int (*)(int)) fp;\n", "typedef int (*op)(int);\nint f(_Atomic(int[3]) *a);\n"})
    refuse(source, "_Atomic of a function pointer or an array type has not been supported.");
}

// `_Alignof(type)` is the decimal constant of the alignment gcc -m32 gives
// (not the size): double and long long align at 4, a structure at its
// widest member, an array at its element.
TEST_F(C11Words, AlignofIsTheAlignmentConstant) {
  const std::pair<const char*, const char*> cases[] = {
      {"char", "1"},      {"short", "2"},          {"int", "4"},           {"long", "4"},
      {"int *", "4"},     {"float", "4"},          {"double", "4"},        {"long long", "4"},
      {"long double", "4"}, {"struct s", "4"},     {"struct h", "2"},      {"short[3]", "2"},
      {"pair", "2"},      {"union u", "4"},        {"char *[2]", "4"},     {"unsigned char", "1"},
  };
  const std::string types =
      "struct s { char c; double d; };\nstruct h { char c; short s; };\nunion u { char c[5]; int i; };\n"
      "typedef short pair[2];\n";
  for (const auto& [type, alignment] : cases) {
    EXPECT_EQ(tree(types + "int f(void) { return _Alignof(" + type + "); }\n"),
              tree(types + "int f(void) { return " + alignment + "; }\n"))
        << type;
  }
  EXPECT_EQ(shape("int a[_Alignof(double)];\nint f(void) { return a[3] + __alignof__(short); }\n"),
            shape("int a[4];\nint f(void) { return a[3] + 2; }\n"));
}

// `_Static_assert` leaves no node at file level, in a block and among a
// structure's members; a false one names its text (message 122), one that
// is no constant says so (123). sizeof of a type has its i386 value there.
TEST_F(C11Words, StaticAssertionsAreCheckedAndLeaveNoNode) {
  EXPECT_EQ(tree("_Static_assert(sizeof(int) == 4, \"int\");\n"
                 "struct p { char c; _Static_assert(sizeof(struct { char c; double d; }) == 12, \"layout\"); int v; };\n"
                 "enum { N = 3 };\nint f(void) { _Static_assert(N * 2 == 6, \"n\"); return N; }\n"
                 "_Static_assert(sizeof(double _Complex) == 16 && sizeof(char *[3]) == 12);\n"),
            tree("struct p { char c; int v; };\nenum { N = 3 };\nint f(void) { return N; }\n"));
  refuse("_Static_assert(sizeof(long) == 8, \"needs a 64-bit long\");\n",
         "a.c:line 1:static assertion failed: \"needs a 64-bit long\".");
  refuse("int f(int v) {\n  _Static_assert(v > 0, \"positive\");\n  return v; }\n",
         "a.c:line 2:static assertion expression is not an integer constant.");
  accept("#include <assert.h>\nstatic_assert(sizeof(short) == 2, \"short\");\nint main(void) { return 0; }\n", true);
}

// `_Complex` names a type torvin keeps ("_Complex double", a typedef-like
// name no declaration defines); the headers declaring complex functions go
// through, and melvat refuses every complex object or imaginary constant a
// design makes (message 206).
TEST_F(C11Words, ComplexTypesAreRefusedByMelvat) {
  accept("#include <complex.h>\n#include <tgmath.h>\nint main(void) { return 0; }\n", true);
  accept("typedef float _Complex cf;\ncf cfun(cf);\ndouble _Complex cexp(double _Complex);\n"
         "int main(void) { return 0; }\n");
  const char* designs[] = {
      "double _Complex z;\nint main(void) { return 0; }\n",
      "typedef double _Complex cplx;\nint main(void) { cplx w; return 0; }\n",
      "__complex__ float g(float x) { return 0; }\nint main(void) { return 0; }\n",
      "double _Complex h(void);\nint main(void) { h(); return 0; }\n",
      "int main(void) { double d = 2.0i; return 0; }\n",
  };
  for (const char* design : designs)
    refusedByMelvat(design, "A complex or imaginary object has not been supported.");
  melvat_test::Outcome t = torvinOn("#include <complex.h>\nint main(void) { double _Complex w = 1.0 + 2.0 * I; return 0; }\n",
                                    true);
  ASSERT_EQ(t.status, 0) << t.output;
  EXPECT_EQ(melvat({"-notitle"}).status, 255);
}

// Hexadecimal floating constants are one constant each and keep their
// spelling in the tree and the graph, as decimal ones do.
TEST_F(C11Words, HexadecimalFloatingConstantsKeepTheirSpelling) {
  std::string dump = acceptedDump(
      "float a = 0x1.0p-100f;\ndouble b = 0x1p3, c = 0X1.8P+1L, d = 0x.8p1, e = 0x1ep-2;\n"
      "double f(void) { return a + b + c + d + e + 0xAp0; }\n",
      false);
  for (const char* spelling : {"0x1.0p-100f", "0x1p3", "0X1.8P+1L", "0x.8p1", "0x1ep-2", "0xAp0"})
    EXPECT_NE(dump.find(spelling), std::string::npos) << spelling << "\n" << dump;
  refuse("double x = 0x1.8;\n", "syntax error");
}

}  // namespace
}  // namespace validc
