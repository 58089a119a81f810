// Throughput of the C scanner on a generated preprocessed file.
// Usage: bench_scanner [lines]   (default 500000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/name_tables.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

int main(int argc, char** argv) {
  long lines = argc > 1 ? std::atol(argv[1]) : 500000;
  if (lines <= 0) lines = 500000;
  std::string path = "/tmp/bench_scanner_" + std::to_string(lines) + ".c.p";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "# 1 \"bench.c\"\n");
    for (long i = 0; i < lines; ++i) {
      // Four kinds of source line and a line marker take turns, mixing numbers, strings, character
      // constants, operators and both comment styles.
      switch (i % 5) {
        case 0: std::fprintf(f, "int v%ld = 0x%lx + 12u * (b%ld - 3.5e2); /* note %ld */\n", i, i, i % 100, i); break;
        // i is at least 1 here, and v with i - 1 is the variable declared by case 0 on the line
        // before.
        case 1: std::fprintf(f, "  if (v%ld >= 'a' && s[%ld] != '\\n') { x += \"text %ld\"; }\n", i - 1, i % 7, i); break;
        case 2: std::fprintf(f, "  for (k = 0; k < %ld; k++) a[k] <<= 2; // loop %ld\n", i, i); break;
        case 3: std::fprintf(f, "static unsigned long long f%ld(struct s *p) { return p->m%ld; }\n", i, i % 50); break;
        default: std::fprintf(f, "# %ld \"bench.c\"\n", i + 2); break;
      }
    }
    // Closing flushes the buffered text, which must be in the file before it is opened again for
    // reading.
    std::fclose(f);
  }
  msg::installMessages(torvinMessageTable());
  ast::initStore();
  ast::setRoot(ast::createNode(ast::C_root));
  names::initialiseTypeNames();
  src::startSourceFile("bench.c", 0);
  std::FILE* f = std::fopen(path.c_str(), "r");
  scan::resetScanner();
  scan::scanFile(f);
  long tokens = 0;
  // The clock starts after generation and setup, so only the token loop is measured. The 0 that
  // ends it is not counted.
  auto start = std::chrono::steady_clock::now();
  while (scan::nextToken() != 0) ++tokens;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fclose(f);
  std::printf("scan %-40s n=%-8ld %8.3f s  %12.0f lines/s (%ld tokens)\n", "scan preprocessed lines", lines, seconds,
              lines / seconds, tokens);
  std::remove(path.c_str());
  return 0;
}
