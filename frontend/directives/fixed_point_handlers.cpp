// Handlers of the fixed-point keyword table ("// fpfix ..."). Every directive
// of this family has code 49; its text, which always starts with the keyword,
// tells them apart.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "frontend/directives/attachment.h"
#include "frontend/directives/directive_codes.h"
#include "frontend/directives/handler_support.h"
#include "frontend/directives/placement.h"
#include "frontend/directives/recognisers.h"

namespace directives {
namespace {

constexpr int kSyntaxError = 53;
constexpr int kInvalidDirective = 54;
constexpr int kInvalidString = 57;
constexpr int kCode = kFixedPointCode;

// syntaxError puts the keyword in place of "%s" in this line and the next. The unroll, roll and
// scale lines are printed as they stand.
constexpr const char* kFixedUsage = "\t\"// fpfix %s [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n";
constexpr const char* kIntUsage = "\t\"// fpfix %s [S|U] <bitW> [ovf]\"\n";
constexpr const char* kUnrollUsage = "\t\"// fpfix unroll [divOfNum]\"\n";
constexpr const char* kRollUsage = "\t\"// fpfix roll [<instance>:[expand|unexpand]]\"\n";
constexpr const char* kScaleUsage = "\t\"// fpfix scale <sSize>\"\n";

bool equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool oneOf(const char* word, std::initializer_list<const char*> choices) {
  for (const char* choice : choices)
    if (equal(word, choice)) return true;
  return false;
}

// Message 53 with the keyword, then the usage line with the keyword in it.
void syntaxError(const char* keyword, const char* usage) {
  reportError(kSyntaxError, keyword);
  std::string line = usage;
  std::size_t at = line.find("%s");
  // printUsageLine prints its argument through a "%s" format, so the keyword has to be put in
  // here. Only the first "%s" is replaced.
  if (at != std::string::npos) line.replace(at, 2, keyword);
  printUsageLine(line.c_str());
}

// The directive waits for the next declaration only when no declarator was found at all. A
// declarator that begins after the directive's line counts as found, so in that case nothing is
// deferred.
void placeOnDeclaration(const TextBuilder& text) {
  if (!text.ok()) return;
  int line = directiveLine();
  if (!declaratorPlacement(kCode, line, text.text()))
    deferDirective(PendingList::kFirstDeclaration, kCode, line, text.text());
}

// No message is needed here, since callPlacement reports its own failure. It also clears the call
// target, so a second call directive finds no call until the target is set again.
void placeOnCall(const TextBuilder& text) {
  if (text.ok()) callPlacement(kCode, directiveLine(), text.text());
}

// Function declarator, for statement and call are tried in that order by unrollPlacement; only
// when all three refuse does the directive wait in the loop list.
void placeOnLoop(const TextBuilder& text) {
  if (!text.ok()) return;
  int line = directiveLine();
  if (!unrollPlacement(kCode, line, text.text())) deferDirective(PendingList::kLoop, kCode, line, text.text());
}

// The message carries the scanner's line count, while the placement before it may have used the
// line of an enclosing group.
void refuseUnless(bool placed) {
  if (!placed) reportError(kInvalidDirective);
}

// Each word follows `separator` when the word before it is one of `keys`,
// a blank otherwise.
TextBuilder keyValueText(int n, const char* const* w, std::initializer_list<const char*> keys) {
  TextBuilder text(w[0]);
  // Splitting removed the "=" signs, so they are put back from the key list: the words "module",
  // "prefix", "p" become "module prefix=p", while a word after a non-key gets a blank.
  for (int i = 1; i < n; ++i) text.add(oneOf(w[i - 1], keys) ? "=" : " ", w[i]);
  return text;
}

// ---- handlers ------------------------------------------------------------------

void port(int n, const char* const* w, int) {
  // The words of these three keywords are split without ":" as a delimiter, so a format such as
  // "16:8" arrives as one word and enters the text unchanged.
  placeOnDeclaration(keyValueText(n, w, {"varname", "fixedP", "int", "drang", "rate", "evfunc"}));
}

// Options are known by their spelling and may stand anywhere; of the remaining words the first is
// the width and the second the fraction. "fixedP 16:8_2 S s.r" arrives as "fixedP", "16", "8_2",
// "S", "s.r" and leaves as "fixedP S 16:8_2 s.r". A repeated option replaces the earlier one.
void fixedFormat(int n, const char* const* w, int) {
  const char* sign = nullptr;
  const char* overflow = nullptr;
  const char* rounding = nullptr;
  const char* width = nullptr;
  std::string fraction;
  const char* lowestBit = nullptr;
  bool haveFraction = false;
  for (int i = 1; i < n; ++i) {
    const char* word = w[i];
    if (oneOf(word, {"S", "U"})) {
      sign = word;
    } else if (oneOf(word, {"s", "i"})) {
      overflow = word;
    } else if (oneOf(word, {".t", ".r", ".e", ".c", ".f"})) {
      rounding = word;
    } else if (oneOf(word, {"s.t", "s.r", "s.e", "s.c", "s.f", "i.t", "i.r", "i.e", "i.c", "i.f"})) {
      // The combined form is kept whole in `overflow`, and `rounding` stays unset, so it is
      // written out as a single word.
      overflow = word;
    } else if (width == nullptr) {
      if (!isNumberWord(word)) return syntaxError(w[0], kFixedUsage);
      width = word;
    } else if (!haveFraction) {
      const char* underscore = std::strchr(word, '_');
      // Only the part before the underscore is the fraction: "8_2" gives fraction "8" and lowest
      // bit "2".
      fraction.assign(word, underscore ? static_cast<std::size_t>(underscore - word) : std::strlen(word));
      if (!isNumberWord(fraction.c_str())) return syntaxError(w[0], kFixedUsage);
      if (underscore != nullptr) {
        lowestBit = underscore + 1;
        if (!isNumberWord(lowestBit)) return syntaxError(w[0], kFixedUsage);
      }
      haveFraction = true;
    } else {
      return syntaxError(w[0], kFixedUsage);
    }
  }
  if (width == nullptr || !haveFraction) return syntaxError(w[0], kFixedUsage);
  // The text is built in one fixed order, whatever the order of the words in the comment.
  TextBuilder text(w[0]);
  if (sign) text.add(" ", sign);
  text.add(" ", width).add(":", fraction.c_str());
  if (lowestBit) text.add("_", lowestBit);
  if (overflow) text.add(" ", overflow);
  // A rounding word brings its own dot, so after an overflow word it follows without a blank: "s"
  // and ".r" give "s.r", the same text as the combined word. Alone it needs the blank.
  if (rounding) text.add(overflow ? "" : " ", rounding);
  placeOnDeclaration(text);
}

// Works as fixedFormat does, with a single number: "int 8 U s" becomes "int U 8 s". There is no
// rounding, so words such as ".r" or "s.r" are syntax errors.
void integerFormat(int n, const char* const* w, int) {
  const char* sign = nullptr;
  const char* overflow = nullptr;
  const char* width = nullptr;
  for (int i = 1; i < n; ++i) {
    const char* word = w[i];
    if (oneOf(word, {"S", "U"})) {
      sign = word;
    } else if (oneOf(word, {"s", "i"})) {
      overflow = word;
    } else if (width == nullptr && isNumberWord(word)) {
      // A second number fails the null test and ends in the syntax error below.
      width = word;
    } else {
      return syntaxError(w[0], kIntUsage);
    }
  }
  if (width == nullptr) return syntaxError(w[0], kIntUsage);
  TextBuilder text(w[0]);
  if (sign) text.add(" ", sign);
  text.add(" ", width);
  if (overflow) text.add(" ", overflow);
  placeOnDeclaration(text);
}

// Words after the keyword are accepted and dropped.
void keywordOnlyDeclaration(int, const char* const* w, int) { placeOnDeclaration(TextBuilder(w[0])); }

void module(int n, const char* const* w, int) { placeOnCall(keyValueText(n, w, {"prefix", "evfunc"})); }

// With an empty key list each word follows a blank.
void unmodule(int n, const char* const* w, int) { placeOnCall(keyValueText(n, w, {})); }

void evaluationFunction(int, const char* const* w, int) { placeOnCall(TextBuilder(w[0])); }

// The number is optional, but a wrong one drops the directive; the synthesis "unroll" instead
// keeps the directive without it. Words after the number are ignored.
void unroll(int n, const char* const* w, int) {
  if (n > 1 && !isNumberWord(w[1])) {
    reportError(kInvalidString, "unroll");
    printUsageLine(kUnrollUsage);
    return;
  }
  TextBuilder text(w[0]);
  if (n > 1) text.add(" ", w[1]);
  placeOnLoop(text);
}

// ":" is a delimiter here, so "roll u1:expand" arrives as three words and the colon is put back
// when the text is built. Only the third word is checked; the instance word is taken as it is.
void roll(int n, const char* const* w, int) {
  if (n > 2 && !oneOf(w[2], {"expand", "unexpand"})) {
    reportError(kSyntaxError, "roll");
    printUsageLine(kRollUsage);
    return;
  }
  TextBuilder text(w[0]);
  if (n > 1) text.add(" ", w[1]);
  if (n > 2) text.add(":", w[2]);
  placeOnLoop(text);
}

// A missing size gives message 53 and a size that is no number gives message 57, both with the
// same usage line.
void scale(int n, const char* const* w, int) {
  if (n == 1) {
    reportError(kSyntaxError, "scale");
    printUsageLine(kScaleUsage);
    return;
  }
  if (!isNumberWord(w[1])) {
    reportError(kInvalidString, "scale");
    printUsageLine(kScaleUsage);
    return;
  }
  TextBuilder text(w[0]);
  text.add(" ", w[1]);
  // The operator must stand on the line that directiveLine answers, which inside a group is the
  // line of the group's begin.
  if (text.ok()) refuseUnless(operatorPlacement(kCode, directiveLine(), text.text()));
}

// The target may be a loop of any kind; the text is the bare keyword.
void noBlock(int, const char* const* w, int) { refuseUnless(loopPlacement(kCode, directiveLine(), w[0])); }

// This pair hangs on the block-begin and block-end nodes and keeps no stack, unlike the synthesis
// directives with the same keywords, which open and close regions.
void translateOff(int, const char* const* w, int) {
  refuseUnless(blockBeginPlacement(kCode, directiveLine(), w[0]));
}

void translateOn(int, const char* const* w, int) { refuseUnless(blockEndPlacement(kCode, directiveLine(), w[0])); }

// The code column is 0 because the handlers here ignore it and use kCode. Keywords that share a
// handler stay distinct because the text begins with word 0. The row with the empty keyword must
// stay last, as findKeyword stops only there.
constexpr KeywordRow kFixedPointTable[] = {
    {"input", port, 0},
    {"output", port, 0},
    {"inout", port, 0},
    {"fixedP", fixedFormat, 0},
    {"int", integerFormat, 0},
    {"fixedA", fixedFormat, 0},
    {"intA", integerFormat, 0},
    {"float", keywordOnlyDeclaration, 0},
    {"muladd_var", keywordOnlyDeclaration, 0},
    {"module", module, 0},
    {"unmodule", unmodule, 0},
    {"unroll", unroll, 0},
    {"roll", roll, 0},
    {"evFunc", evaluationFunction, 0},
    {"scale", scale, 0},
    {"no_block", noBlock, 0},
    {"translate_off", translateOff, 0},
    {"translate_on", translateOn, 0},
    {"", nullptr, 0},
};

}  // namespace

const KeywordRow* fixedPointKeywords() { return kFixedPointTable; }

}  // namespace directives
