// melvat, C to CDFG.
#include "common/large_stack.h"
#include "translator/driver.h"

int main(int argc, char** argv) { return mem::runWithLargeStack(translator::run, argc, argv); }
