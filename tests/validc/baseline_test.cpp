// Programs the flow has always accepted stay accepted through both programs,
// and the fixture's checks see a refusal.
#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

TEST_F(ValidC, PlainProgramGoesThroughBothPrograms) {
  accept("int g = 3;\nint main(void) { int x = g; return x + 1; }\n");
}

TEST_F(ValidC, RefusalIsSeen) { refuse("int f(void) { return y; }\n", "undeclared"); }

}  // namespace
}  // namespace validc
