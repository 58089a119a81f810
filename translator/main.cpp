// melvat, C to CDFG.
#include "translator/driver.h"

int main(int argc, char** argv) { return translator::run(argc, argv); }
