// Handlers of the synthesis keyword table: each checks its words, builds the
// directive text and hands code, directive line and text to its placement.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/directives/attachment.h"
#include "frontend/directives/directive_codes.h"
#include "frontend/directives/handler_support.h"
#include "frontend/directives/placement.h"
#include "frontend/directives/recognisers.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/comments.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace directives {
namespace {

constexpr int kInvalidKeyword = 51;
constexpr int kNoBitWidth = 52;
constexpr int kSyntaxError = 53;
constexpr int kInvalidDirective = 54;
constexpr int kNotSupported = 55;
constexpr int kInvalidString = 57;
constexpr int kNoString = 58;

// ---- usage lines, as the users have always seen them -----------------------
constexpr const char* kPortUsage =
    "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n";
constexpr const char* kSignalKindUsage =
    "\t\"//synthesis signal <reg|wire>:<numOfBitW>[:<signed|unsigned>[:<down|up>\"\n";
constexpr const char* kSignalWidthUsage =
    "\t\"//synthesis signal <reg|wire>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n";
constexpr const char* kBitSizeUsage = "\t\"//synthesis bit size:<numOfBitW>[:<signed|unsigned>[:<down|up>\"\n";
constexpr const char* kBitWidthUsage =
    "\t\"//synthesis bit size:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n";
constexpr const char* kFixedPUsage =
    "\t\"//synthesis fixedP <S|U>:<wordLength>%<ovf>:<frac_bitWidth>%<rnd>\"\n";
constexpr const char* kPipeRegUsage = "\t\"// synthesis pipe_reg <nameOfLoopLabel>\"\n";
constexpr const char* kPipedUsage = "\t\"//synthesis piped : <numOfBitW>\"\n";
constexpr const char* kProtocolUsage = "\t\"// synthesis protocol <nameOfProtocol>\"\n";
constexpr const char* kMapToResourceUsage = "\t\"// synthesis map_to_resource <ram | rom>\"\n";
constexpr const char* kInputportDelayUsage =
    "\t\"//synthesis inputport_delay -dly <numOfDelay>:[numOfBit] [-msbdly <numOfDelay> "
    "[numOfBitCount]] | [-lsbdly <numOfDelay> [numOfBitCount]]\"\n";
constexpr const char* kAliasUsage = "\t\"//synthesis alias <nameOfInputPort>\"\n";
constexpr const char* kModuleUsage = "\t\"//synthesis module [<SystemC>] [<inst>]\"\n";
constexpr const char* kMapToModuleUsage1 = "\t\"//synthesis map_to_module <nameOfModule>\n";
constexpr const char* kMapToModuleUsage2 = "\t\tinput={<nameOfPort>(nameOfVar):<numOfBitW>}*,\n";
// Printed in place of the line above when the words end after a port name that has no width.
constexpr const char* kMapToModuleUsage2Cut = "\t\tinput={<nameOfPort>(nameOfVar):<numOfBitW>}*,\\";
constexpr const char* kMapToModuleUsage3 = "\t\toutput={<nameOfPort>(nameOfVar):<numOfBitW>}*\"\n";
constexpr const char* kUnrollUsage = "\t\"// synthesis unroll [numOfCount]\"\n";
constexpr const char* kRollUsage = "\t\"// synthesis roll [numOfDelay]\"\n";
constexpr const char* kPipeUsage = "\t\"//synthesis pipe [numOfThroughput]\"\n";
constexpr const char* kParUsage = "\t\"//synthesis par [numOfThroughput]\"\n";
constexpr const char* kBlockUsage = "\t\"// synthesis block <nameOfLabel>\"\n";
constexpr const char* kPipeBlkUsage = "\t\"//synthesis pipe_blk <nameOfLabel>\"\n";
constexpr const char* kDoLoopUsage = "\t\"// synthesis do_loop <numOfCount>\"\n";
constexpr const char* kCaseStyleUsage = "\t\"//synthesis case_style <paralle_case | full_case>\"\n";
constexpr const char* kTagUsage = "\t\"// synthesis tag <nameOfTag>\"\n";
constexpr const char* kAdjustBitsUsage = "\t\"// synthesis adjust_bits <numOfBitW>\"\n";
constexpr const char* kTimeUsage = "\t\"// synthesis time <begin | end>\"\n";

bool equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// A count must be positive, so "0" is not a signal word.
bool isSignalWord(const char* word) {
  return signWord(word) != 0 || directionWord(word) >= 0 || isPositiveCountWord(word);
}

// Declaration directives: on the declarators of the latest declaration, or
// waiting for the next one.
void placeOnDeclaration(PendingList list, int code, const TextBuilder& text) {
  if (!text.ok()) return;
  int line = directiveLine();
  // `list` matters only when no declarator was found: it names the pending list in which the
  // directive waits.
  if (!declaratorPlacement(code, line, text.text())) deferDirective(list, code, line, text.text());
}

// Reports message 54 with the directive line count when `placed` is false.
void refuseUnless(bool placed) {
  if (!placed) reportError(kInvalidDirective);
}

// Message 58 when the keyword has no word 1 (followed by the usage line when
// there is one); answers whether word 1 is present.
bool needsWord(int n, const char* name, const char* usage) {
  if (n > 1) return true;
  reportError(kNoString, name);
  if (usage != nullptr) printUsageLine(usage);
  return false;
}

// ---- time and translate stacks -----------------------------------------------

std::vector<int> timeStack;
// Both stacks hold the scope level at which each open region began, innermost last. They are
// separate, so time and translate regions may overlap freely.
std::vector<int> translateStack;

int popScope(std::vector<int>& stack) {
  // -1 stands for an empty stack, so that a close without an open fails the comparison in
  // closeRegion.
  if (stack.empty()) return -1;
  int top = stack.back();
  stack.pop_back();
  // Once the last region is closed the stack's storage is given back as well.
  if (stack.empty()) std::vector<int>().swap(stack);
  return top;
}

int scopeLevel() { return parser::registers().scopeLevel; }

// Directives that mark a place between statements rather than a node.
void placeBetweenStatements(int code, const char* text) {
  // The node has the same layout as one made by hangDirective, but it is linked by
  // statementPlacement into the sequence of statements and not into a slot of a target.
  ast::NodeId node = src::createNodeHere(ast::C_directive);
  if (node == 0) return;
  ast::setInteger(node, 1, code);
  ast::setText(node, 2, text);
  src::statementPlacement(node);
  // With nothing before it to follow (the start of a file) the node would
  // stay in the store linked to nothing; it is given back instead.
  if (ast::left(node) == 0 && ast::up(node) == 0) ast::deleteNode(node);
}

// Opens a region at the current scope level.
void openRegion(std::vector<int>& stack, int code, const char* text) {
  // The level is pushed first, so the region counts as open even when no node could be made for
  // it.
  stack.push_back(scopeLevel());
  placeBetweenStatements(code, text);
}

// Closes the innermost region; it must have been opened at the same level.
void closeRegion(std::vector<int>& stack, int code, const char* text) {
  // The level is popped even when it does not match. A region opened at level 2 and closed at
  // level 3 gives message 54 and no node, and it is no longer open for a later close at level 2.
  if (popScope(stack) != scopeLevel()) {
    reportError(kInvalidDirective);
    return;
  }
  placeBetweenStatements(code, text);
}

// ---- handlers ------------------------------------------------------------------

void portSignal(int n, const char* const* w, int code) {
  // The splitter removed the colons, and they are put back word by word: "input:8:unsigned"
  // arrives as three words and leaves as the same text.
  TextBuilder text(w[0]);
  bool width = false;
  for (int i = 1; i < n; ++i) {
    if (!isSignalWord(w[i])) {
      // One unknown word drops the whole directive, unlike appendSignalWords, which passes over
      // such words.
      reportError(kInvalidKeyword, w[i]);
      printUsageLine(kPortUsage);
      return;
    }
    if (isPositiveCountWord(w[i])) width = true;
    text.add(":", w[i]);
  }
  // A missing width is reported, but the directive still goes on to its placement with the words
  // it has.
  if (!width) {
    reportError(kNoBitWidth);
    printUsageLine(kPortUsage);
  }
  placeOnDeclaration(PendingList::kFirstDeclaration, code, text);
}

// The words from `first` on that are sign, direction or width words go into
// the text; others are skipped. Answers whether a width was among them.
bool appendSignalWords(int n, const char* const* w, int first, TextBuilder& text) {
  bool width = false;
  for (int i = first; i < n; ++i) {
    // Skipped words leave no trace in the text and give no message; the caller learns only whether
    // a width was present.
    if (!isSignalWord(w[i])) continue;
    if (isPositiveCountWord(w[i])) width = true;
    text.add(":", w[i]);
  }
  return width;
}

void signal(int n, const char* const* w, int) {
  // The count is tested first because w[1] is null when the keyword stands alone.
  if (n == 1 || !(equal(w[1], "reg") || equal(w[1], "wire"))) {
    reportError(kSyntaxError, "signal");
    printUsageLine(kSignalKindUsage);
    return;
  }
  // The kind word decides the code, which is why this keyword's table row carries none.
  int code = equal(w[1], "reg") ? kSignalRegCode : kSignalWireCode;
  // The start ends in a blank, so "signal reg:8:signed" is rebuilt exactly, with the kind after
  // the blank and the rest after colons.
  TextBuilder text("signal ");
  text.add(w[1]);
  if (!appendSignalWords(n, w, 2, text)) {
    reportError(kSyntaxError, "signal");
    printUsageLine(kSignalWidthUsage);
  }
  placeOnDeclaration(PendingList::kFirstDeclaration, code, text);
}

void bitSize(int n, const char* const* w, int code) {
  // The table knows only "bit"; the second half of the directive's name arrives as word 1 and has
  // to be checked here.
  if (n == 1 || !equal(w[1], "size")) {
    reportError(kSyntaxError, "bit size");
    printUsageLine(kBitSizeUsage);
    return;
  }
  TextBuilder text("bit size");
  if (!appendSignalWords(n, w, 2, text)) {
    reportError(kSyntaxError, "bit size");
    printUsageLine(kBitWidthUsage);
  }
  placeOnDeclaration(PendingList::kFirstDeclaration, code, text);
}

bool endsWithOneOf(const char* word, const char* letters) {
  std::size_t length = std::strlen(word);
  // The length test protects the index. It also matters because strchr would find the terminating
  // null of `letters`.
  return length > 0 && std::strchr(letters, word[length - 1]) != nullptr;
}

void fixedPointType(int n, const char* const* w, int code) {
  // The count comes first so that words 1 to 3 exist when they are read. "fixedP S:16s:8r" passes:
  // sign "S", "16s" ends in "s", "8r" ends in "r". Only the last letters are tested, and word 2
  // must have something before its letter.
  bool valid = n >= 4 && (equal(w[1], "S") || equal(w[1], "U")) && std::strlen(w[2]) >= 2 &&
               endsWithOneOf(w[2], "is") && endsWithOneOf(w[3], "rt");
  if (!valid) {
    reportError(kSyntaxError, "fixedP");
    printUsageLine(kFixedPUsage);
    return;
  }
  TextBuilder text(w[0]);
  text.add(" ", w[1]).add(":", w[2]).add(":", w[3]);
  placeOnDeclaration(PendingList::kFirstDeclaration, code, text);
}

struct KeywordCode {
  const char* keyword;
  int code;
};

// Second lookup for the handler below, whose rows in the synthesis table carry no code. A keyword
// sent to that handler needs a row here as well, otherwise it is accepted without any effect.
constexpr KeywordCode kKeywordOnlyCodes[] = {
    {"comb_out", kCombOutCode}, {"vport", kVportCode},          {"pl_stall", kPlStallCode},
    {"pl_enable", kPlEnableCode}, {"reg_unroll", kRegUnrollCode},
};

void keywordOnlyDeclaration(int, const char* const* w, int) {
  for (const KeywordCode& row : kKeywordOnlyCodes) {
    if (equal(row.keyword, w[0])) {
      // Further words of the directive are ignored.
      placeOnDeclaration(PendingList::kFirstDeclaration, row.code, TextBuilder(w[0]));
      return;
    }
  }
}

// "<keyword> <word 1>" for the directives that name something.
TextBuilder namedText(const char* const* w) {
  // Callers have checked with needsWord that word 1 exists; words after it do not enter the text.
  TextBuilder text(w[0]);
  text.add(" ", w[1]);
  return text;
}

void pipeRegister(int n, const char* const* w, int) {
  if (!needsWord(n, "pipe_reg", kPipeRegUsage)) return;
  placeOnDeclaration(PendingList::kFirstDeclaration, kPipeRegCode, namedText(w));
}

void piped(int n, const char* const* w, int) {
  bool width = n > 1 && isPositiveCountWord(w[1]);
  // A word that is no positive count gives two messages, 57 here and 53 below, each with the usage
  // line. A missing word gives only the second.
  if (n > 1 && !width) {
    reportError(kInvalidString, "piped");
    printUsageLine(kPipedUsage);
  }
  if (!width) {
    reportError(kSyntaxError, "piped");
    printUsageLine(kPipedUsage);
    return;
  }
  TextBuilder text(w[0]);
  text.add(":", w[1]);
  placeOnDeclaration(PendingList::kFirstDeclaration, kPipedCode, text);
}

void protocol(int n, const char* const* w, int) {
  if (!needsWord(n, "protocol", kProtocolUsage)) return;
  // Waits in the second declaration list, as do the resource, delay and alias directives; the
  // others in this family that wait for a declaration use the first.
  placeOnDeclaration(PendingList::kSecondDeclaration, kProtocolCode, namedText(w));
}

void mapToResource(int n, const char* const* w, int) {
  if (!needsWord(n, "map_to_resource", kMapToResourceUsage)) return;
  // Checked before anything is built, so a word other than these two leaves no directive behind.
  if (!equal(w[1], "ram") && !equal(w[1], "rom")) {
    reportError(kInvalidString, "map_to_resource");
    printUsageLine(kMapToResourceUsage);
    return;
  }
  placeOnDeclaration(PendingList::kSecondDeclaration, kMapToResourceCode, namedText(w));
}

// Options "-dly", "-msbdly", "-lsbdly", each with one or two number values.
bool validDelayOptions(int n, const char* const* w) {
  // "-dly 3:2 -msbdly 1" arrives as "-dly", "3", "2", "-msbdly", "1". The first option takes 3 and
  // 2, the second takes 1, and the answer is true. Options may repeat and come in any order.
  int i = 1;
  while (i < n) {
    if (!equal(w[i], "-dly") && !equal(w[i], "-msbdly") && !equal(w[i], "-lsbdly")) return false;
    ++i;
    // isNumberWord accepts a minus sign, so the first character is tested separately. An option
    // directly followed by another option, or by a negative number, is refused.
    if (i >= n || w[i][0] == '-' || !isNumberWord(w[i])) return false;
    ++i;
    // The second value is optional; a word that begins with "-" is left for the next round as an
    // option.
    if (i < n && w[i][0] != '-') {
      if (!isNumberWord(w[i])) return false;
      ++i;
    }
  }
  return true;
}

void inputportDelay(int n, const char* const* w, int) {
  if (!needsWord(n, "inputport_delay", kInputportDelayUsage)) return;
  if (!validDelayOptions(n, w)) {
    reportError(kSyntaxError, "inputport_delay");
    printUsageLine(kInputportDelayUsage);
    return;
  }
  TextBuilder text(w[0]);
  // Each word is followed by a blank, so the text ends in one: "-dly", "3", "2" give
  // "inputport_delay -dly 3 2 ".
  text.add(" ");
  for (int i = 1; i < n; ++i) text.add(w[i], " ");
  placeOnDeclaration(PendingList::kSecondDeclaration, kInputportDelayCode, text);
}

void alias(int n, const char* const* w, int) {
  if (!needsWord(n, "alias", kAliasUsage)) return;
  placeOnDeclaration(PendingList::kSecondDeclaration, kAliasCode, namedText(w));
}

void module(int n, const char* const* w, int) {
  const char* systemc = "";
  const char* inst = "";
  for (int i = 1; i < n; ++i) {
    std::string lower = w[i];
    // The case of the words does not matter: the comparison uses a lowered copy, and the text
    // receives the lower-case form. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "systemc") {
      systemc = "systemc";
    } else if (lower == "inst") {
      inst = "inst";
    } else {
      // An unknown word is reported and left out, and the loop goes on with the next, so the
      // directive is still placed.
      reportAtDirectiveLine(kInvalidString, "module");
      printUsageLine(kModuleUsage);
    }
  }
  TextBuilder text(w[0]);
  // Both blanks are written even when a word is absent: "inst" alone is preceded by two blanks,
  // and "systemc" alone is followed by one. The order is fixed, whatever the order in the comment.
  text.add(" ", systemc).add(" ", inst);
  if (text.ok()) callPlacement(kModuleCode, directiveLine(), text.text());
}

