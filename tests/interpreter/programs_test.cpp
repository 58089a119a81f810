// Small self-checking programs, each run by gcc's 32-bit build and through
// the graph: the same output and the same exit status.
#include "tests/interpreter/oracle_fixture.h"

namespace oracle {
namespace {

// One row of the table below. Both members point at string literals, which last for the whole run,
// so the copies that gtest makes of a row stay valid.
struct Program {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  // The whole text of prog.c. Escapes are doubled because the text passes through two compilers: a
  // row's \\n is \n in the program. In LabelledBodiesAndStrings the program thus sees "a\x4" and
  // "1" as two literals, and s holds 'a', 4 and '1', printed as 97 4 49. Each piece ends in a
  // newline so that directives stand on lines of their own.
  const char* source;
};

// A program belongs here only if its output is fully determined, since gcc's build is the sole
// reference and no expected text is stored. Values that go wrong easily are printed: in
// DesignatedInitialisers, t is { [9] = 1, [B] = 7, 3 } with B = 5, so the 3 lands in element 6 and
// the array has ten elements. In GotoIntoNestedStatements the jump enters the loop with i = 0; n
// becomes 1, 102, 203 and 304, the second loop adds 1000, 7 and 7, and the line printed is "3 1318
// 3".
const Program kPrograms[] = {
    {"IntegerTypesAndConversions",
     "#include <stdio.h>\n"
     "int main(void) {\n"
     "  unsigned char uc = 250; signed char sc = -3; short s = -32768; unsigned short us = 65535;\n"
     "  unsigned u = 0; long long ll = 1LL << 40; unsigned long long ull = 0; long l = -7;\n"
     "  uc += 10; s -= 1; us++; u--; ull--;\n"
     "  printf(\"%d %d %d %u %u %lld %llu %ld\\n\", uc, sc, s, us, u, ll, ull, l);\n"
     "  printf(\"%d %d %d %d\\n\", -7 / 2, -7 % 2, 7 / -2, 7 % -2);\n"
     "  printf(\"%u %d %d\\n\", (unsigned)-1 >> 28, -16 >> 2, (signed char)200);\n"
     "  printf(\"%d %d\\n\", -1 < 0u, (int)(sizeof(long) == 4));\n"
     "  return (int)(ll >> 38);\n"
     "}\n"},
    {"ArraysAndPointers",
     "#include <stdio.h>\n"
     "int g[5] = {1, 2, 3};\n"
     "int m[2][3] = {{1, 2, 3}, {4, 5, 6}};\n"
     "int sum(int *p, int n) { int s = 0; while (n-- > 0) s += *p++; return s; }\n"
     "void twice(int a[], int n) { int i; for (i = 0; i < n; i++) a[i] *= 2; }\n"
     "int main(void) {\n"
     "  int i, j, t = 0, *q = &g[1];\n"
     "  for (i = 0; i < 2; i++) for (j = 0; j < 3; j++) t += m[i][j] * (i + 1);\n"
     "  *q = 7; q[1] += 5; twice(g, 5);\n"
     "  printf(\"%d %d %d %d %d\\n\", t, sum(g, 5), g[1], g[2], (int)(q - g));\n"
     "  return sum(m[1], 3);\n"
     "}\n"},
    {"ControlFlow",
     "#include <stdio.h>\n"
     "int classify(int x) {\n"
     "  switch (x) { case 0: return 10; case 1: case 2: x += 100; case 3: x += 1000; break; default: x = -x; }\n"
     "  return x;\n"
     "}\n"
     "int fact(int n) { return n <= 1 ? 1 : n * fact(n - 1); }\n"
     "int main(void) {\n"
     "  int i, s = 0, k = 0;\n"
     "  for (i = 0; i < 10; i++) { if (i == 2) continue; if (i == 7) break; s += i; }\n"
     "  do { k++; } while (k < 5);\n"
     "  while (1) { if (++k > 8) break; }\n"
     "  i = 0;\n"
     "again:\n"
     "  if (++i < 4) goto again;\n"
     "  printf(\"%d %d %d %d %d %d %d\\n\", s, k, i, classify(0), classify(1), classify(3), classify(9));\n"
     "  printf(\"%d\\n\", fact(10));\n"
     "  return s & 7;\n"
     "}\n"},
    {"StaticsAndGlobals",
     "#include <stdio.h>\n"
     "int counter;\n"
     "int next(void) { static int n = 5; return n++ + counter; }\n"
     "int main(void) { int a = next(), b; counter = 10; b = next(); printf(\"%d %d %d\\n\", a, b, next()); return 0; }\n"},
    {"PrintfFormats",
     "#include <stdio.h>\n"
     "int main(void) {\n"
     "  char s[] = \"abc\";\n"
     "  printf(\"[%5d][%-5d][%05d][%+d][%x][%X][%o][%#x][%c][%s][%8s][%.2s][%%]\\n\", 42, 42, 42, 42, 255, 255, 8, 255, 'A', s, s, s);\n"
     "  printf(\"%lu %llu %ld %lld %hd %hhu\\n\", 4294967295ul, 18446744073709551615ull, -5l, -5ll, (short)70000, 300);\n"
     "  printf(\"%f %.3f %e %g\\n\", 1.5, 2.0 / 3, 12345.678, 0.0001);\n"
     "  puts(\"done\"); putchar('x'); putchar('\\n');\n"
     "  return 3;\n"
     "}\n"},
    {"CommaOperatorInOperands",
     "#include <stdio.h>\n"
     "int a, b, x, calls;\n"
     "int f(void) { return ++calls; }\n"
     "int g(int v) { return v * 10; }\n"
     "int main(void) {\n"
     "  x = (a++, b++, a + b); printf(\"%d %d %d\\n\", a, b, x);\n"
     "  x = (f(), a); printf(\"%d %d\\n\", calls, x);\n"
     "  x = g((a++, b)); printf(\"%d %d\\n\", a, x);\n"
     "  x = a ? (b++, 7) : 3; printf(\"%d %d\\n\", b, x);\n"
     "  x = 0 && (b++, 1); x = 1 || (b++, 1); printf(\"%d %d\\n\", b, x);\n"
     "  (a = 5), b = 6; printf(\"%d %d\\n\", a, b);\n"
     "  while ((a--, a > 2)) b++;\n"
     "  return b;\n"
     "}\n"},
    {"DeclaratorsAndCalls",
     "#include <stdio.h>\n"
     "static int (twice)(int v) { return v * 2; }\n"
     "int sub(a, b) int b; int a; { return a - b; }\n"
     "int v[3] = {4, 5, 6};\n"
     "int *pick(int i) { return &v[i]; }\n"
     "int x; int x = 5;\n"
     "int main(void) {\n"
     "  int (*fp)(int) = twice;\n"
     "  int m[2][2] = {1, 2, 3, 4};\n"
     "  printf(\"%d %d %d %d %d %d\\n\", sub(10, 3), (*fp)(3), fp(4), *pick(2), x, m[1][0]);\n"
     "  return twice(x);\n"
     "}\n"},
    {"LabelledBodiesAndStrings",
     "#include <stdio.h>\n"
     "int main(void) {\n"
     "  int y = 0, i;\n"
     "  char s[] = \"a\\x4\" \"1\";\n"
     "  char t[] = \"\\1\" \"23\";\n"
     "  if (y == 0) lab: y++;\n"
     "  for (i = 0; i < 3; i++) again: y += 10;\n"
     "  switch (y) case 31: y += 400;\n"
     "  printf(\"%d %d %d %d %d %d %d\\n\", y, s[0], s[1], s[2], t[0], t[1], t[2]);\n"
     "  return 0;\n"
     "}\n"},
    {"StructuresAndBitFields",
     "#include <stdio.h>\n"
     "struct P { int x; short y[2]; };\n"
     "struct Q { struct P p; unsigned char c; };\n"
     "struct B { unsigned f0 : 3; signed f1 : 4; unsigned f2 : 31; };\n"
     "union U { int i; short s; unsigned char b; };\n"
     "struct Q q = {{1, {2, 3}}, 4};\n"
     "struct P arr[2];\n"
     "struct B bits = {9, 7, 1};\n"
     "struct P make(int v) { struct P r; r.x = v; r.y[0] = (short)(v * 2); r.y[1] = 0; return r; }\n"
     "int sumP(struct P p) { return p.x + p.y[0] + p.y[1]; }\n"
     "int main(void) {\n"
     "  struct P *pp = &arr[1];\n"
     "  struct Q lq;\n"
     "  union U u;\n"
     "  lq = q; pp->x = 5; arr[0].y[1] = 9;\n"
     "  arr[0].y[1] += q.p.y[0] + lq.p.x;\n"
     "  arr[0] = make(arr[0].y[1]);\n"
     "  bits.f1 += 3; bits.f0--;\n"
     "  u.i = 0x12345;\n"
     "  printf(\"%d %d %d %d %d %d\\n\", arr[1].x, arr[0].x, arr[0].y[0], sumP(arr[0]), lq.c, pp->x);\n"
     "  printf(\"%d %d %d %d %d\\n\", bits.f0, bits.f1, bits.f0 - 8, (int)sizeof(struct B), (int)sizeof(struct Q));\n"
     "  printf(\"%d %d\\n\", u.s, u.b);\n"
     "  return bits.f0 - 10 < 0;\n"
     "}\n"},
    {"GotoIntoNestedStatements",
     "#include <stdio.h>\n"
     "int main(void) {\n"
     "  int i = 0, n = 0, k;\n"
     "  goto inside;\n"
     "  for (i = 0; i < 5; i++) {\n"
     "    n += 100;\n"
     "  inside:\n"
     "    n++;\n"
     "    if (i == 3) goto out;\n"
     "  }\n"
     "out:\n"
     "  for (k = 0; k < 3; k++) {\n"
     "    switch (k) {\n"
     "      case 0: n += 1000; break;\n"
     "      case 1: if (n > 0) { deep: n += 7; } break;\n"
     "      default: if (n < 100000) goto deep;\n"
     "    }\n"
     "  }\n"
     "  printf(\"%d %d %d\\n\", i, n, k);\n"
     "  return 0;\n"
     "}\n"},
    {"HexadecimalFloatingConstants",
     "#include <stdio.h>\n"
     "float tiny = 0x1.0p-100f;\n"
     "double eight = 0x1p3, half = 0x.8p0, tenth = 0x1.999999999999ap-4;\n"
     "int dims[(int)0x1.8p2];\n"
     "int main(void) {\n"
     "  double three = (double)0X1.8P+1L, big = 0x1.fffffffffffffp1023;\n"
     "  printf(\"%.17g %.17g %.17g %.17g\\n\", (double)tiny, eight, half, tenth);\n"
     "  printf(\"%.17g %.17g %d %d\\n\", three, big / 0x1p1000, tenth == 0.1, (int)sizeof(dims));\n"
     "  printf(\"%.9g %d\\n\", (double)(0x1.fffffep127f / 0x1p100f), (int)0x1.ffp4);\n"
     "  return (int)(eight * half) + (int)0x1ep-2;\n"
     "}\n"},
    {"DeclarationsInFor",
     "#include <stdio.h>\n"
     "int main(void) {\n"
     "  int i = 7, s = 0;\n"
     "  for (int i = 0, n = 4; i < n; i++) s += i;\n"
     "  for (int k = 0; k < 3; k++) for (int i = k; i < 3; i++) s += i * k;\n"
     "  for (int a[3] = {1, 2, 3}, j = 0; j < 3; j++) s += a[j];\n"
     "  printf(\"%d %d\\n\", i, s);\n"
     "  return i;\n"
     "}\n"},
    {"DesignatedInitialisers",
     "#include <stdio.h>\n"
     "enum { A = 2, B = 5 };\n"
     "struct P { int x, y; };\n"
     "struct Q { struct P p; int h; int a[3]; char s[4]; };\n"
     "union U { int i; float f; };\n"
     "struct W { union U u; struct Q qs[2]; };\n"
     "int t[] = { [9] = 1, [B] = 7, 3 };\n"
     "struct Q q = { .h = 2, .p = { .y = 1 }, .a[2] = 1, .s = \"ab\" };\n"
     "struct Q q2 = { .a = { [1] = 4 }, 9, 8, 7, .p.x = 6 };\n"
     "int m[2][3] = { [1][2] = 3, [0] = {1}, [1][0] = 5, 6 };\n"
     "int over[4] = { 1, 2, 3, 4, [1] = 9 };\n"
     "struct W w = { .qs[1].a[A] = 11, .u = { 3 }, .qs[0] = { .h = 4 } };\n"
     "int main(void) {\n"
     "  int i, s = 0;\n"
     "  int loc[5] = { [3] = 3, [1] = 1 };\n"
     "  struct P ps[] = { [2].y = 8, { .x = 1 } };\n"
     "  for (i = 0; i < 10; i++) printf(\"%d \", t[i]);\n"
     "  printf(\"| %d %d %d %d %d %d %s\\n\", q.p.x, q.p.y, q.h, q.a[0], q.a[2], q.s[1], q.s);\n"
     "  printf(\"%d %d %d %d %d %d\\n\", q2.a[0], q2.a[1], q2.a[2], q2.s[0], q2.p.x, q2.h);\n"
     "  for (i = 0; i < 6; i++) printf(\"%d \", m[i / 3][i % 3]);\n"
     "  for (i = 0; i < 4; i++) printf(\"%d \", over[i]);\n"
     "  printf(\"\\n%d %d %d %d\\n\", w.u.i, w.qs[1].a[2], w.qs[0].h, w.qs[1].h);\n"
     "  for (i = 0; i < 5; i++) s = s * 10 + loc[i];\n"
     "  printf(\"%d %d %d %d %d\\n\", s, (int)(sizeof ps / sizeof ps[0]), ps[2].y, ps[3].x, ps[0].y);\n"
     "  return 0;\n"
     "}\n"},
    {"AssertsThatHold",
     "#include <assert.h>\n"
     "#include <stdio.h>\n"
     "int g;\n"
     "int twice(int v) { assert(v >= 0 && v < 100); return v * 2; }\n"
     "int main(void) {\n"
     "  int i, s = 0;\n"
     "  for (i = 0; i < 5; i++) assert(i < 5);\n"
     "  if (s == 0) assert(i == 5); else s = 99;\n"
     "  g = 1, ({ int t = g; g = t + 10; }), g++;\n"
     "  (void) ({ s += twice(g); });\n"
     "  printf(\"%d %d %s %s\\n\", g, s, __func__, __FUNCTION__);\n"
     "  return s;\n"
     "}\n"},
    {"AnonymousMembers",
     "#include <stdio.h>\n"
     "typedef union { unsigned u; struct { unsigned char low; }; } cell;\n"
     "typedef union { float f; struct { unsigned m : 23, e : 8, s : 1; }; } fbits;\n"
     "struct S { int a; union { int b; float c; }; struct { struct { int x; }; int y; }; };\n"
     "struct S s = { 1, { 2 }, { { 3 }, 4 } }, t = { 5, 6, 7, 8 };\n"
     "struct O { struct I { int x; }; int y; } o = { 9 };\n"
     "int main(void) {\n"
     "  struct S *p = &t;\n"
     "  cell w;\n"
     "  fbits n = { 1.0f }, *q = &n;\n"
     "  struct I i;\n"
     "  w.u = 0x1234u; i.x = 10;\n"
     "  q->e = 130; n.m = 1; n.s = 1;\n"
     "  s.b += 40; p->x *= 3; p->c = 2.5f;\n"
     "  printf(\"%d %d %d %d %d %d %d %d\\n\", s.a, s.b, s.x, s.y, t.a, t.x, t.y, (int)(p->c * 2));\n"
     "  printf(\"%u %u %u %u %d %d\\n\", w.low, n.m, q->e, n.s, o.y, i.x);\n"
     "  return t.y;\n"
     "}\n"},
    {"PointerExpressions",
     "#include <stdio.h>\n"
     "struct node { int key; struct node *next; };\n"
     "struct t { int r; int s; };\n"
     "unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};\n"
     "short shorts[6] = {10, 20, 30, 40, 50, 60};\n"
     "int ints[6] = {1, 2, 3, 4, 5, 6};\n"
     "double m[4][4];\n"
     "double rows[3][8];\n"
     "struct t ts[3] = {{1, 2}, {3, 4}, {5, 6}};\n"
     "struct node n2 = {7, 0};\n"
     "struct node n1 = {3, &n2};\n"
     "void clear(void *p) { ((unsigned char *)p)[0] = 0; }\n"
     "int second(void *buf, int i) { return ((short *)buf)[i + 1]; }\n"
     "int first(const void *p) { return *(const int *)p; }\n"
     "void put(void *p, int v) { *(volatile int *)p = v; }\n"
     "int *third(void *p) { return &((int *)p)[2]; }\n"
     "void h(double (*B)[4][4]) { (*B)[1][2] = 9.5; }\n"
     "double g(double (*A)[8], int i, int j) { return A[i][j]; }\n"
     "int q4(int *q) { return (q + 4)[1]; }\n"
     "void shift(int *p, int i) { *(p + i + 1) = *(p + i); }\n"
     "int diff(int *p, int i) { return p[i] - *(p + i); }\n"
     "int member(struct t *t) { return (t + 1)->r + (t + 2)->s + (1 + t)->s; }\n"
     "struct node *follow(struct node **pp) { return (*pp)->next; }\n"
     "int key(void *p) { return ((struct node *)p)->key; }\n"
     "int main(void) {\n"
     "  struct node *np = &n1;\n"
     "  int i;\n"
     "  clear(bytes + 2);\n"
     "  rows[1][3] = 2.5;\n"
     "  h(&m);\n"
     "  put(ints + 5, 66);\n"
     "  shift(ints, 1);\n"
     "  printf(\"%d %d %d %d\\n\", bytes[2], second(shorts, 2), first(ints + 3), *third(ints));\n"
     "  printf(\"%g %g %d %d\\n\", m[1][2], g(rows, 1, 3), q4(ints), diff(ints, 2));\n"
     "  printf(\"%d %d %d\\n\", member(ts), follow(&np) == &n2, key(&n2));\n"
     "  printf(\"%c %d\\n\", \"0123456789abcdef\"[11], (*(&ints[0] + 1)));\n"
     "  ((struct t *)ts)->s = 12;\n"
     "  (ts + 2)->r += 4;\n"
     "  ((short *)shorts)[1] += 5;\n"
     "  *(short *)shorts = -1;\n"
     "  for (i = 0; i < 3; i++) printf(\"%d %d \", ts[i].r, ts[i].s);\n"
     "  printf(\"%d %d %d\\n\", shorts[0], shorts[1], ints[5]);\n"
     "  return 0;\n"
     "}\n"},
    {"SubscriptsOfValues",
     "#include <stdio.h>\n"
     "int t[4] = {5, 6, 7, 8};\n"
     "struct S { int arr[3]; } s = {{1, 2, 3}};\n"
     "int *get(void) { return t; }\n"
     "int main(void) {\n"
     "  int (*pa)[3] = &s.arr;\n"
     "  printf(\"%d %c %d %d %d\\n\", get()[2], \"abc\"[1], (s.arr)[2], (t)[1], (*pa)[1]);\n"
     "  return 0;\n"
     "}\n"},
    {"UnionLowBitsThroughAStructure",
     "#include <stdio.h>\n"
     "union U { unsigned u; struct { unsigned short lo, hi; } h; unsigned char c; };\n"
     "int main(void) {\n"
     "  union U x;\n"
     "  x.u = 0x12345678u;\n"
     "  printf(\"%x %x\\n\", x.h.lo, x.c);\n"
     "  x.h.lo = 0xABCD;\n"
     "  printf(\"%x\\n\", x.c);\n"
     "  return 0;\n"
     "}\n"},
    {"TablesOfFunctionsDesignated",
     "#include <stdio.h>\n"
     "typedef struct { const char *name; int (*fn)(int); int flags[2]; } op_t;\n"
     "static int twice(int v) { return 2 * v; }\n"
     "static int neg(int v) { return -v; }\n"
     "static const op_t ops[] = {\n"
     "  [1] = { .name = \"neg\", .fn = neg, .flags[1] = 3 },\n"
     "  [0] = { .fn = twice, .name = \"twice\" },\n"
     "};\n"
     "typedef union { int i; struct { short lo, hi; }; } half_t;\n"
     "int main(void) {\n"
     "  unsigned i;\n"
     "  half_t h = { .i = 0 };\n"
     "  char msg[8] = { [0] = 'o', [1] = 'k' };\n"
     "  for (i = 0; i < sizeof ops / sizeof ops[0]; i++)\n"
     "    printf(\"%s %d %d %d\\n\", ops[i].name, ops[i].fn(5), ops[i].flags[0], ops[i].flags[1]);\n"
     "  printf(\"%s %d\\n\", msg, h.i);\n"
     "  return 0;\n"
     "}\n"},
    {"StringFunctions",
     "#include <stdio.h>\n"
     "#include <string.h>\n"
     "static int sign(int v) { return (v > 0) - (v < 0); }\n"
     "int main(void) {\n"
     "  char a[16], b[8] = \"xyzxyzx\", *p;\n"
     "  strcpy(a, \"abc\");\n"
     "  strcat(a, \"def\");\n"
     "  strncpy(b, \"hi\", 5);\n"
     "  p = strchr(a, 'd');\n"
     "  printf(\"%s %d %d %d %d %s %d\\n\", a, (int)strlen(a), b[1], b[3], b[6], p, strchr(a, 'q') == 0);\n"
     "  printf(\"%d %d %d %d %d\\n\", sign(strcmp(a, \"abcdef\")), sign(strcmp(a, \"abd\")), sign(strcmp(\"ab\", a)),\n"
     "         sign(strncmp(a, \"abX\", 2)), sign(strncmp(a, \"abX\", 3)));\n"
     "  return (int)(strchr(a, '\\0') - a);\n"
     "}\n"},
};

// Each row runs in a fixture object of its own, with the scratch folder and the two ways of
// running that Oracle provides.
class Programs : public Oracle, public ::testing::WithParamInterface<Program> {};

// No extra flags are given to either side. The exit status is compared along with the output, so
// many programs return a computed value: in ControlFlow s is 0 + 1 + 3 + 4 + 5 + 6 = 19, because 2
// is skipped and 7 ends the loop, and the status is 19 & 7 = 3. Such values must fit in 0 to 255,
// as only the low eight bits of a status reach the parent process.
TEST_P(Programs, RunLikeGccs32BitBuild) { sameAsGcc(GetParam().source); }

// Takes its rows from the table, so a new program needs no other registration. The names come out
// as Table/Programs.RunLikeGccs32BitBuild/ControlFlow, which lets a test filter pick a single
// program.
INSTANTIATE_TEST_SUITE_P(Table, Programs, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// What the interpreter can see as undefined, and what it cannot run, stops
// the run with the source line and status 2.
TEST_F(Oracle, UndefinedBehaviourStopsTheRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"int a[3];\nint main(void) { int i = 3;\n  return a[i];\n}\n", "prog.c:3: index 3 outside its array"},
      {"int z;\nint main(void) {\n  return 7 / z;\n}\n", "prog.c:3: a division by zero"},
      {"int *p;\nint main(void) { int *q;\n  return *q;\n}\n", "prog.c:3: a read of the uninitialised pointer 'q'"},
      {"int ext(int);\nint main(void) {\n  return ext(1);\n}\n",
       "prog.c:3: external function 'ext' is not known to the interpreter"},
      {"int main(void) { int big = 2147483647;\n  return big + 1;\n}\n", "prog.c:2: a signed overflow"},
      // Cells hold whole values: bytes of an int have no cells of their own.
      {"int x = 0x01020304;\nint main(void) {\n  return ((unsigned char *)&x)[1];\n}\n",
       "prog.c:3: 'x' read through a pointer to values of another size is not run by the interpreter"},
      {"typedef union { float f; struct { unsigned m : 23, e : 8, s : 1; }; } fbits;\n"
       "int main(void) { fbits n; n.f = 1.0f;\n  return n.e;\n}\n",
       "prog.c:3: a union read through a member whose bits lie in other cells"},
      // The halves of an int written as a structure: the int spans both cells.
      {"union U { unsigned u; struct { unsigned short lo, hi; } h; };\n"
       "int main(void) { union U x; x.h.lo = 5; x.h.hi = 7;\n  return x.u == 0x70005;\n}\n",
       "prog.c:3: a union read through a member whose bits lie in other cells"},
  };
  // The checks in the loop are EXPECTs, so one wrong case does not hide the ones after it; the
  // source is printed to tell which case failed.
  for (const auto& [source, message] : cases) {
    // The file name is fixed: graphRun translates prog.c, and the expected messages begin with
    // that name.
    write("prog.c", source);
    // Only the graph is run. gcc's build is no reference here, because a program with undefined
    // behaviour has no result to agree with. These sources contain no preprocessor directives, and
    // the flag is passed only for such programs.
    Execution run = graphRun("-non_prepro");
    // The status alone does not say why a run stopped, as the cases share the value 2; the message
    // checked next tells them apart.
    EXPECT_EQ(run.status, 2) << source;
    // Looks for the expected text anywhere in standard error, so other text before or after it
    // does not matter.
    EXPECT_NE(run.err.find(message), std::string::npos) << source << "\n" << run.err;
  }
}

// A failed assert ends the program with abort's status (gcc's build loses
// what its standard output still buffered: nothing is printed before).
// Under NDEBUG the assert is gone.
TEST_F(Oracle, FailedAssertAborts) {
  const char* source =
      "#include <assert.h>\n"
      "int check(int v) { assert(v < 10); return v; }\n"
      "int main(void) { check(3);\n  return check(12); }\n";
  // Both sides end in the failed assert. This comparison covers standard output and the status but
  // not standard error, which is why the message gets a check of its own below.
  sameAsGcc(source);
  // With the assert gone, check(12) returns its argument and both programs end with status 12. The
  // macro has to be defined on both sides, and each tool gets it in its own spelling.
  sameAsGcc(source, "-DNDEBUG", "-D NDEBUG");
  write("prog.c", source);
  // Translates again without the macro. The comparison just before left a graph made under NDEBUG,
  // in which the assert no longer exists, so running that one would give 12 instead of an abort.
  Execution run = graphRun();
  // 134 is 128 + 6: a shell reports a program ended by a signal as 128 plus the signal's number,
  // and SIGABRT is 6. The interpreter has to give this value itself to match what the shell
  // reports for gcc's build.
  EXPECT_EQ(run.status, 134);
  // The message names the file, the line, the function that holds the assert and the text of the
  // condition as written in the source.
  EXPECT_NE(run.err.find("prog.c:2: check: Assertion `v < 10' failed."), std::string::npos) << run.err;
}

// One program is translated once and its graph is then run in several ways, so the order matters:
// graphRun has to come first, because the later commands call only cdfgtool in the same scratch
// folder.
TEST_F(Oracle, FunctionAndExitStatus) {
  // printf and exit are declared by hand instead of through headers, which keeps the source free
  // of directives. The two functions end differently, 4 against 300, so the status shows which of
  // them was run.
  write("prog.c", "int printf(const char *, ...);\nvoid exit(int);\n"
                  "int other(void) { printf(\"other\\n\"); exit(300); return 1; }\n"
                  "int main(void) { return 4; }\n");
  // Without -f the run starts at main, whose return value becomes the status.
  Execution run = graphRun("-non_prepro");
  EXPECT_EQ(run.status, 4);
  // Uses the graph that graphRun left in the folder and starts at other, which main never calls.
  Execution named = shell(std::string(CDFGTOOL_PATH) + " run -f other");
  // Text printed before exit must still come out, although the function does not return normally.
  EXPECT_EQ(named.out, "other\n");
  // 300 is 0x12C, and its low eight bits are 0x2C, so the status is 44. A status of 1 would mean
  // that exit came back and the return after it was run.
  EXPECT_EQ(named.status, 300 & 0xFF);
  // An unknown function name ends with the same status as a stopped program, so the message has to
  // name what was looked for.
  Execution missing = shell(std::string(CDFGTOOL_PATH) + " run -f nothing");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no function 'nothing'"), std::string::npos) << missing.err;
  // A file name after run takes the place of the graph in the folder. That graph is still present,
  // so falling back to it would end with 4 and be noticed.
  Execution unreadable = shell(std::string(CDFGTOOL_PATH) + " run absent.cdfg");
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.err.find("cannot read 'absent.cdfg'"), std::string::npos) << unreadable.err;
  // A command that the tool does not know gives 1, which keeps a wrong call apart from a run that
  // failed with 2.
  EXPECT_EQ(shell(std::string(CDFGTOOL_PATH) + " frobnicate").status, 1);
}

}  // namespace
}  // namespace oracle
