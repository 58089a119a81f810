// Subscripts, indirections and member accesses through casts, operations
// and indirections before subscripts: each makes the graph of what C
// defines it as, so each is compared with that spelling.
#include <sstream>
#include <string>

#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class PointerPlaces : public ValidC {};

// The lines around the first difference of two texts, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, r, before;
  for (int n = 1;; ++n) {
    bool more = static_cast<bool>(std::getline(x, l));
    bool moreToo = static_cast<bool>(std::getline(y, r));
    if (!more && !moreToo) return "";
    if (l != r || more != moreToo) return "line " + std::to_string(n) + " after '" + before + "': '" + l + "' / '" + r + "'";
    before = l;
  }
}

constexpr const char* kDeclarations =
    "struct t { int r; int s; };\nstruct node { int key; struct node *next; };\n"
    "int x, i, *q, **pp, a[4];\nvoid *p;\ndouble (*B)[4][4], (*A)[8];\nstruct t *ts, tv[3];\nint *get(void);\n";

TEST_F(PointerPlaces, EachFormIsWhatCDefinesItAs) {
  const std::pair<const char*, const char*> twins[] = {
      // a cast under a subscript or '*': E[i] is *(E + i), *E is E[0]
      {"((unsigned char *)p)[0] = 0; x = ((short *)p)[i + 1];",
       "*((unsigned char *)p + 0) = 0; x = *((short *)p + (i + 1));"},
      {"x = *(const int *)p; *(volatile int *)p = x;", "x = ((const int *)p)[0]; ((volatile int *)p)[0] = x;"},
      {"q = &((int *)p)[2];", "q = &*((int *)p + 2);"},
      // a pointer to an array: a '*' before subscripts is [0]
      {"(*B)[1][2] = 0; x = A[i][1] + (*A)[2] + (*pp)[1];", "B[0][1][2] = 0; x = A[i][1] + A[0][2] + pp[0][1];"},
      // pointer arithmetic under a subscript
      {"x = (q + 4)[3]; x = \"0123456789abcdef\"[i & 15];", "x = *(q + 4 + 3); x = *(\"0123456789abcdef\" + (i & 15));"},
      // a call's result
      {"x = get()[2]; x = *get();", "x = *(get() + 2); x = *get();"},
      // a member access on pointer arithmetic
      {"x = (ts + 1)->r; (tv + i)->s = x; x = (ts - i)->r; x = (i + ts)->s + (2 + tv)->r;",
       "x = ts[1].r; tv[i].s = x; x = ts[-i].r; x = ts[i].s + tv[2].r;"},
  };
  for (const auto& [written, twin] : twins) {
    auto inFunction = [](const char* body) { return std::string(kDeclarations) + "void f(void) { " + body + " }\n"; };
    const std::string made = shape(inFunction(written));
    const std::string expected = shape(inFunction(twin));
    EXPECT_TRUE(made == expected) << written << "\n" << firstDifference(made, expected);
  }
}

// A member through a cast of a variable: the path hangs from the variable,
// its member is the cast structure's (which tells a later stage how to read
// what the variable points to); the cast leaves no node.
TEST_F(PointerPlaces, MemberThroughACastHangsFromTheVariable) {
  std::string dump = acceptedDump(
      "struct node { int key; struct node *next; };\nvoid *p;\nint f(void) { return ((struct node *)p)->key; }\n", false);
  std::size_t at = dump.find("(DfgPort_NAME)/5(ATTR_STRING)/p\n");
  ASSERT_NE(at, std::string::npos) << dump;
  EXPECT_NE(dump.find("(DfgPort_STRSON)", at), std::string::npos) << dump;
  EXPECT_NE(dump.find("(DfgPort_NAME)/5(ATTR_STRING)/key\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("DFG_SPEC"), std::string::npos) << dump;
}

// What the graph has no place for keeps its message and status -1.
TEST_F(PointerPlaces, FormsWithoutAPlaceAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"x = (ts++)->r;", "The structure object (p+1)->x has not been supported."},
      {"x = ((struct t *)(q + 1))->r;", "The structure object (p+1)->x has not been supported."},
      {"struct node *n; x = ((struct t *)n)->r;", "The structure object (p+1)->x has not been supported."},
      {"x = (&x)[0];", "(*var)[0], *(int*)var or &(int)var[0] has not been supported."},
  };
  for (const auto& [body, message] : cases)
    refusedByMelvat(std::string(kDeclarations) + "void f(void) { " + body + " }\n", message);
}

}  // namespace
}  // namespace validc
