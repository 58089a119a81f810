// Checks of expressions, initialisers and returns against valid C: '&' and
// '*' taken together, string literals in braces, typedef'd array types, null
// pointers of any depth and members reached through a cast go through both
// programs; the errors next to them stay errors.
#include <string>
#include <vector>

#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

// Runs small C programs through the checks and compares the outcome with tables of sources: rows
// of one table must be accepted, rows of the other must be refused with a given wording. The
// remaining tests look closer at single results: a warning that does not refuse, dimensions,
// member declarators and melvat's answer to a cast base. Where a test inspects nodes, it calls
// tree() first, because the look-ups read the shared node store and see the source analysed last.
// Sources are found there under the name a.c.
struct Case {
  const char* name;
  const char* source;
  // Rows leave this out unless their source has an #include, which needs the preprocessor run;
  // void_pointer_from_header is such a row.
  bool preprocess = false;
};

// Subscripts and member access bind tighter than the unary operators, so *&v.m[1] means
// *(&(v.m[1])) and yields an int. In **&a the '&' gives a pointer to the whole array, the inner
// '*' gives the array back and the outer one reads a[0].
const Case kValid[] = {
    // '&' and '*' cancel one level each, in the order they apply.
    {"star_of_address", "int x;\nint f(void) { return *&x; }\n"},
    {"star_of_address_of_element", "int buf[4];\nvoid f(int i) { *&buf[i] = 3; }\n"},
    {"star_address_twice", "int x;\nint f(void) { return *&*&x; }\n"},
    {"address_of_star_of_pointer", "int *p;\nint *f(void) { return &*p; }\n"},
    {"two_stars_through_address", "int *p;\nint f(void) { return **&p; }\n"},
    {"stars_through_address_of_array", "int a[3];\nint f(void) { return **&a + *&a[1]; }\n"},
    {"address_of_element", "int a[3];\nint *f(void) { return &a[1]; }\n"},
    {"address_of_address_chain_into_pointer", "int x;\nint *f(void) { int *p = &*&x; return p; }\n"},
    {"member_through_address", "struct s { int m[2]; } v;\nint f(void) { return *&v.m[1]; }\n"},
    // A string literal in braces for a char array.
    {"braced_string", "static const char cs[] = {\"ABC\"};\n"},
    {"braced_string_sized", "char c4[4] = {\"abc\"};\n"},
    {"strings_of_rows", "char names[3][8] = {\"a\", \"bc\", \"def\"};\n"},
    {"braced_strings_of_rows", "char rows[2][4] = {{\"ab\"}, {\"cd\"}};\n"},
    {"one_string_for_rows", "char first[3][8] = {\"a\"};\n"},
    // Array types named by typedefs.
    {"typedef_array", "typedef short pair[2];\npair p = {3, 4};\n"},
    {"array_of_typedef_arrays", "typedef short pair[2];\npair ps[3] = {{1, 2}, {3, 4}, {5, 6}};\n"},
    {"open_array_of_typedef_arrays",
     "typedef short pair[2];\npair ps[] = {{1, 2}, {3, 4}, {5, 6}};\n"
     "short g(void) { return ps[2][1] + ps[0][0]; }\n"},
    {"typedef_char_array_from_string", "typedef char str8[8];\nstr8 s = \"abc\";\n"},
    {"typedef_matrix", "typedef unsigned char blk[4][4];\nblk m = {{1, 2, 3, 4}, {5}};\n"},
    {"pointer_to_typedef_array",
     "typedef short pair[2];\npair p;\npair *pp = &p;\nshort *sp = p;\n"},
    {"cast_to_pointer_to_typedef_array",
     "typedef unsigned char blk[4][4];\n"
     "void f(unsigned char *raw) { blk *b; b = (blk *)raw; }\n"},
    {"pointer_to_typedef_array_from_cast",
     "typedef unsigned char blk[4][4];\n"
     "void f(unsigned char *raw) { blk *b = (blk *)raw; b = 0; }\n"},
    {"cast_to_pointer_to_array", "void f(void *p) { int (*q)[4]; q = (int (*)[4])p; }\n"},
    // A pointer to void, or a null pointer constant, for any pointer.
    {"void_pointer_for_five_levels", "typedef short int16_t;\nstatic int16_t *****g = (void *)0;\n"},
    {"void_pointer_for_two_levels", "int **pp = (void *)0;\n"},
    {"void_pointer_from_header", "#include <stdint.h>\nstatic int16_t *****g = (void*)0;\n", true},
    {"void_pointers_in_array", "int *tab[2] = {(void *)0, 0};\nint **deep[2] = {(void *)0, 0};\n"},
    {"zero_for_char_pointer", "char *s = 0;\n"},
    {"void_pointer_variable_assigned", "void *v;\nint **q;\nvoid f(void) { q = v; }\n"},
    {"void_pointer_variable_initialises", "void *v;\nvoid f(void) { int ***q = v; q = 0; }\n"},
    // Returns of a structure, and of 0 for a pointer to one.
    {"zero_for_structure_pointer", "struct s { int a; };\nstruct s *g(void) { return 0; }\n"},
    {"structure_returned", "struct s { int a; };\nstruct s v;\nstruct s g(void) { return v; }\n"},
    {"structure_from_call_through_pointer",
     "struct s { int a; };\nstruct s (*fp)(void);\nstruct s g(void) { return fp(); }\n"},
};

