// Declarations that C allows and the analyzer used to refuse: type words in
// any order, and 'enum tag' as a type wherever a type can stand.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

// Every order of the words of one type gives exactly the tree of the
// canonical order; words that name no type together still conflict.
TEST_F(ValidC, TypeWordsInAnyOrderGiveTheCanonicalTree) {
  const std::pair<const char*, const char*> spellings[] = {
      {"long unsigned int", "unsigned long int"},  {"long signed int", "signed long int"},
      {"int long", "long int"},                    {"int short", "short int"},
      {"long int unsigned", "unsigned long int"},  {"int unsigned long", "unsigned long int"},
      {"short int unsigned", "unsigned short int"}, {"int long long", "long long int"},
      {"long int long", "long long int"},          {"long unsigned long", "unsigned long long"},
      {"double long", "long double"},              {"int signed short", "signed short int"},
      {"const long static int", "static const long int"},
  };
  for (const auto& [spelling, canonical] : spellings) {
    std::string body = std::string(" x = 1;\nint main(void) { return (int)x; }\n");
    std::string expected = tree(std::string(canonical) + body);
    ASSERT_NE(expected.find("C_declarator"), std::string::npos) << canonical;
    EXPECT_EQ(tree(std::string(spelling) + body), expected) << spelling;
    accept(std::string(spelling) + body);
  }
}

TEST_F(ValidC, ConflictingTypeWordsStillConflict) {
  for (const char* spelling : {"int char", "long short", "short long int", "char int", "long long long",
                               "double int", "short short", "float long"}) {
    refuse(std::string(spelling) + " x;\n", "two or more data types.");
  }
}

TEST_F(ValidC, EnumerationTagsServeAsTypes) {
  const char* programs[] = {
      // variables with initialisers, arrays, pointers, typedefs
      "enum state { IDLE, RUN, STOP };\n"
      "enum state cur = IDLE;\nenum state tab[4];\nenum state *p = &cur;\n"
      "typedef enum state state_t;\nstate_t other = RUN;\n"
      "int main(void) { tab[1] = *p; return tab[1] + other; }\n",
      // parameters and return types, prototypes, definitions, casts, sizeof
      "enum dir { UP, DOWN };\n"
      "enum dir flip(enum dir d);\n"
      "enum state next(int *);\n"
      "enum dir flip(enum dir d) { return d == UP ? DOWN : UP; }\n"
      "int f(const enum dir d) { return (int)sizeof(enum dir) + (enum dir)(d + 1); }\n"
      "int main(void) { return f(flip(UP)); }\n",
      // a member of enumeration type is an ordinary member
      "enum mode { OFF, ON };\nstruct dev { enum mode m; int n; } dv;\n"
      "int main(void) { dv.m = ON; return dv.m + dv.n; }\n",
      // a local of enumeration type; the tag declared inside a function
      "int main(void) { enum e { A = 2, B } v = B; enum e w; w = v; return w; }\n",
      // the list form keeps working, also beside a storage class
      "enum color { RED, GREEN };\nenum color a, b;\nstatic enum color c;\n"
      "int main(void) { a = RED; b = GREEN; c = a; return b; }\n",
  };
  for (const char* program : programs) accept(program);
}

// 'enum tag' stands for the integer type C gives the enumeration: unsigned
// int when no enumerator is negative, int otherwise.
TEST_F(ValidC, EnumerationTypeIsItsIntegerTwin) {
  EXPECT_EQ(tree("enum s { A, B = 3 };\nenum s v = B;\nint *q;\nenum s *f(enum s a);\n"),
            tree("enum s { A, B = 3 };\nunsigned int v = B;\nint *q;\nunsigned int *f(unsigned int a);\n"));
  EXPECT_EQ(tree("enum t { N = -1, P };\nconst enum t v = N;\n"),
            tree("enum t { N = -1, P };\nconst int v = N;\n"));
  EXPECT_EQ(tree("enum u { X = 4, Y = X - 5 };\nextern enum u w[2];\n"),
            tree("enum u { X = 4, Y = X - 5 };\nextern int w[2];\n"));
}

