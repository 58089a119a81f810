// Operands whose graph used to mean something else than the C: the comma
// operator inside an operand, a parenthesised declarator's pointer, the
// '*' in front of a function designator, and case labels of a switch that
// stand inside an inner statement.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class OperandMeaning : public ValidC {
 protected:
  std::string graph(const std::string& body) { return acceptedDump(kDeclarations + body, false); }

  // How many nodes of a kind the dump of `body` holds.
  std::size_t count(const std::string& body, const std::string& kind) {
    std::string dump = graph(body);
    std::size_t n = 0;
    for (std::size_t at = dump.find(kind); at != std::string::npos; at = dump.find(kind, at + 1)) ++n;
    return n;
  }

  const std::string kDeclarations =
      "int a, b, x, t[4], *p;\nint f(void);\nint g(int v);\n";
};

// Every element of a sequence is evaluated in order and the last one gives
// the value. Where the sequence is evaluated whenever its statement,
// condition, loop part or return value is, the elements before the last one
// become operations of their own in front of it: exactly the graph of the
// same elements written at the top of the statement.
TEST_F(OperandMeaning, SequenceInAnOperandIsEvaluatedInOrder) {
  const std::pair<const char*, const char*> twins[] = {
      {"void h(void) { x = (a++, b++, a + b); }\n", "void h(void) { a++, b++, x = a + b; }\n"},
      {"void h(void) { x = (f(), a); }\n", "void h(void) { f(), x = a; }\n"},
      {"void h(void) { x = g((a++, b)); }\n", "void h(void) { a++, x = g(b); }\n"},
      {"void h(void) { x = g((a++, (b++, a))) + 1; }\n", "void h(void) { a++, b++, x = g(a) + 1; }\n"},
      {"void h(void) { (a = 5), b = 6; }\n", "void h(void) { a = 5, b = 6; }\n"},
      {"void h(void) { (a++, b++); }\n", "void h(void) { a++, b++; }\n"},
      {"void h(void) { if ((a++, b)) x = 1; }\n", "void h(void) { if (a++, b) x = 1; }\n"},
      {"void h(void) { while (x < (a++, b)) x++; }\n", "void h(void) { while (a++, x < b) x++; }\n"},
      {"void h(void) { for (x = (a, 0); x < 4; x += (b++, 1)) ; }\n",
       "void h(void) { for (a, x = 0; x < 4; b++, x += 1) ; }\n"},
      {"int h(void) { return (a++, b); }\n", "int h(void) { return a++, b; }\n"},
      {"void h(void) { t[(a++, 2)] = (b, 1); }\n", "void h(void) { a++, b, t[2] = 1; }\n"},
      {"void h(void) { x = (a, (int)b); }\n", "void h(void) { a, x = (int)b; }\n"},
      {"void h(void) { x = *(b++, p); }\n", "void h(void) { b++, x = *p; }\n"},
  };
  for (const auto& [nested, flat] : twins) EXPECT_EQ(shape(kDeclarations + nested), shape(kDeclarations + flat)) << nested;
}

// Evaluated only under a condition or in an initialiser, a sequence cannot
// move: the operand is then the sequence's own operation list (one managed
// operation per element), as a condition's list is. Before, every element
// but one was lost.
TEST_F(OperandMeaning, SequenceUnderAConditionIsTheOperandsOperationList) {
  const std::string plain = "void h(void) { x = a ? 7 : 3; }\n";
  const std::size_t base = count(plain, "304(DFG_MANAGE_OPERATION)");
  const std::pair<const char*, std::size_t> cases[] = {
      {"void h(void) { x = a ? (b++, 7) : 3; }\n", 2},
      {"void h(void) { x = a ? 3 : (b++, f(), 7); }\n", 3},
      {"void h(void) { x = a ? b++, 7 : 3; }\n", 2},
      {"void h(void) { x = a && (b++, b); }\n", 2},
      {"void h(void) { x = a || (f(), b); }\n", 2},
      {"void h(void) { int y = (a++, b); x = y; }\n", 2},
  };
  for (const auto& [source, lists] : cases)
    EXPECT_EQ(count(source, "304(DFG_MANAGE_OPERATION)"), base + lists) << source;
}