TEST_F(ValidC, ChecksAcceptValidC) {
  for (const Case& c : kValid) {
    // Every row goes through the same accept() call, so the trace is what tells which row failed.
    SCOPED_TRACE(c.name);
    accept(c.source, c.preprocess);
  }
}

// The message is the wording without the file and line in front of it. There is no preprocess flag
// as in Case, so a row here has to do without headers.
struct Refusal {
  const char* name;
  const char* source;
  const char* message;
};

// Many rows are near twins of accepted ones and differ in one level of indirection. **&x fails for
// an int x because '&' adds one level, the inner '*' takes it away and the outer '*' meets an int;
// the same expression on an int pointer is in kValid. *&5 is refused for its '&', not its '*', as
// a constant has no address. A cast to blk fails while a cast to blk * passes.
const Refusal kInvalid[] = {
    {"star_of_int", "int x;\nint f(void) { return *x; }\n", "invalid type argument of 'unary *'"},
    {"address_of_star_of_int", "int x;\nint *f(void) { return &*x; }\n", "invalid type argument of 'unary *'"},
    {"two_stars_through_address_of_int", "int x;\nint f(void) { return **&x; }\n",
     "invalid type argument of 'unary *'"},
    {"two_stars_on_pointer", "int *p;\nvoid f(void) { **p = 1; }\n", "invalid type argument of 'unary *'"},
    {"subscripted_int", "int a;\nvoid f(void) { a[1] = 0; }\n", "subscripted value 'a' is neither array nor pointer"},
    {"address_of_constant", "int *f(void) { return *&5; }\n", "invalid type argument of 'unary &'"},
    {"cast_to_typedef_array",
     "typedef unsigned char blk[4][4];\n"
     "void f(unsigned char *raw) { unsigned char *b; b = (unsigned char *)(blk)raw; }\n",
     "cast specifies array type"},
    {"cast_to_array", "void f(void) { int x; x = (int[2])0; }\n", "cast specifies array type"},
    {"typedef_open_array_initialised", "typedef int row[];\nrow r = {1, 2, 3};\n", "invalid initializer"},
    {"two_strings_for_one_row", "char c[4] = {\"ab\", \"cd\"};\n", "invalid initializer"},
    {"pointer_for_int", "int x;\nint y = &x;\n", "invalid initializer"},
    {"constant_returned_as_structure", "struct s { int a; };\nstruct s g(void) { return 1; }\n",
     "incompatible types in return"},
    {"sum_returned_as_structure", "struct s { int a; };\nstruct s g(void) { return -1 + 2; }\n",
     "incompatible types in return"},
    {"enumerator_returned_as_structure", "struct s { int a; };\nenum { A };\nstruct s g(void) { return A; }\n",
     "incompatible types in return"},
    {"unknown_member_through_cast", "struct node { int key; };\nint f(void *p) { return ((struct node *)p)->nokey; }\n",
     "nokey is not member of structure"},
    {"member_through_cast_to_undefined", "struct opaque;\nint f(void *p) { return ((struct opaque *)p)->x; }\n",
     "invalid use of undefined type 'struct opaque'"},
    {"member_of_int_member_through_cast",
     "struct node { int key; };\nint f(void *p) { return ((struct node *)p)->key->z; }\n",
     "key is not define as a structure"},
    {"member_through_cast_to_int", "int f(void *p) { return ((int *)p)->x; }\n", "x is not member of structure"},
};

