/*
 * Turns the text of a directive comment into calls of keyword handlers. The text is copied, cut
 * into directives at quotes and line ends, and each directive is cut into words, shortened where a
 * nested comment starts, and looked up in its family's keyword table. Synthesis directives first
 * go through the define table, which "define" fills and whose values replace matching words;
 * fixed-point directives instead choose their delimiters by their first word. The defines and the
 * group line outlive a call and need an explicit reset. The words live only as long as the copy,
 * so a handler must copy what it keeps.
 */
#include "frontend/directives/recognisers.h"

#include <climits>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "common/messages.h"
#include "frontend/directives/handler_support.h"
#include "frontend/scanner/directive_capture.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace directives {
namespace {

constexpr int kMemoryError = 31;
constexpr int kSyntaxError = 53;
constexpr int kUnknownKeyword = 56;
constexpr int kDefinedAgain = 97;

constexpr const char* kDirectiveDelimiters = "\"\n\r";
constexpr const char* kWordDelimiters = " \t\n\r:=,";
// Fixed-point family: ":" stays inside the words of "input", "output" and
// "inout"; ":" and "," stay inside those of "module".
constexpr const char* kPortWordDelimiters = " \t\n\r=,";
constexpr const char* kModuleWordDelimiters = " \t\n\r=";

// The defines of the file being parsed. Names are unique (a second define of
// a name never enters), so a hash lookup gives the first equal name.
std::unordered_map<std::string, std::string> defines;

// 0 means that no group is open, and directiveLine then uses the scanner's count.
int theGroupLine = 0;

class Recogniser final : public scan::DirectiveRecogniser {
 public:
  void recognise(scan::DirectiveFamily family, const char* text) override {
    if (family == scan::DirectiveFamily::kFixedPoint)
      recogniseFixedPoint(text);
    else
      recogniseSynthesis(text);
  }
};

Recogniser theRecogniser;

// A prefix word that runs straight on into other characters is therefore no directive, and neither
// is a null text.
bool startsWithBlank(const char* text) { return text != nullptr && (text[0] == ' ' || text[0] == '\t'); }

// Drops the word that begins with "//" or "/*" and everything after it.
int cutAtComment(int count, char** words) {
  for (int i = 0; i < count; ++i) {
    // Only the start of a word is tested, so "8//x" stays whole. Reading the second character is
    // within bounds because a word has at least one character before its terminating null.
    if (words[i][0] == '/' && (words[i][1] == '/' || words[i][1] == '*')) {
      words[i] = nullptr;
      return i;
    }
  }
  return count;
}

void defineDirective(int count, char** words) {
  // The count includes "define" itself, so name and value are both required. Words after the value
  // are ignored.
  if (count < 3) {
    reportAtDirectiveLine(kSyntaxError, "define");
    printUsageLine("\t\"//synthesis define <keyword> <string>\"\n");
    return;
  }
  auto found = defines.find(words[1]);
  if (found != defines.end()) {
    // Repeating a define with the same value is silent. With another value it is reported, and the
    // first value stays in force.
    if (found->second != words[2]) reportAtDirectiveLine(kDefinedAgain, words[1]);
    return;
  }
  std::string value;
  try {
    value = words[2];
  } catch (const std::bad_alloc&) {
    msg::raiseMessage(kMemoryError, "addDirectDefine_2");
  }
  try {
    defines.emplace(words[1], std::move(value));
  } catch (const std::bad_alloc&) {
    // A table that cannot grow is given up as a whole.
    std::unordered_map<std::string, std::string>().swap(defines);
    msg::raiseMessage(kMemoryError, "addDirectDefine");
  }
}

// Each word that names a define with a value is replaced by the value, once.
void applyDefines(int count, char** words) {
  if (defines.empty()) return;
  for (int i = 0; i < count; ++i) {
    // Word 0 is looked up too, so a define can stand for a keyword. The replacement is not looked
    // up again, so a value that is itself a defined name stays as it is. The word then points into
    // the table's own string, which must not change until the handler returns.
    auto found = defines.find(words[i]);
    if (found != defines.end() && !found->second.empty()) words[i] = found->second.data();
  }
}

// Needs at least one word; both recognisers return before this when the count is 0.
void dispatch(const KeywordRow* table, int count, char** words) {
  const KeywordRow* row = findKeyword(table, words[0]);
  if (row == nullptr) {
    reportAtDirectiveLine(kUnknownKeyword, words[0]);
    return;
  }
  row->handler(count, words, row->code);
}

// The delimiters for one fixed-point directive, chosen by its first word when
// it has arguments.
const char* fixedPointDelimiters(const char* directive) {
  // splitWords writes null characters into its text, and the directive still has to be split in
  // full afterwards, so the trial split works on a copy.
  std::string copy = directive;
  char* firstWords[3] = {};
  // Two words are enough to know the keyword and that an argument follows. ":" is no delimiter
  // here, so "input:8 x" has the first word "input:8" and gets the general delimiters.
  if (splitWords(copy.data(), " \t\n\r=,", 2, firstWords) == 2) {
    std::string_view first = firstWords[0];
    if (first == "input" || first == "output" || first == "inout") return kPortWordDelimiters;
    if (first == "module") return kModuleWordDelimiters;
  }
  return kWordDelimiters;
}

// Splits the comment text into directives; each gets `handle` in turn.
template <typename Handle>
void forEachDirective(const char* text, Handle handle) {
  if (!startsWithBlank(text)) return;
  // The copy is cut in place, and the pointers handed to `handle` lead into it. Directives beyond
  // kMaxDirectives are ignored.
  std::string buffer = text;
  char* directivesFound[kMaxDirectives + 1] = {};
  int count = splitWords(buffer.data(), kDirectiveDelimiters, kMaxDirectives, directivesFound);
  for (int i = 0; i < count; ++i) handle(directivesFound[i]);
}

}  // namespace