// The result can be ignored, because callPlacement reports a missing call itself.
void process(int, const char* const* w, int) { callPlacement(kProcessCode, directiveLine(), w[0]); }

void mapToModuleUsage(bool cut) {
  printUsageLine(kMapToModuleUsage1);
  printUsageLine(cut ? kMapToModuleUsage2Cut : kMapToModuleUsage2);
  printUsageLine(kMapToModuleUsage3);
}

bool startsGroup(const char* word) { return equal(word, "input") || equal(word, "output"); }

// After the module name come groups opened by "input" or "output", each holding pairs of name and
// width. "map_to_module m input=a(x):8,b(y):4 output=c(z):1" becomes "map_to_module m input=
// a(x):8 b(y):4 output= c(z):1". An error in any pair drops the whole directive.
void mapToModule(int n, const char* const* w, int) {
  if (n == 1) {
    reportError(kSyntaxError, "map_to_module");
    mapToModuleUsage(false);
    return;
  }
  TextBuilder text(w[0]);
  text.add(" ", w[1]);
  int i = 2;
  while (i < n) {
    while (i < n && !startsGroup(w[i])) ++i;
    // Words between the module name and the first group have been skipped by the loop above.
    if (i >= n) break;
    text.add(" ", w[i]).add("=");
    ++i;
    while (i < n && !startsGroup(w[i])) {
      // A name as the very last word has no width after it; the test also keeps w[i + 1] from
      // being the null entry.
      if (i + 1 >= n) {
        reportError(kSyntaxError, "map_to_module");
        mapToModuleUsage(true);
        return;
      }
      // atoi reads only the leading digits, so a width with trailing characters such as "8}"
      // counts as 8, while the text keeps the whole word. A group keyword in the width's place
      // reads as 0 and is an error.
      if (std::atoi(w[i + 1]) < 1) {
        reportError(kSyntaxError, "map_to_module");
        mapToModuleUsage(false);
        return;
      }
      text.add(" ", w[i]).add(":", w[i + 1]);
      // Name and width are consumed together, so the inner loop's test falls on names only.
      i += 2;
    }
  }
  if (!text.ok()) return;
  int line = directiveLine();
  // The directive belongs to a function, so when no function declarator qualifies it waits for
  // one.
  if (!functionDeclaratorPlacement(kMapToModuleCode, line, text.text()))
    deferDirective(PendingList::kFunction, kMapToModuleCode, line, text.text());
}