TEST_F(ValidC, ChecksStillRefuseInvalidC) {
  for (const Refusal& r : kInvalid) {
    SCOPED_TRACE(r.name);
    refuse(r.source, r.message);
  }
}

TEST_F(ValidC, TooManyElementsForTypedefArrayWarn) {
  melvat_test::Outcome t = torvinOn("typedef short pair[2];\npair p = {3, 4, 5};\npair ps[2] = {{1, 2, 3}};\n");
  EXPECT_EQ(t.status, 0) << t.output;
  EXPECT_NE(t.output.find("a.c:line 2:excess elements in array initializer."), std::string::npos) << t.output;
  EXPECT_NE(t.output.find("a.c:line 3:excess elements in array initializer."), std::string::npos) << t.output;
}

// The values of the dimensions written on the declarator `name` of a.c
// (-100 for one without a value).
std::vector<int> dimensionValues(const std::string& name) {
  std::vector<int> values;
  std::vector<ast::NodeId> found = melvat_test::declaratorsOf(name, "a.c");
  // An unknown name or one declared more than once gives an empty list, which matches none of the
  // expected lists and so fails the comparison.
  if (found.size() != 1) return values;
  // Slot 4 leads to the first dimension and the others follow to its right, so the values come out
  // in written order: names[3][8] gives 3, then 8.
  for (ast::NodeId a = ast::getNode(found.front(), 4); a; a = ast::right(a)) {
    // The kind of the value is tested before it is read as an integer; -100 cannot be mistaken for
    // a real element count.
    values.push_back(ast::valueKind(a, 1) == ast::kValueInteger ? ast::getInteger(a, 1) : -100);
  }
  return values;
}

TEST_F(ValidC, DimensionsTakenFromInitialisers) {
  // The returned text is not needed here; the call fills the store that dimensionValues() reads.
  // All declarations share one source, so each name looked up must be declared just once in it.
  tree("static const char cs[] = {\"ABC\"};\n"
       "char names[3][8] = {\"a\", \"bc\", \"def\"};\n"
       "char esc[] = {\"a\\n\"};\n"
       "char rows[][4] = {{\"ab\"}, {\"c\"}, {\"\"}};\n"
       "typedef short pair[2];\n"
       "pair ps[] = {{1, 2}, {3, 4}, {5, 6}};\n");
  // Three letters and the terminating null character make 4.
  EXPECT_EQ(dimensionValues("cs"), std::vector<int>({4}));
  EXPECT_EQ(dimensionValues("names"), std::vector<int>({3, 8}));
  // The analysed source holds a backslash and an n, which count as one character: 'a', the newline
  // and the null character make 3.
  EXPECT_EQ(dimensionValues("esc"), std::vector<int>({3}));
  // The open dimension counts the braced rows, including the one with the empty string; the 4 is
  // as written.
  EXPECT_EQ(dimensionValues("rows"), std::vector<int>({3, 4}));
  // The object's own dimension takes the count; the typedef's stays.
  EXPECT_EQ(dimensionValues("ps"), std::vector<int>({3}));
  EXPECT_EQ(dimensionValues("pair"), std::vector<int>({2}));
}

// The member accesses of a.c as printed text, one per line.
std::string memberAccesses() {
  std::string text;
  // The text is grouped by kind, arrows before dots, and follows source order only within what
  // node numbers give. No separator is added, since each printed node brings its own line end.
  for (int kind : {static_cast<int>(ast::C_arrow), static_cast<int>(ast::C_dot)}) {
    for (ast::NodeId n : melvat_test::nodesOfKind(kind)) {
      std::string printed = ast::printTree(n);
      text += printed;
    }
  }
  return text;
}

