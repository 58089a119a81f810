// Throughput of the AST node store and the AST file.
// Usage: bench_ast [count]   (default 1000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ast_file.h"
#include "common/node_store.h"

namespace {

// Runs body once and divides count by the elapsed time. The count is only printed and used for the
// rate, so body itself has to do that many operations.
template <typename F>
void timed(const char* what, long count, F&& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("ast  %-40s n=%-8ld %8.3f s  %12.0f /s\n", what, count, seconds, count / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  // Text that atol cannot read gives 0, so it ends up at the default as well.
  if (count <= 0) count = 1000000;
  std::string path = "/tmp/bench_ast_" + std::to_string(count) + ".cfi";

  ast::initStore();
  timed("create nodes with three slots", count, [&] {
    for (long i = 0; i < count; ++i) {
      ast::NodeId n = ast::createNode(ast::C_identifier);
      ast::setInteger(n, 1, static_cast<int>(i));
      ast::setNode(n, 2, n);
      ast::setCharacter(n, 3, 'c');
    }
  });
  ast::freeStore();

  ast::initStore();
  timed("append right to one sibling list", count, [&] {
    ast::NodeId first = ast::createNode(ast::C_statement_list);
    // Starts at 1 because the list head is already there: the list ends with count nodes after
    // count - 1 appends.
    for (long i = 1; i < count; ++i) ast::appendRight(first, ast::createNode(ast::C_statement));
  });
  ast::freeStore();

  ast::initStore();
  timed("intern distinct texts", count, [&] {
    char text[32];
    for (long i = 0; i < count; ++i) {
      std::snprintf(text, sizeof text, "name_%ld", i);
      ast::internText(text);
    }
  });
  ast::freeStore();

  // This store is filled outside timed(), so the figures below cover only the file write and the
  // read.
  ast::initStore();
  {
    char text[32];
    ast::NodeId first = 0;
    for (long i = 0; i < count; ++i) {
      ast::NodeId n = ast::createNode(ast::C_identifier);
      if (!first) first = n; else ast::appendRight(first, n);
      // With 1000000 nodes the modulus is 250001, so a text is used three or four times. The + 1
      // keeps the modulus above zero when count is below 4.
      std::snprintf(text, sizeof text, "id_%ld", i % (count / 4 + 1));
      ast::setText(n, 1, text);
      ast::setInteger(n, 2, static_cast<int>(i));
      ast::setNode(n, 3, first);
    }
    ast::setRoot(first);
  }
  timed("write AST file (3 slots, shared texts)", count, [&] { ast::writeStore(path.c_str()); });
  timed("read AST file back", count, [&] { ast::readStore(path.c_str()); });
  ast::freeStore();
  std::remove(path.c_str());
  return 0;
}