// "unroll", "roll", "par" and "pipe": an optional number word. A word that is
// no number is reported and left out; the directive is kept.
TextBuilder countText(int n, const char* const* w, const char* usage) {
  TextBuilder text(w[0]);
  if (n > 1) {
    if (isNumberWord(w[1])) {
      text.add(" ", w[1]);
    } else {
      // Word 0 is the name in the message, so the four directives can share this code.
      reportError(kInvalidString, w[0]);
      printUsageLine(usage);
    }
  }
  return text;
}

void unrollRoll(int n, const char* const* w, int code) {
  // The two keywords share this handler; the row's code selects the usage line here and is
  // recorded with the directive below.
  TextBuilder text = countText(n, w, code == kRollCode ? kRollUsage : kUnrollUsage);
  if (!text.ok()) return;
  int line = directiveLine();
  if (!unrollPlacement(code, line, text.text())) deferDirective(PendingList::kLoop, code, line, text.text());
}

void par(int n, const char* const* w, int) {
  TextBuilder text = countText(n, w, kParUsage);
  // Without a qualifying block the directive is refused; it is not deferred.
  if (text.ok()) refuseUnless(blockBeginPlacement(kParCode, directiveLine(), text.text()));
}

void pipe(int n, const char* const* w, int) {
  TextBuilder text = countText(n, w, kPipeUsage);
  if (!text.ok()) return;
  int line = directiveLine();
  // The function declarator has precedence over a block, and each successful placement returns at
  // once so that the directive is hung only one time. If neither qualifies, it waits for a
  // function and gives no message.
  if (functionDeclaratorPlacement(kPipeCode, line, text.text())) return;
  if (blockBeginPlacement(kPipeCode, line, text.text())) return;
  deferDirective(PendingList::kFunction, kPipeCode, line, text.text());
}