// A member reached through a cast is the member declarator of the
// structure's definition: the object has no variable and so no instance.
TEST_F(ValidC, MemberThroughCastIsTheDefinitionsMember) {
  // alias_t names a typedef of a typedef, so reaching the structure from it takes two steps.
  const std::string declarations =
      "struct node { int key; struct node *next; };\n"
      "typedef struct node node_t;\n"
      "typedef node_t alias_t;\n";
  const char* accesses[] = {
      "((struct node *)p)->key",
      "((node_t *)p)->key",
      "((alias_t *)p)->key",
      "(*(struct node *)p).key",
      "((struct node *)p)->next->key",
  };
  for (const char* access : accesses) {
    SCOPED_TRACE(access);
    tree(declarations + "int f(void *p) { return " + access + "; }\n");
    std::vector<ast::NodeId> keys = melvat_test::declaratorsOf("key", "a.c");
    // A second declarator called key would mean the members had been copied for an object. The
    // assertion also guards the front() call below.
    ASSERT_EQ(keys.size(), 1u);  // no instance was made
    std::vector<ast::NodeId> arrows = melvat_test::nodesOfKind(ast::C_arrow);
    std::vector<ast::NodeId> dots = melvat_test::nodesOfKind(ast::C_dot);
    // Each access holds either arrows or a dot, not both. With two arrows, as in ->next->key, the
    // one for key has the higher number and comes last, so back() picks the outer access.
    ast::NodeId last = !dots.empty() ? dots.back() : arrows.back();
    // Slot 1 of an access is the member's declarator, slot 2 the expression for the object it is
    // taken from.
    EXPECT_EQ(ast::getNode(last, 1), keys.front());
    EXPECT_EQ(ast::kind(ast::getNode(last, 2)), ast::C_postfix_expression);
  }
  tree(declarations + "int f(void *p) { return ((struct node *)p)->next->key; }\n");
  // The inner access to next is printed before the outer one to key, and both have a postfix
  // expression as their base.
  EXPECT_EQ(memberAccesses(),
            "C_arrow 1=C_declarator(next) 2=C_postfix_expression\n"
            "C_arrow 1=C_declarator(key) 2=C_postfix_expression\n");
}

// melvat does not translate a cast as the base of a member path yet: it
// refuses the access with message 200 (or 201 for a '*' applied to the
// cast) instead of leaving the value out of the graph. Status 0 will be
// right once it does.
TEST_F(ValidC, MemberThroughCastGoesThroughTorvinAndMelvatRefusesItClearly) {
  const std::string declarations = "struct node { int key; struct node *next; };\ntypedef struct node node_t;\n";
  const char* bodies[] = {
      "return ((struct node *)p)->key;",
      "return ((node_t *)p)->key;",
      "((struct node *)p)->next->key = 3;",
      "return (*(struct node *)p).key;",
      "return ((struct node *)p)[0].key;",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    melvat_test::Outcome t = torvinOn(declarations + "int f(void *p) {\n  " + body + "\n  return 0;\n}\n");
    ASSERT_EQ(t.status, 0) << t.output;
    // Leaving out the first letter catches both "Error" and "error".
    EXPECT_EQ(t.output.find("rror"), std::string::npos) << t.output;
    // melvat is given no source name and works on what the torvin run left in the scratch folder,
    // so torvin has to succeed first.
    melvat_test::Outcome m = melvat({"-notitle"});
    // A successful translation is accepted as well, provided no error was printed; the checks for
    // the refusal are then skipped.
    if (m.status == 0) {
      EXPECT_EQ(m.output.find("rror"), std::string::npos) << m.output;
      continue;
    }
    // An orderly refusal exits with 255, whereas a crash would show as a status below -1000.
    EXPECT_EQ(m.status, 255) << m.output;
    EXPECT_TRUE(m.output.find("E200:Error:a.c:4:") != std::string::npos ||
                m.output.find("E201:Error:a.c:4:") != std::string::npos)
        << m.output;
    EXPECT_NE(m.output.find("has not been supported."), std::string::npos) << m.output;
  }
}

}  // namespace
}  // namespace validc