void installRecognisers() {
  // State is cleared before the scanner can call the recogniser.
  resetRecognition();
  scan::setDirectiveRecogniser(&theRecogniser);
}

void recogniseSynthesis(const char* text) {
  forEachDirective(text, [](char* directive) {
    char* words[kMaxWords + 1] = {};
    int count = cutAtComment(splitWords(directive, kWordDelimiters, kMaxWords, words), words);
    if (count == 0) return;
    // Handled before applyDefines, because otherwise the name in a second "define W 16" would be
    // replaced by the first value of W and the repeated definition would go unnoticed.
    if (std::strcmp(words[0], "define") == 0) {
      defineDirective(count, words);
      return;
    }
    applyDefines(count, words);
    dispatch(synthesisKeywords(), count, words);
  });
}

void recogniseFixedPoint(const char* text) {
  forEachDirective(text, [](char* directive) {
    // The choice must come before the split, which overwrites the delimiters.
    const char* delimiters = fixedPointDelimiters(directive);
    char* words[kMaxWords + 1] = {};
    int count = cutAtComment(splitWords(directive, delimiters, kMaxWords, words), words);
    if (count == 0) return;
    dispatch(fixedPointKeywords(), count, words);
  });
}

// Swapping with an empty table also gives back the bucket storage, which clear() may keep.
void releaseDefines() { std::unordered_map<std::string, std::string>().swap(defines); }

std::size_t defineCount() { return defines.size(); }

// The pointer is good only until the entry is removed or the table released.
const char* defineValue(const std::string& name) {
  auto found = defines.find(name);
  return found == defines.end() ? nullptr : found->second.c_str();
}

int directiveLine() { return theGroupLine != 0 ? theGroupLine : scan::directiveLineCount(); }
int groupLine() { return theGroupLine; }
void setGroupLine(int line) { theGroupLine = line; }

void resetRecognition() {
  releaseDefines();
  theGroupLine = 0;
  resetScopeStacks();
}

// ---- shared word operations ------------------------------------------------

int splitWords(char* text, const char* delimiters, int maxWords, char** words) {
  int count = 0;
  char* at = text;
  while (at != nullptr && count < maxWords) {
    at += std::strspn(at, delimiters);
    if (*at == '\0') break;
    words[count++] = at;
    at += std::strcspn(at, delimiters);
    if (*at == '\0') break;
    *at++ = '\0';
  }
  words[count] = nullptr;
  return count;
}

bool isNumberWord(const char* word) {
  // Characters are checked but not their order, so "-", "." and "1-2" pass as well.
  for (const char* c = word; *c != '\0'; ++c)
    if (!((*c >= '0' && *c <= '9') || *c == '-' || *c == '.')) return false;
  return true;
}

bool isPositiveCountWord(const char* word, int* value) {
  if (word == nullptr || *word == '\0') return false;
  long long sum = 0;
  for (const char* c = word; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    sum = sum * 10 + (*c - '0');
    // Holding the sum at INT_MAX in each round keeps the next multiplication by ten within long
    // long, however many digits follow. "007" gives 7; "000" gives 0 and is refused below, leaving
    // *value untouched.
    if (sum > INT_MAX) sum = INT_MAX;
  }
  if (sum < 1) return false;
  if (value != nullptr) *value = static_cast<int>(sum);
  return true;
}

int signWord(const char* word) {
  if (std::strcmp(word, "signed") == 0) return 1;
  if (std::strcmp(word, "unsigned") == 0) return 2;
  return 0;
}

int directionWord(const char* word) {
  if (std::strcmp(word, "down") == 0) return 0;
  if (std::strcmp(word, "up") == 0) return 1;
  // 0 already means "down", so callers must test for a direction with ">= 0".
  return -1;
}

bool joinText(std::string& text, const char* b, const char* c) {
  std::size_t lengthB = b ? std::strlen(b) : 0;
  std::size_t lengthC = c ? std::strlen(c) : 0;
  // With nothing to append there is no allocation and so no way to fail.
  if (lengthB + lengthC == 0) return true;
  try {
    // The joined text is built aside and swapped in last, so a failed allocation leaves `text`
    // whole. `text` may not be modified before the swap for that reason.
    std::string joined;
    joined.reserve(text.size() + lengthB + lengthC);
    joined.append(text).append(b ? b : "", lengthB).append(c ? c : "", lengthC);
    text.swap(joined);
    return true;
  } catch (const std::bad_alloc&) {
    msg::raiseMessage(kMemoryError, "direc addStr");
    return false;
  }
}

// ---- handler support ---------------------------------------------------------

const KeywordRow* findKeyword(const KeywordRow* table, const char* word) {
  // The loop ends only at a row with an empty keyword; a table without one would be read past its
  // end.
  for (const KeywordRow* row = table; row->keyword[0] != '\0'; ++row)
    if (std::strcmp(row->keyword, word) == 0) return row;
  return nullptr;
}

void reportError(int id) { msg::raiseMessage(id, src::currentFileName(), scan::directiveLineCount()); }

void reportError(int id, const char* argument) {
  msg::raiseMessage(id, src::currentFileName(), scan::directiveLineCount(), argument);
}

void reportAtDirectiveLine(int id, const char* argument) {
  msg::raiseMessage(id, src::currentFileName(), directiveLine(), argument);
}

// The line is an argument and not the format, because usage lines may hold percent signs of their
// own, as the one for "fixedP" does.
void printUsageLine(const char* line) { msg::raiseMessage(msg::kFreeText, "%s", line); }

}  // namespace directives
