// torvin, the C analyzer.
#include "common/allocator_tuning.h"
#include "common/large_stack.h"
#include "frontend/driver/driver.h"

int main(int argc, char** argv) {
  mem::tuneAllocator(argv);
  // Pass argv whole, program name included: readArguments starts its walk at index 1.
  return mem::runWithLargeStack(driver::run, argc, argv);
}
