// What the keyword handlers of both directive families share: the handler
// signature, the keyword table rows, message and usage-line helpers, and a
// text builder over the string joiner.
#pragma once

#include <string>

#include "frontend/directives/recognisers.h"

namespace directives {

// n words (at least one; word 0 is the keyword, words[n] is null) and the
// code argument of the keyword's table row.
using Handler = void (*)(int n, const char* const* words, int code);

// A keyword table ends with a row whose keyword is empty.
struct KeywordRow {
  const char* keyword;
  Handler handler;
  int code;
};

const KeywordRow* synthesisKeywords();
const KeywordRow* fixedPointKeywords();
// The first row whose keyword equals `word`, or nullptr.
const KeywordRow* findKeyword(const KeywordRow* table, const char* word);

// Messages with the current file name and the scanner's directive line count
// (the group line does not count here).
void reportError(int id);
void reportError(int id, const char* argument);
// The same with the directive line (group line when set).
void reportAtDirectiveLine(int id, const char* argument);
// A usage line printed as free text, exactly as given.
void printUsageLine(const char* line);

// Time and translate stacks of the synthesis family.
void resetScopeStacks();

// Builds a directive text through the string joiner; once an append fails
// the builder stays failed and the directive is not recorded.
class TextBuilder {
 public:
  explicit TextBuilder(const char* start) { ok_ = joinText(text_, start); }
  TextBuilder& add(const char* b, const char* c = nullptr) {
    if (ok_) ok_ = joinText(text_, b, c);
    return *this;
  }
  bool ok() const { return ok_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool ok_ = true;
};

}  // namespace directives