void block(int n, const char* const* w, int) {
  if (!needsWord(n, "block", kBlockUsage)) return;
  TextBuilder text = namedText(w);
  if (text.ok()) refuseUnless(blockBeginPlacement(kBlockCode, directiveLine(), text.text()));
}

void label(int n, const char* const* w, int) {
  // There is no usage line for this keyword, so a missing name gives message 58 alone.
  if (!needsWord(n, "label", nullptr)) return;
  TextBuilder text = namedText(w);
  if (!text.ok()) return;
  int line = directiveLine();
  // "||" stops at the first placement that succeeds, so the label lands on one node: the loop if
  // it qualifies, then the if statement, then the block.
  refuseUnless(loopPlacement(kLabelCode, line, text.text()) || ifPlacement(kLabelCode, line, text.text()) ||
               blockBeginPlacement(kLabelCode, line, text.text()));
}

void doLoop(int n, const char* const* w, int) {
  if (!needsWord(n, "do_loop", kDoLoopUsage)) return;
  // A count of 0 is refused here, together with words that are no number.
  if (!isPositiveCountWord(w[1])) {
    reportError(kInvalidString, "do_loop");
    printUsageLine(kDoLoopUsage);
    return;
  }
  TextBuilder text = namedText(w);
  // Other kinds of loop are refused with message 54, even when one is the current loop target.
  if (text.ok()) refuseUnless(whileLoopPlacement(kDoLoopCode, directiveLine(), text.text()));
}