TEST_F(OperandMeaning, SubscriptedSequenceIsRefused) {
  refusedByMelvat(kDeclarations + "void h(void) {\n  x = (a++, t)[1];\n}\n",
                  "a.c:5:Continuation description of an expression has not been supported.");
}

// A pointer written inside parentheses belongs to the declared object; the
// DFG_SPEC holds the type outside them. A pointer to an array of 3 and an
// array of 3 pointers, a pointer to a function and a function differ.
TEST_F(OperandMeaning, ParenthesisedPointerIsKept) {
  const std::string toArray = graph("int (*pa)[3];\n");
  const std::string ofPointers = graph("int *pa[3];\n");
  EXPECT_NE(toArray, ofPointers);
  EXPECT_NE(toArray.find("13(CfgDecl_POINTERCNT)/2(ATTR_INT)/1"), std::string::npos) << toArray;
  EXPECT_NE(toArray.find("6(DfgSpec_DIMCNT)/2(ATTR_INT)/1"), std::string::npos) << toArray;
  const std::string pointerToFunction = graph("int (*fp)(int);\n");
  EXPECT_NE(pointerToFunction.find("13(CfgDecl_POINTERCNT)/2(ATTR_INT)/1"), std::string::npos) << pointerToFunction;
  EXPECT_NE(pointerToFunction.find("1(CfgDecl_KIND)/2(ATTR_INT)/128"), std::string::npos) << pointerToFunction;
  refusedByMelvat("int (*(*deep)[3])[4];\n",
                  "a.c:1:A declarator with parentheses inside parentheses has not been supported.");
}

// `(*fp)(3)` is the call `fp(3)`: only the dereference of a call's result
// is a dereference.
TEST_F(OperandMeaning, StarInFrontOfAFunctionIsTheFunction) {
  const std::string head = "int v[3];\nint dbl(int y) { return 2 * y; }\nint (*fp)(int);\nint *(*pp)(int);\n"
                           "struct ops { int (*fn)(int); } o;\n";
  EXPECT_EQ(shape(head + "int h(void) { return (*fp)(3) + (**fp)(4) + (fp)(5); }\n"),
            shape(head + "int h(void) { return fp(3) + fp(4) + fp(5); }\n"));
  EXPECT_EQ(shape(head + "int h(void) { return *(*pp)(1) + (*o.fn)(2); }\n"),
            shape(head + "int h(void) { return *pp(1) + o.fn(2); }\n"));
  EXPECT_NE(shape(head + "int h(void) { return *pp(1); }\n"), shape(head + "int h(void) { return (int)pp(1); }\n"));
  refusedByMelvat(kDeclarations + "int (**fpp)(int);\nint h(void) {\n  return (*fpp)(3);\n}\n",
                  "a.c:6:A call through a pointer to a function pointer has not been supported.");
}

// A case or default label inside an inner statement of its switch would be
// a jump into that statement; the item chain has no place for it.
TEST_F(OperandMeaning, CaseLabelInsideAnInnerStatementIsRefused) {
  const std::string source =
      "int y, z;\nint h(int x) {\n  switch (x) {\n  case 2:\n    if (z) {\n    case 3:\n      y += 30;\n    }\n"
      "    break;\n  default: { y++;\n  default: y--; }\n  }\n  return y;\n}\n";
  melvat_test::Outcome t = torvinOn(source);
  ASSERT_EQ(t.status, 0) << t.output;
  melvat_test::Outcome m = melvat({"-notitle"});
  EXPECT_EQ(m.status, 255);
  EXPECT_NE(m.output.find("a.c:6:A case label inside an inner statement of its switch has not been supported."),
            std::string::npos)
      << m.output;
  EXPECT_NE(m.output.find("a.c:11:A case label"), std::string::npos) << m.output;
  EXPECT_EQ(m.output.find("Statememt NODE"), std::string::npos) << m.output;
}

}  // namespace
}  // namespace validc
