// melvat, C to CDFG.
#include "common/allocator_tuning.h"
#include "common/large_stack.h"
#include "translator/driver.h"

int main(int argc, char** argv) {
  // Runs before the driver, so translator::run allocates only after the tuning.
  mem::tuneAllocator(argv);
  return mem::runWithLargeStack(translator::run, argc, argv);
}
