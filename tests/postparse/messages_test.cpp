// One small program per message of the check pass: the exact lines torvin
// prints and the status it returns.
#include "postparse_fixture.h"

namespace pptest {
namespace {

// One row of the table: a program and everything the run must print and return for it. Rows are
// plain constants, and each becomes a test of its own.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and may hold only
  // letters, digits and underscores; gtest refuses other names.
  const char* name;
  const char* program;
  // Compared character by character, so several messages are written one after another in the
  // order printed, each with its own line end. An empty text means that the program must pass
  // without a word.
  const char* messages;  // without the count line
  // Number of errors the count line gives; one or more also turns the returned status into -1.
  int errors;
  // Number of warnings the count line gives. Warnings alone leave the status at 0.
  int warnings;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case. It
// makes reports show the row's name; without it gtest would fall back to dumping the bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Joins the run fixture, which supplies check(), with gtest's parameter interface, which supplies
// GetParam(). Each row gets a new fixture object and with it a scratch folder and output file of
// its own, so rows can't influence each other.
class MessageTable : public TorvinRun, public ::testing::WithParamInterface<Case> {};

TEST_P(MessageTable, PrintsTheMessagesAndStatus) {
  const Case& c = GetParam();
  // check() writes the program as t.c and takes the folder out of the output, which is why the
  // rows can name the plain file "t.c".
  Result r = check(c.program);
  std::string expected = c.messages;
  // The count line appears only when something was counted. For two errors it is "2 error(s), 0
  // warning(s). \n", with a blank before the line end; for a row with 0, 0 nothing is added and
  // the output must be empty.
  if (c.errors || c.warnings) expected += counts(c.errors, c.warnings);
  // The program text is streamed into the failure report, since the parameter itself is shown by
  // name only.
  EXPECT_EQ(r.output, expected) << c.program;
  EXPECT_EQ(r.status, c.errors ? -1 : 0) << c.program;
}

const Case kCases[] = {
    // operands
    {"increment_of_variable", "int x;\nvoid f(void) { x++; }\n", "", 0, 0},
    {"star_on_int_pointer_twice", "void f(void) {\n  int *p;\n  **p = 1;\n}\n",
     "E064:Error:t.c:line 3:invalid type argument of 'unary *'.\n", 1, 0},
    {"subscript_of_int", "void f(void) {\n  int a;\n  a[1] = 0;\n}\n",
     "E063:Error:t.c:line 3:subscripted value 'a' is neither array nor pointer.\n", 1, 0},
    {"too_many_subscripts", "void f(void) {\n  int a[2];\n  a[0][1] = 1;\n}\n",
     "E063:Error:t.c:line 3:subscripted value 'a' is neither array nor pointer.\n", 1, 0},
    {"subscript_of_constant", "void f(void) {\n  5[1];\n}\n",
     "E063:Error:t.c:line 2:subscripted value '5' is neither array nor pointer.\n", 1, 0},
    {"address_of_constant", "void f(void) {\n  int *p;\n  p = &5;\n}\n",
     "E064:Error:t.c:line 3:invalid type argument of 'unary &'.\n", 1, 0},
    {"star_on_constant", "void f(void) {\n  int x;\n  x = *7;\n}\n",
     "E064:Error:t.c:line 3:invalid type argument of 'unary *'.\n", 1, 0},
    {"string_subscripted_twice", "void f(void) {\n  \"ab\"[0][1];\n}\n",
     "E063:Error:t.c:line 2:subscripted value 'ab' is neither array nor pointer.\n", 1, 0},
    {"string_star_and_subscript", "void f(void) {\n  char c;\n  c = *\"ab\"[0];\n}\n",
     "E064:Error:t.c:line 3:invalid type argument of 'unary *'.\n", 1, 0},
    {"star_on_sum_of_ints", "void f(int i, int j) {\n  i = *(i + j);\n}\n",
     "E064:Error:t.c:line 2:invalid type argument of 'unary *'.\n", 1, 0},
    {"star_on_pointer_sum_and_casts", "void f(int i, int *p) {\n  i = *(i + p) + *(p + 1) + *(int *)0x40;\n}\n",
     "", 0, 0},
    {"member_subscripts", "struct s { int a; int b[2]; } v;\nvoid f(void) {\n  v.b[1] = v.a;\n  v.a[0] = 1;\n}\n",
     "E063:Error:t.c:line 4:subscripted value 'a' is neither array nor pointer.\n", 1, 0},
    {"undeclared_once_per_use", "void f(void) {\n  u = 1;\n  u = 2;\n}\n",
     "E045:Error:t.c:line 2:'u' undeclared (first use in this function).\n"
     "E045:Error:t.c:line 3:'u' undeclared (first use in this function).\n",
     2, 0},
    {"undeclared_in_subscript_and_argument", "int g(int);\nvoid f(void) {\n  int a[2];\n  a[k] = g(m);\n}\n",
     "E045:Error:t.c:line 4:'k' undeclared (first use in this function).\n"
     "E045:Error:t.c:line 4:'m' undeclared (first use in this function).\n",
     2, 0},
    {"name_gone_after_block", "int g() {\n  { int x; }\n  x = 1;\n  return 0;\n}\n",
     "E045:Error:t.c:line 3:'x' undeclared (first use in this function).\n", 1, 0},
    {"function_name_is_declared", "int __func_user(void);\nint f(void) { return __func_user() + sizeof(__func__); }\n",
     "", 0, 0},
    {"cast_to_array", "void f(void) {\n  int x;\n  x = (int[2])0;\n}\n",
     "E065:Error:t.c:line 3:cast specifies array type.\n", 1, 0},
    // calls where a constant is needed
    {"call_in_file_level_initialiser", "int f(void);\nint b = f();\n",
     "E062:Error:t.c:line 2 initializer element is not constant.\n", 1, 0},
    {"call_in_static_initialiser", "int f(void);\nvoid g(void) {\n  static int b = f();\n  int c = f();\n}\n",
     "E062:Error:t.c:line 3 initializer element is not constant.\n", 1, 0},
    {"call_in_file_level_dimension", "int f(void);\nint a[f()];\n",
     "E061:Error:t.c:line 2:variable-size type declared outside of any function.\n", 1, 0},
    {"nested_call_reported_once", "int f(int);\nint b = f(f(1));\n",
     "E062:Error:t.c:line 2 initializer element is not constant.\n", 1, 0},
    // initialisers
    {"excess_elements", "int a[2] = {1, 2, 3};\n", "W075:Warning:t.c:line 1:excess elements in array initializer.\n", 0,
     1},
    {"string_too_long", "char s[3] = \"abc\";\n", "W075:Warning:t.c:line 1:excess elements in array initializer.\n", 0,
     1},
    {"string_with_escapes_fits", "char s[3] = \"a\\n\";\nchar t[] = \"\\x41\\101\";\n", "", 0, 0},
    {"second_dimension_open", "int a[][] = {{1}, {2}};\n",
     "E061:Error:t.c:line 1:variable-size type declared outside of any function.\n", 1, 0},
    {"levels_differ_from_dimensions", "void f(void) {\n  int a[3] = {1, {2}};\n}\n",
     "E073:Error:t.c:line 2:invalid initializer.\n", 1, 0},
    {"scalar_with_braces", "int x = {1};\n", "E073:Error:t.c:line 1:invalid initializer.\n", 1, 0},
    {"int_from_pointer", "int q;\nint s = &q;\n", "E073:Error:t.c:line 2:invalid initializer.\n", 1, 0},
    {"pointer_from_other_pointer", "char c;\nint *p = &c;\n",
     "W074:Warning:t.c:line 2:initialization from incompatible pointer type.\n", 0, 1},
    {"pointer_level_differs", "int x;\nint **p = &x;\n", "E073:Error:t.c:line 2:invalid initializer.\n", 1, 0},
    {"array_element_pointer_level", "int x;\nint *a[2] = {&x, x};\n", "E073:Error:t.c:line 2:invalid initializer.\n", 1,
     0},
    {"array_element_incompatible_pointer", "char c;\nint *a[1] = {&c};\n",
     "W074:Warning:t.c:line 2:initialization from incompatible pointer type.\n", 0, 1},
    {"extern_with_initialiser", "extern int e = 1;\n", "E060:Error:t.c:line 1:'e' has both `extern' and initializer.\n", 1,
     0},
    {"valid_initialisers",
     "int x;\nint *p = &x, *q = 0, a[2][2] = {{1, 2}, {3, 4}};\nchar *names[] = {\"a\", 0};\nvoid *v = &x;\n"
     "char m[2][4] = {\"abc\", \"de\"};\nint n = 1 == 2;\nint (*fp)(int);\nint g(int);\nint (*h)(int) = g;\n",
     "", 0, 0},
    // structures
    {"structure_containing_itself", "struct s {\n  int a;\n  struct s in;\n} x;\n",
     "E072:Error:t.c:line 3:field 'in' has incomplete type.\n", 1, 0},
    {"structure_containing_itself_no_declarator", "struct s {\n  struct s in;\n};\n",
     "E072:Error:t.c:line 2:field 'in' has incomplete type.\n", 1, 0},
    {"nested_structure_containing_outer",
     "struct o {\n  struct i { struct o back; int v; } inner;\n} x;\n",
     "E072:Error:t.c:line 2:field 'back' has incomplete type.\n", 1, 0},
    {"pointer_to_itself", "struct s { struct s *next; int a; } x;\n", "", 0, 0},
    {"object_of_undefined_structure", "struct u x;\n", "E117:Error:t.c:line 1:invalid use of undefined type 'struct u'.\n",
     1, 0},
    {"parameter_of_undefined_structure", "void f(struct u v) { }\nvoid g(struct u *v) { }\n",
     "E117:Error:t.c:line 1:invalid use of undefined type 'struct u'.\n", 1, 0},
    {"structure_completed_later", "struct s x;\nstruct s { int a; };\n", "", 0, 0},
    {"pointer_to_undefined_structure", "extern struct v ev;\nstruct u *x;\nvoid f(struct u *p) { x = p; }\n", "", 0, 0},
    // returns
    {"return_without_value", "int f(void) {\n  return;\n}\n", "W093:Warning:t.c:line 2:Not value in return.\n", 0, 1},
    {"return_value_from_void", "void f(void) {\n  return 1;\n}\n",
     "W092:Warning:t.c:line 2:difference types in return.\n", 0, 1},
    {"return_pointer_from_int", "int f(int *p) {\n  return p;\n}\n",
     "W092:Warning:t.c:line 2:difference types in return.\n", 0, 1},
    {"return_int_for_structure", "struct t { int a; };\nstruct t h(void) {\n  int x;\n  return x;\n}\n",
     "E094:Error:t.c:line 4:incompatible types in return.\n", 1, 0},
    {"return_other_structure", "struct t { int a; };\nstruct w { int a; };\nstruct t h(struct w v) {\n  return v;\n}\n",
     "E094:Error:t.c:line 4:incompatible types in return.\n", 1, 0},
    {"undeclared_in_returned_condition", "int f(void) {\n  return u ? 1 : 2;\n}\n",
     "E045:Error:t.c:line 2:'u' undeclared (first use in this function).\n", 1, 0},
    {"valid_returns",
     "struct t { int a; };\nstruct t h(struct t v) { return v; }\nstruct t *k(struct t *v) { if (v) return v; return 0; }\n"
     "double d(int x) { return x * 2; }\nchar *s(char *b, int *q) { if (q == 0) return \"x\"; return b + 1; }\n"
     "int c(int *p) { return p == 0 ? 1 : 2; }\nvoid *vp(int *p) { return p; }\nvoid nothing(void) { return; }\n",
     "", 0, 0},
    // switch
    {"duplicate_case", "void f(int x) {\n  switch (x) {\n    case 1:\n    case 1: ;\n  }\n}\n",
     "E096:Error:t.c:line 4:duplicate case value.\n", 1, 0},
    {"three_equal_cases", "void f(int x) {\n  switch (x) {\n    case 1: break;\n    case 1: break;\n    case 0x1: break;\n  }\n}\n",
     "E096:Error:t.c:line 4:duplicate case value.\nE096:Error:t.c:line 5:duplicate case value.\n", 2, 0},
    {"duplicate_case_by_enumerator", "enum { A = 1 };\nvoid f(int x) {\n  switch (x) { case A: break;\n  case 1: break; }\n}\n",
     "E096:Error:t.c:line 4:duplicate case value.\n", 1, 0},
    {"case_in_nested_block_and_inner_switch",
     "void f(int x) {\n  switch (x) {\n    case 1: { case 2: ; }\n    case 3: switch (x) { case 1: ; }\n  }\n}\n", "", 0,
     0},
    {"case_in_nested_block_duplicates", "void f(int x) {\n  switch (x) {\n    case 2: { case 2: ; }\n  }\n}\n",
     "E096:Error:t.c:line 3:duplicate case value.\n", 1, 0},
    {"case_with_variable", "void f(int x) {\n  int y;\n  switch (x) {\n    case y: ;\n  }\n}\n",
     "E095:Error:t.c:line 4:case label does not reduce to an integer constant.\n", 1, 0},
    {"case_with_call", "int g(void);\nvoid f(int x) {\n  switch (x) {\n    case g(): ;\n  }\n}\n",
     "E095:Error:t.c:line 4:case label does not reduce to an integer constant.\n", 1, 0},
    // gotos
    {"goto_without_label", "void f(void) {\n  goto out;\n}\n", "E071:Error:t.c:line 2:label 'out' used but not defined.\n",
     1, 0},
    {"label_in_other_function", "void f(void) {\nout: ;\n}\nvoid g(void) {\n  goto out;\n}\n",
     "E071:Error:t.c:line 5:label 'out' used but not defined.\n", 1, 0},
    {"goto_forward_and_back", "void f(void) {\nagain: ;\n  goto done;\n  goto again;\ndone: ;\n}\n", "", 0, 0},
    // calls checked while parsing still work with the pass
    {"clock_without_arguments", "void zbl_clock(int a);\nvoid f(void) {\n  zbl_clock();\n}\n", "", 0, 0},
};

// Makes one test per row, named like
// Messages/MessageTable.PrintsTheMessagesAndStatus/duplicate_case, so a single row can be picked
// with a filter. Without the naming function gtest would number the rows, and inserting a row
// would rename the tests after it.
INSTANTIATE_TEST_SUITE_P(Messages, MessageTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pptest
