// astdump: prints an AST file as indented text, one node per line.
//
//   astdump [-ids] [-lines] [-columns] [-expand] file.cfi
//
// -expand prints the operand nodes that hang in slots below their owner.
// Status 0 after printing, 1 for a bad command line, 2 when the file cannot
// be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/ast_file.h"
#include "common/ast_printer.h"
#include "common/node_store.h"

int main(int argc, char** argv) {
  ast::PrintOptions options;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-ids") == 0) {
      options.ids = true;
    } else if (std::strcmp(argv[i], "-lines") == 0) {
      options.lines = true;
    } else if (std::strcmp(argv[i], "-columns") == 0) {
      options.columns = true;
    } else if (std::strcmp(argv[i], "-expand") == 0) {
      options.expandSlots = true;
    } else if (argv[i][0] == '-' || path != nullptr) {
      path = nullptr;
      argc = 0;  // usage below
      break;
    } else {
      path = argv[i];
    }
  }
  if (path == nullptr) {
    std::fprintf(stderr, "usage: astdump [-ids] [-lines] [-columns] [-expand] file.cfi\n");
    return 1;
  }
  if (ast::readStore(path) != 0) {
    std::fprintf(stderr, "astdump: cannot read AST file '%s'\n", path);
    ast::freeStore();
    return 2;
  }
  const std::string text = ast::printStore(options);
  std::fwrite(text.data(), 1, text.size(), stdout);
  ast::freeStore();
  return std::fflush(stdout) == 0 ? 0 : 2;
}
