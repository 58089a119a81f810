// pexal: interactive real-to-fixed-point converter.
#include <iostream>

#include "fixedpoint/dialogue.h"

int main(int argc, char** argv) {
  return fixedpoint::run(argc, argv, std::cin, std::cout);
}
