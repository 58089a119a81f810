// Shared fixture for the checks tests: a fresh node store, name tables and
// message table per test, with the printed messages captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace checks_test {

// SetUp brings the message table, node store, registers, name tables and source file to a known
// start, and TearDown gives them back, so no test sees another's names or nodes. If an assertion
// in SetUp fails, the test body is skipped but TearDown still runs.
class ChecksFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    capture_ = std::tmpfile();
    ASSERT_NE(capture_, nullptr);
    msg::installMessages(torvinMessageTable());
    msg::setOutput(capture_);
    ASSERT_EQ(ast::initStore(), 0);
    ast::setRoot(ast::createNode(ast::C_root));
    parser::resetRegisters();
    names::clearSymbolTable();
    names::initialiseTypeNames();
    checks::clearFunctionDeclarations();
    ASSERT_EQ(src::startSourceFile("t.c", 0), 0);
  }
  void TearDown() override {
    checks::clearFunctionDeclarations();
    names::clearSymbolTable();
    names::clearTypeNameTable();
    src::releaseFileTable();
    ast::freeStore();
    parser::resetRegisters();
    // Detached before the file is closed, so the message code is not left holding a closed stream.
    msg::setOutput(nullptr);
    if (capture_) std::fclose(capture_);
  }

  // Parses C text as the current source file; the parser's result.
  int parse(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    scan::resetScanner();
    scan::scanFile(f);
    int result = parser::parseFile();
    scan::scanFile(nullptr);
    std::fclose(f);
    while (parser::popPending() != 0) {
    }
    return result;
  }

  // Everything printed so far.
  std::string output() {
    std::fflush(capture_);
    std::string text;
    std::rewind(capture_);
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, capture_)) > 0) text.append(buffer, n);
    return text;
  }
  // The numbers of the messages printed so far, in order.
  std::vector<int> ids() {
    std::vector<int> found;
    std::string text = output();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // A line starting "E040:" gives 40. The length test keeps line[4] in range, and lines of
      // another shape are skipped.
      if (line.size() > 4 && (line[0] == 'E' || line[0] == 'W' || line[0] == 'M') &&
          line[4] == ':' && std::isdigit(static_cast<unsigned char>(line[1]))) {
        found.push_back(std::stoi(line.substr(1, 3)));
      }
      start = end + 1;
    }
    return found;
  }

  std::FILE* capture_ = nullptr;
};

}  // namespace checks_test
