// torvin, the C analyzer.
#include "common/large_stack.h"
#include "frontend/driver/driver.h"

int main(int argc, char** argv) { return mem::runWithLargeStack(driver::run, argc, argv); }