TEST_F(ValidC, EnumerationVariablesListKeepTheirTree) {
  EXPECT_EQ(tree("enum color { RED };\nenum color a, b;\n"),
            "C_declaration\n"
            "  C_declaration_specifiers 1=C_enum_specifier(color)\n"
            "    1: C_enum_specifier 1=\"color\"\n"
            "      C_enumerator_list\n"
            "        C_enumerator 1=\"RED\" 3=0\n"
            "C_declaration\n"
            "  C_declaration_specifiers 1=C_enum_specifier(color)\n"
            "    1: C_enum_specifier 1=\"color\" 2=\"a\"\n"
            "      C_enumerator_list\n"
            "        C_enumerator 1=\"a\" 3=0 4=C_enum_specifier(color)\n"
            "    1: C_enum_specifier 1=\"color\" 2=\"b\"\n"
            "      C_enumerator_list\n"
            "        C_enumerator 1=\"b\" 3=0 4=C_enum_specifier(color)\n");
}

// A typedef name for a function type gives the trees of the same
// declarations written out.
TEST_F(ValidC, FunctionTypedefsGiveTheWrittenOutTrees) {
  const std::string types = "typedef int op_t(int);\ntypedef char *fmt_t(const char *s, int n);\n";
  const std::pair<const char*, const char*> cases[] = {
      {"op_t *fp;\n", "int (*fp)(int);\n"},
      {"static op_t *table[2], *one;\n", "static int (*table[2])(int), (*one)(int);\n"},
      {"op_t **pp;\n", "int (**pp)(int);\n"},
      {"fmt_t *pick;\n", "char *(*pick)(const char *s, int n);\n"},
      {"op_t half;\n", "int half(int);\n"},
      {"int apply(op_t *f, int v);\n", "int apply(int (*f)(int), int v);\n"},
      {"int apply(op_t f);\n", "int apply(int (*f)(int));\n"},
      {"int apply(op_t *, int);\n", "int apply(int (*)(int), int);\n"},
      {"struct ops { op_t *run; int k; };\n", "struct ops { int (*run)(int); int k; };\n"},
      {"void *p; int g(void) { return sizeof(op_t *) + (int)(op_t *)p; }\n",
       "void *p; int g(void) { return sizeof(int (*)(int)) + (int)(int (*)(int))p; }\n"},
  };
  for (const auto& [typedefSpelling, writtenOut] : cases) {
    EXPECT_EQ(tree(types + typedefSpelling), tree(types + writtenOut)) << typedefSpelling;
  }
}

TEST_F(ValidC, FunctionTypedefsGoThroughBothPrograms) {
  accept(
      "typedef int op_t(int);\n"
      "typedef op_t op2_t;\n"
      "int twice(int x) { return 2 * x; }\n"
      "op_t *fp = twice;\n"
      "static op_t *table[2] = { twice, twice };\n"
      "op_t half;\n"
      "int apply(op_t *f, int v) { return f(v) + (*f)(v); }\n"
      "int apply2(op_t f, int v) { return f(v); }\n"
      "struct ops { op_t *run; int k; } o;\n"
      "op2_t *g2;\n"
      "int half(int x) { return x / 2; }\n"
      "int main(void) { o.run = twice; g2 = fp; return apply(fp, 3) + apply2(half, 4) + table[1](2) + o.run(1); }\n");
}

// What C does not allow for a function type stays an error.
TEST_F(ValidC, FunctionTypedefsRefuseWhatAFunctionCannotBe) {
  refuse("typedef int op_t(int);\nop_t *ok, table[3];\n", "a.c:line 2:'table' declared as array of functions.");
  refuse("typedef int op_t(void);\nop_t x = 3;\n", "a.c:line 2:function 'x' is initialized like a variable.");
}

}  // namespace
}  // namespace validc