void cycleFixed(int, const char* const* w, int) {
  refuseUnless(blockBeginPlacement(kCycleFixedCode, directiveLine(), w[0]));
}

// The name in the message can differ from the keyword: both "state_vector" keywords are reported
// under one common name.
struct UnsupportedName {
  const char* keyword;
  const char* reported;
};

constexpr UnsupportedName kUnsupported[] = {
    {"preserve_function", "preserve_function"},
    {"state", "state"},
    {"state_vector_on", "state_vector_on/off"},
    {"state_vector_off", "state_vector_on/off"},
};

// These keywords are in the table so that they get message 55 and not the one for an unknown
// keyword. No directive is recorded.
void notSupported(int, const char* const* w, int) {
  for (const UnsupportedName& row : kUnsupported) {
    if (equal(row.keyword, w[0])) {
      reportError(kNotSupported, row.reported);
      return;
    }
  }
}

void caseStyle(int n, const char* const* w, int) {
  if (!needsWord(n, "case_style", kCaseStyleUsage)) return;
  TextBuilder text(w[0]);
  for (int i = 1; i < n; ++i) {
    // The words are compared in exactly this spelling, which is also the one in the usage line.
    // Several may be given; one that does not match drops the directive.
    if (!equal(w[i], "paralle_case") && !equal(w[i], "full_case")) {
      reportError(kInvalidString, "case_style");
      printUsageLine(kCaseStyleUsage);
      return;
    }
    text.add(" ", w[i]);
  }
  if (text.ok()) refuseUnless(switchPlacement(kCaseStyleCode, directiveLine(), text.text()));
}

