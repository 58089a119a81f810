// Directive recognition: the two recognisers that the scanner calls with the
// text captured after a prefix word, the per-file define table of the
// synthesis family, the group line, and the word operations the keyword
// handlers share.
#pragma once

#include <cstddef>
#include <string>

namespace directives {

// Installs the recognisers as the scanner's directive recogniser, starting
// from an empty define table, no group line and empty time and translate
// stacks.
void installRecognisers();

// Cut `text` into directives and words and call each directive's keyword
// handler. `text` is what followed the prefix word up to the comment's end.
void recogniseSynthesis(const char* text);
void recogniseFixedPoint(const char* text);

// The define table of the file being parsed; emptied after each file.
void releaseDefines();
std::size_t defineCount();
// The value of a define, or nullptr when the name is not defined.
const char* defineValue(const std::string& name);

// The line by which directives are placed: the group line when one is set,
// otherwise the scanner's directive line count.
int directiveLine();
int groupLine();
void setGroupLine(int line);

// Everything the recognisers and handlers keep for the whole run (define
// table, group line, the time and translate stacks), back to the start-up
// state. For tests.
void resetRecognition();

// ---- shared word operations ------------------------------------------------

inline constexpr int kMaxWords = 33;
inline constexpr int kMaxDirectives = 33;

// Splits `text` in place at any character of `delimiters`; runs of delimiters
// separate words, empty words do not exist. Stores at most `maxWords` words
// and a null entry after them (so `words` holds maxWords + 1 entries) and
// returns the count; the rest of the text is ignored.
int splitWords(char* text, const char* delimiters, int maxWords, char** words);

// Only "0"-"9", "-" and "."; the empty word counts as one.
bool isNumberWord(const char* word);
// Only digits, with a decimal value of at least 1; the value (saturated at
// the int range) goes to *value.
bool isPositiveCountWord(const char* word, int* value = nullptr);
// "signed" 1, "unsigned" 2, anything else 0.
int signWord(const char* word);
// "down" 0, "up" 1, anything else -1.
int directionWord(const char* word);

// Appends b and c (either may be null) to `text`. On memory exhaustion it
// reports message 31 ("direc addStr"), leaves `text` as it was and answers
// false.
bool joinText(std::string& text, const char* b, const char* c = nullptr);

}  // namespace directives
