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


// A statement expression whose value is not used is the block of its
// statements at its place; the other elements of its comma expression
// become expression statements of their own, `(void) sizeof ...` is left
// out, and a run of statements that is a body becomes one block. glibc's
// assert is the first case, as `gcc -E` writes it out.
TEST_F(NewerC, UnusedStatementExpressionIsItsBlock) {
  const char* head = "void __assert_fail(const char *a, const char *f, unsigned int l, const char *fn);\nint g;\n";
  const std::pair<const char*, const char*> twins[] = {
      {"int f(int x) {\n  for (; x < 4; x++) { //synthesis unroll 4\n"
       "  ((void) sizeof ((x > 0) ? 1 : 0), __extension__ ({ if (x > 0) ; else\n"
       "    __assert_fail (\"x > 0\", \"a.c\", 3, __extension__ __PRETTY_FUNCTION__); }));\n  g += x; }\n"
       "  return x; }\n",
       "int f(int x) {\n  for (; x < 4; x++) { //synthesis unroll 4\n"
       "  { if (x > 0) ; else\n"
       "    __assert_fail (\"x > 0\", \"a.c\", 3, \"f\"); }\n  g += x; }\n"
       "  return x; }\n"},
      {"int f(int x) { if (x) ({ g = 1; }); else (void) ({ g = 2; }); return g; }\n",
       "int f(int x) { if (x) { g = 1; } else { g = 2; } return g; }\n"},
      {"int f(void) { g = 3, ({ int t = g; g = t + 1; }), g++; return g; }\n",
       "int f(void) { g = 3; { int t = g; g = t + 1; } g++; return g; }\n"},
      {"int f(int x) { while (x--) g++, (void) (g--, ({ g *= 2; })); return g; }\n",
       "int f(int x) { while (x--) { g++; g--; { g *= 2; } } return g; }\n"},
      {"int f(void) { ({ ({ g = 1; }); g++; }); ({ }); return g; }\n",
       "int f(void) { { { g = 1; } g++; } { } return g; }\n"},
      {"const char *f(void) { const char *s = __func__; return __FUNCTION__; }\n",
       "const char *f(void) { const char *s = \"f\"; return \"f\"; }\n"},
  };
  for (const auto& [lowered, twin] : twins) {
    EXPECT_EQ(tree(std::string(head) + lowered), tree(std::string(head) + twin)) << lowered;
    EXPECT_EQ(shape(std::string(head) + lowered), shape(std::string(head) + twin)) << lowered;
  }
  // Through the library's header, also when NDEBUG empties assert.
  const char* asserting = "#include <assert.h>\nint f(int x) {\n  if (x) assert(x > 1);\n  assert(x < 9);\n  return x; }\n";
  accept(asserting, true);
  accept(asserting, true, {"-D", "NDEBUG"});
}

// Where its value would be used the construct is refused, at its line.
TEST_F(NewerC, StatementExpressionValueIsRefused) {
  const char* cases[] = {
      "int f(void) {\n  int x;\n  x = ({ int t = 3; t; });\n  return x; }\n",
      "int g;\nint f(void) {\n  if (({ g; })) g++; return g; }\n",
      "int f(void) {\n  int x = 1;\n  return ({ x; }) + 1; }\n",
      "int f(void) {\n  int x = 0;\n  ({ x = ({ 2; }); });\n  return x; }\n",
      "int f(void) {\n\n  for (({ 0; }); ; ) return 1; }\n",
      "int a = 1;\n\nint h = ({ a; });\n",
  };
  for (const char* source : cases) {
    refuse(source, "a.c:line 3:a statement expression whose value is used has not been supported.");
  }
}

// An anonymous structure or union member (C11) is the member `__anon<n>`
// (n counting the anonymous members of its structure), and a name inside
// it is reached through it: the tree and the graph of the twin written
// with those names. Positional initialisers fill it as the named member.
TEST_F(NewerC, AnonymousMemberIsNamedMember) {
  const std::pair<const char*, const char*> twins[] = {
      {"typedef union { float f; struct { unsigned m : 23, e : 8, s : 1; }; } fbits;\n"
       "fbits one = { 1.0f };\n"
       "unsigned f(fbits n, fbits *p) { p->e = 3; n.f = 2.0f; return n.e + p->s + one.m; }\n",
       "typedef union { float f; struct { unsigned m : 23, e : 8, s : 1; } __anon1; } fbits;\n"
       "fbits one = { 1.0f };\n"
       "unsigned f(fbits n, fbits *p) { p->__anon1.e = 3; n.f = 2.0f; return n.__anon1.e + p->__anon1.s + one.__anon1.m; }\n"},
      {"struct S { int a; union { int b; float c; }; struct { struct { int x; }; int y; }; };\n"
       "struct S s = { 1, { 2 }, { { 3 }, 4 } }, t = { 5, 6, 7, 8 };\n"
       "int f(void) { struct S *p = &s; s.b = 1; p->x = t.c; return s.x + p->y + t.y; }\n",
       "struct S { int a; union { int b; float c; } __anon1; struct { struct { int x; } __anon1; int y; } __anon2; };\n"
       "struct S s = { 1, { 2 }, { { 3 }, 4 } }, t = { 5, 6, 7, 8 };\n"
       "int f(void) { struct S *p = &s; s.__anon1.b = 1; p->__anon2.__anon1.x = t.__anon1.c;"
       " return s.__anon2.__anon1.x + p->__anon2.y + t.__anon2.y; }\n"},
  };
  for (const auto& [anonymous, twin] : twins) {
    EXPECT_EQ(tree(anonymous), tree(twin)) << anonymous;
    EXPECT_EQ(shape(anonymous), shape(twin)) << anonymous;
  }
  // A tagged structure defined among the members declares no member.
  accept("struct O { struct I { int x; }; int y; } o = { 5 };\nint f(void) { struct I i; i.x = 1; return o.y + i.x; }\n");
}

// A name of an anonymous member clashes with the enclosing structure's
// own: the duplicate-member message, once for each name.
TEST_F(NewerC, AnonymousMemberNamesClash) {
  const std::pair<const char*, int> cases[] = {
      {"struct D { int b;\n  union { int b; float c; }; } d;\n", 1},
      {"struct E { union { int q;\n  struct { char q; }; }; int z; } e;\n", 1},
      {"struct F { union { int q; float q; }; int q; } f;\n", 2},
  };
  for (const auto& [source, count] : cases) {
    melvat_test::Outcome t = torvinOn(source);
    EXPECT_NE(t.status, 0) << source;
    std::size_t found = 0;
    for (std::size_t at = t.output.find("duplicate member 'q'"); at != std::string::npos;
         at = t.output.find("duplicate member 'q'", at + 1))
      ++found;
    for (std::size_t at = t.output.find("duplicate member 'b'"); at != std::string::npos;
         at = t.output.find("duplicate member 'b'", at + 1))
      ++found;
    EXPECT_EQ(found, static_cast<std::size_t>(count)) << source << t.output;
  }
}

// A variable argument list has no place in the graph: `va_arg` is refused
// with a message of its own, not a syntax error.
TEST_F(NewerC, VariableArgumentIsRefused) {
  refuse("int f(int n, ...) { __builtin_va_list ap;\n  return __builtin_va_arg(ap, int) + n; }\n",
         "a.c:line 2:va_arg (a variable argument list) has not been supported.");
}

}  // namespace
}  // namespace validc