void tag(int n, const char* const* w, int) {
  if (!needsWord(n, "tag", kTagUsage)) return;
  TextBuilder text = namedText(w);
  // An operator has to stand on the directive's own line, or on the line of the group's begin
  // inside a group.
  if (text.ok()) refuseUnless(operatorPlacement(kTagCode, directiveLine(), text.text()));
}

void adjustBits(int n, const char* const* w, int) {
  if (!needsWord(n, "adjust_bits", kAdjustBitsUsage)) return;
  // Unlike doLoop, this handler goes on after the message, and the word enters the text as
  // written.
  if (!isPositiveCountWord(w[1])) {
    reportError(kInvalidString, "adjust_bits");
    printUsageLine(kAdjustBitsUsage);
  }
  TextBuilder text = namedText(w);
  if (text.ok()) refuseUnless(operatorPlacement(kAdjustBitsCode, directiveLine(), text.text()));
}

void stall(int, const char* const* w, int) {
  int line = directiveLine();
  // The call is tried only when no loop qualifies. In that case callPlacement reports a failure
  // and clears the call target; after a placement on a loop the call target stays set.
  if (!loopPlacement(kStallCode, line, w[0])) callPlacement(kStallCode, line, w[0]);
}

void time(int n, const char* const* w, int) {
  if (!needsWord(n, "time", kTimeUsage)) return;
  // The recorded text is fixed, so anything after "begin" or "end" is dropped.
  if (equal(w[1], "begin")) {
    openRegion(timeStack, kTimeBeginCode, "time begin");
  } else if (equal(w[1], "end")) {
    closeRegion(timeStack, kTimeEndCode, "time end");
  } else {
    reportError(kInvalidString, "time");
    printUsageLine(kTimeUsage);
  }
}

void groupBegin(int, const char* const*, int) { setGroupLine(scan::directiveLineCount()); }
void groupEnd(int, const char* const*, int) { setGroupLine(0); }

void pipeBlock(int n, const char* const* w, int) {
  if (!needsWord(n, "loop_plblk", kPipeBlkUsage)) return;
  TextBuilder text = namedText(w);
  // The recorded text ends in a blank, as in "pipe_blk L1 ".
  text.add(" ");
  // Placed by its own line even inside a begin/end group.
  if (text.ok()) refuseUnless(loopPlacement(kPipeBlkCode, scan::directiveLineCount(), text.text()));
}

void translate(int, const char* const* w, int code) {
  // One handler serves both keywords and tells them apart by the code of the table row; the
  // keyword itself is the text.
  if (code == kTranslateOffCode)
    openRegion(translateStack, kTranslateOffCode, w[0]);
  else
    closeRegion(translateStack, kTranslateOnCode, w[0]);
}

// The row and this empty handler make the keyword known, so dispatch does not report it; nothing
// is recorded.
void testbench(int, const char* const*, int) {}

// For rows whose handler takes its code from elsewhere or records none.
constexpr int kUnused = 0;

// "define" has no row because recogniseSynthesis handles it before the lookup. A handler that
// reads its code argument needs the real code in its row. New rows go before the empty keyword,
// which ends the search.
constexpr KeywordRow kSynthesisTable[] = {
    {"input", portSignal, kInputCode},
    {"output", portSignal, kOutputCode},
    {"pclk", portSignal, kPclkCode},
    {"nclk", portSignal, kNclkCode},
    {"aprst", portSignal, kAprstCode},
    {"anrst", portSignal, kAnrstCode},
    {"sprst", portSignal, kSprstCode},
    {"snrst", portSignal, kSnrstCode},
    {"signal", signal, kUnused},
    {"bit", bitSize, kBitSizeCode},
    {"fixedP", fixedPointType, kSynthesisFixedPCode},
    {"comb_out", keywordOnlyDeclaration, kUnused},
    {"pl_stall", keywordOnlyDeclaration, kUnused},
    {"pl_enable", keywordOnlyDeclaration, kUnused},
    {"reg_unroll", keywordOnlyDeclaration, kUnused},
    {"vport", keywordOnlyDeclaration, kUnused},
    {"protocol", protocol, kUnused},
    {"map_to_resource", mapToResource, kUnused},
    {"inputport_delay", inputportDelay, kUnused},
    {"piped", piped, kUnused},
    {"alias", alias, kUnused},
    {"module", module, kUnused},
    {"process", process, kUnused},
    {"map_to_module", mapToModule, kUnused},
    {"unroll", unrollRoll, kUnrollCode},
    {"roll", unrollRoll, kRollCode},
    {"par", par, kUnused},
    {"pipe", pipe, kUnused},
    {"block", block, kUnused},
    {"label", label, kUnused},
    {"do_loop", doLoop, kUnused},
    {"cycle_fixed", cycleFixed, kUnused},
    {"preserve_function", notSupported, kUnused},
    {"state_vector_on", notSupported, kUnused},
    {"state_vector_off", notSupported, kUnused},
    {"state", notSupported, kUnused},
    {"case_style", caseStyle, kUnused},
    {"tag", tag, kUnused},
    {"adjust_bits", adjustBits, kUnused},
    {"stall", stall, kUnused},
    {"time", time, kUnused},
    {"begin", groupBegin, kUnused},
    {"end", groupEnd, kUnused},
    {"pipe_blk", pipeBlock, kUnused},
    {"pipe_reg", pipeRegister, kUnused},
    {"translate_off", translate, kTranslateOffCode},
    {"translate_on", translate, kTranslateOnCode},
    {"testbench", testbench, kUnused},
    {"", nullptr, kUnused},
};

}  // namespace

const KeywordRow* synthesisKeywords() { return kSynthesisTable; }

// Regions still open are forgotten without a message. Swapping with empty vectors also frees their
// storage.
void resetScopeStacks() {
  std::vector<int>().swap(timeStack);
  std::vector<int>().swap(translateStack);
}

}  // namespace directives
