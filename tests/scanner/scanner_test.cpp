#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/directive_capture.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/line_reader.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/token_codes.h"

namespace {

struct Capture {
  scan::DirectiveFamily family;
  std::string text;
  int line;
};

class Recorder : public scan::DirectiveRecogniser {
 public:
  void recognise(scan::DirectiveFamily family, const char* text) override {
    captures.push_back({family, text, scan::directiveLineCount()});
  }
  std::vector<Capture> captures;
};

std::string punctuator(int code) {
  static const char* const spellings[] = {
      "(", ")", "{", "}", "[", "]", ",", ";", "+", "-", "*", "/", "%", "=", "%=", "&=",
      "*=", "+=", "-=", "/=", ">>=", "<<=", "^=", "|=", "==", "!=", "<", "<=", ">", ">=", "->", ".",
      "...", "?", ":", "&", "|", "^", "~", ">>", "<<", "&&", "||", "!", "++", "--"};
  if (code >= tok::LPAREN && code <= tok::DEC_OP) return spellings[code - tok::LPAREN];
  return "";
}

// Scans a text and describes every token: "ID:x", "TYPE:int", "CONST:12",
// "STR:..", "KW<code>", a punctuator's spelling, "CHAR<code>" for a single
// character and "INVALID" for a byte no token starts with.
class Scanner : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = std::tmpfile();
    msg::installMessages(torvinMessageTable());
    msg::setOutput(output_);
    ASSERT_EQ(ast::initStore(), 0);
    ast::setRoot(ast::createNode(ast::C_root));
    names::initialiseTypeNames();
    parser::resetRegisters();
    scan::setCommentCapture(true);
    scan::setDirectiveRecogniser(&recorder_);
    src::startSourceFile("a.c", 0);
  }
  void TearDown() override {
    scan::setDirectiveRecogniser(nullptr);
    src::releaseFileTable();
    names::clearSymbolTable();
    names::clearTypeNameTable();
    ast::freeStore();
    msg::setOutput(nullptr);
    std::fclose(output_);
  }

  struct Token {
    std::string description;
    int line;
    int column;
    std::string file;
  };

  std::vector<Token> scanText(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    scan::resetScanner();
    scan::scanFile(f);
    std::vector<Token> tokens;
    for (int i = 0; i < 100000; ++i) {
      int code = scan::nextToken();
      if (code == 0) break;
      const scan::TokenValue& v = scan::tokenValue();
      std::string d;
      if (code == tok::IDENTIFIER) d = "ID:" + v.symbol->name;
      else if (code == tok::TYPE_NAME) d = "TYPE:" + (v.typeName->hasTypeName ? v.typeName->typeName : "?");
      else if (code == tok::CONSTANT) d = std::string("CONST:") + v.text;
      else if (code == tok::STRING_LITERAL) d = std::string("STR:") + v.text;
      else if (code == tok::INVALID_CHARACTER) d = "INVALID";
      else if (code >= tok::LPAREN && code <= tok::DEC_OP) d = punctuator(code);
      else if (code >= 258) d = "KW" + std::to_string(code);
      else d = "CHAR" + std::to_string(code);
      tokens.push_back({d, scan::currentLine(), scan::tokenColumn(), src::currentFileName()});
    }
    std::fclose(f);
    return tokens;
  }

  std::vector<std::string> describe(const std::string& text) {
    std::vector<std::string> out;
    for (const Token& t : scanText(text)) out.push_back(t.description);
    return out;
  }

  std::string printed() {
    std::fflush(output_);
    std::rewind(output_);
    std::string all;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, output_)) > 0) all.append(buffer, n);
    return all;
  }

  std::vector<std::string> commentTexts() {
    std::vector<std::string> texts;
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      if (ast::kind(id) == ast::C_comment) texts.push_back(ast::getText(id, 2));
    }
    return texts;
  }

  Recorder recorder_;
  std::FILE* output_ = nullptr;
};

using Tokens = std::vector<std::string>;

TEST_F(Scanner, TokenStreams) {
  struct Case {
    const char* text;
    Tokens tokens;
  };
  const Case cases[] = {
      {"a+++b", {"ID:a", "++", "+", "ID:b"}},
      {"x = 0X10;", {"ID:x", "=", "CONST:0X10", ";"}},
      {"12uLL 12uu 7lU 3uLl 5lll", {"CONST:12uLL", "CONST:12u", "ID:u", "CONST:7lU", "CONST:3uLl", "CONST:5ll", "ID:l"}},
      {"08 0x1Fu 0x 017", {"CONST:0", "CONST:8", "CONST:0x1Fu", "CONST:0", "ID:x", "CONST:017"}},
      {"1.5 .5 1. 1e5 1.5e-3f 2E+4L 1e", {"CONST:1.5", "CONST:.5", "CONST:1.", "CONST:1e5", "CONST:1.5e-3f", "CONST:2E+4L", "CONST:1", "ID:e"}},
      {"'\\n' '\\101' '\\x41' 'ab' '\\'' 'A' '\\0' '\\\\' '\\\"'",
       {"CONST:10", "CONST:65", "CONST:65", "CONST:98", "CONST:39", "CONST:65", "CONST:0", "CONST:92", "CONST:34"}},
      {"'\\377' '\\x7f' '\\1010'", {"CONST:-1", "CONST:127", "CONST:48"}},
      {"\"a\\nb\" \"\" \"x#endify\"", {"STR:a\\nb", "STR:", "STR:xy"}},
      {"a->b... . .. <<= >>= != ! ~ ^= |= ||", {"ID:a", "->", "ID:b", "...", ".", ".", ".", "<<=", ">>=", "!=", "!", "~", "^=", "|=", "||"}},
      {"int unsigned void _Bool __builtin_va_list _Float128 __float128",
       {"TYPE:int", "TYPE:unsigned", "TYPE:void", "TYPE:_Bool", "TYPE:__builtin_va_list", "TYPE:_Float128", "TYPE:__float128"}},
      {"struct union enum __const __restrict __inline__ __inline __extension__ inline",
       {"KW258", "KW259", "KW260", "KW282", "KW288", "KW285", "KW289", "KW286", "KW284"}},
      {"__const__ __volatile __volatile__ restrict __restrict__ __signed __signed__ signed",
       {"KW282", "KW283", "KW283", "KW288", "KW288", "TYPE:signed", "TYPE:signed", "TYPE:signed"}},
      {"__const___ restricted __signed___ asmx __asm___ __attributes",
       {"ID:__const___", "ID:restricted", "ID:__signed___", "ID:asmx", "ID:__asm___", "ID:__attributes"}},
      {"@ $ `", {"CHAR64", "CHAR36", "CHAR96"}},
      {"a \xC8 b", {"ID:a", "INVALID", "ID:b"}},
      {"#endif\nx #if0 y", {"ID:x", "ID:y"}},
      {"#pragma once\nz", {"ID:z"}},
      {"a # b", {"ID:a", "CHAR35", "ID:b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(describe(c.text), c.tokens);
  }
  // A NUL byte in code is reported, and scanning goes on behind it.
  EXPECT_EQ(describe(std::string("a\0b", 3)), (Tokens{"ID:a", "INVALID", "ID:b"}));
}

TEST_F(Scanner, AttributesAndAsmAreSkippedWithoutTheirSemicolon) {
  struct Case {
    const char* text;
    Tokens tokens;
  };
  const Tokens fThenG = {"TYPE:int", "ID:f", "(", "TYPE:void", ")", ";", "TYPE:int", "ID:g", ";"};
  const Case cases[] = {
      {"int f(void) __attribute__ ((weak)); int g;", fThenG},
      {"int f(void) __attribute__ ((__nothrow__ , __leaf__)) __attribute__ ((__nonnull__ (1))); int g;", fThenG},
      {"int f(void) __attribute__ ((__nothrow__)); int g;", fThenG},  // a fixed form
      {"int f(void) __attribute__\n  ((section (\"a)\\\"b\"))); int g;", fThenG},
      {"int f(void) __asm__ (\"\" \"__isoc99_f\"); int g;", fThenG},
      {"int f(void) __asm__ __volatile__ (\"nop\" : : : \"memory\"); int g;", fThenG},
      {"int f(void) __attribute__; int g;", fThenG},
      {"int f(void) __attribute ((__nothrow__ , __leaf__)); int g;", fThenG},
      {"int f(void) __asm (\"g\"); int g;", fThenG},
      {"int f(void) asm (\"g\"); int g;", fThenG},
      {"int f(void) asm volatile (\"nop\" ::: \"memory\"); int g;", fThenG},
      {"int f(void) __asm__ __volatile (\"nop\" : : : \"memory\"); int g;", fThenG},
      {"int f(void) __asm __inline__ goto (\"nop\"); int g;", fThenG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(describe(c.text), c.tokens);
  }
}

// Right after 'struct', 'union' or 'enum' a word is a tag, even when it is
// also a typedef name; anywhere else a typedef name stays a type.
TEST_F(Scanner, TagsAfterStructUnionAndEnum) {
  // "cell" as after 'typedef union cell cell;': a tag entry and a typedef.
  names::SymbolEntry* tag = names::newSymbol("cell");
  names::setKind(tag, names::kTagName);
  names::newTypeName("cell", 0);
  // "state" as after 'typedef int state;': a typedef without a symbol.
  names::newTypeName("state", 0);
  EXPECT_EQ(describe("union cell c; cell d; struct cell *p; enum cell e;"),
            (Tokens{"KW259", "ID:cell", "ID:c", ";", "TYPE:cell", "ID:d", ";", "KW258", "ID:cell", "*", "ID:p",
                    ";", "KW260", "ID:cell", "ID:e", ";"}));
  EXPECT_EQ(describe("enum state x; state y; union state { int i; } u; struct state s;"),
            (Tokens{"KW260", "ID:state", "ID:x", ";", "TYPE:state", "ID:y", ";", "KW259", "ID:state", "{",
                    "TYPE:int", "ID:i", ";", "}", "ID:u", ";", "KW258", "ID:state", "ID:s", ";"}));
  // Only the word right after the keyword is a tag, also when skipped
  // attributes and comments stand between them.
  EXPECT_EQ(describe("struct { cell m; state n; } v; enum { A } w; state z;"),
            (Tokens{"KW258", "{", "TYPE:cell", "ID:m", ";", "TYPE:state", "ID:n", ";", "}", "ID:v", ";", "KW260",
                    "{", "ID:A", "}", "ID:w", ";", "TYPE:state", "ID:z", ";"}));
  EXPECT_EQ(describe("union __attribute__((packed)) /* x */ cell { int i; }; cell q;"),
            (Tokens{"KW259", "ID:cell", "{", "TYPE:int", "ID:i", ";", "}", ";", "TYPE:cell", "ID:q", ";"}));
}

TEST_F(Scanner, PositionsAndLineMarkers) {
  auto tokens = scanText("ab;\n  cd\n# 7 \"b.h\" 1\nx\n# 1 \"<built-in>\"\ny\n#pragma pack(4)\nz");
  ASSERT_EQ(tokens.size(), 6u);
  // Identifier: the scanner looked past it, so the column is where it starts.
  EXPECT_EQ(tokens[0].line, 1);
  EXPECT_EQ(tokens[0].column, 1);
  // ";" needs no look-ahead: one less than where it stands.
  EXPECT_EQ(tokens[1].column, 2);
  EXPECT_EQ(tokens[2].line, 2);
  EXPECT_EQ(tokens[2].column, 3);
  EXPECT_EQ(tokens[2].file, "a.c");
  EXPECT_EQ(tokens[3].description, "ID:x");
  EXPECT_EQ(tokens[3].line, 7);
  EXPECT_EQ(tokens[3].file, "b.h");
  EXPECT_EQ(tokens[4].line, 1);       // "<built-in>" keeps the file
  EXPECT_EQ(tokens[4].file, "b.h");
  EXPECT_EQ(tokens[5].line, 3);       // a pragma's number is no line number
  EXPECT_EQ(tokens[5].file, "b.h");
  // Lines inside literals, comments and attribute lists are counted too.
  tokens = scanText("\"a\nb\" /* x\ny */ __attribute__((\na)) 'c\n' q");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[2].line, 5);
  EXPECT_EQ(tokens[0].description, "STR:ab");
}

TEST_F(Scanner, LongLinesAreReadWhole) {
  std::string text = "x " + std::string(5000, 'a') + "\ny\n";
  auto tokens = scanText(text);
  EXPECT_EQ(printed(), "");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[1].description, "ID:" + std::string(5000, 'a'));
  EXPECT_EQ(tokens[2].line, 2);
  EXPECT_EQ(tokens[2].column, 1);
  // A 4096-character line is still fine.
  scanText(std::string(4096, 'b') + "\n");
  EXPECT_EQ(printed(), "");
  // Joined lines over 8192 characters are one line as well.
  std::string joined = std::string(3000, 'c') + "\\\n" + std::string(3000, 'c') + "\\\n" + std::string(3000, 'c') + "\n";
  auto joinedTokens = scanText(joined);
  ASSERT_EQ(joinedTokens.size(), 1u);
  EXPECT_EQ(joinedTokens[0].description, "ID:" + std::string(9000, 'c'));
  EXPECT_EQ(printed(), "");
}

// Columns stay exact however long the line: on a long physical line, and
// on a logical line joined from several, where a column counts the
// characters of the logical line.
TEST_F(Scanner, ColumnsOfLongLinesAreExact) {
  auto tokens = scanText(std::string(5000, ' ') + "abc " + std::string(100000, ' ') + "def\nghi\n");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].column, 5001);
  EXPECT_EQ(tokens[1].column, 105005);
  EXPECT_EQ(tokens[1].line, 1);
  EXPECT_EQ(tokens[2].line, 2);
  EXPECT_EQ(tokens[2].column, 1);
  tokens = scanText("ab \\\ncd \\\r\n\\\nef\n" + std::string(6000, ' ') + "\\\n" + std::string(6000, ' ') + "gh\nij\n");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].column, 1);
  EXPECT_EQ(tokens[1].column, 4);
  EXPECT_EQ(tokens[2].column, 7);
  EXPECT_EQ(tokens[3].column, 12001);
  EXPECT_EQ(tokens[3].line, 2);
  EXPECT_EQ(tokens[4].line, 3);
  EXPECT_EQ(tokens[4].column, 1);
  EXPECT_EQ(printed(), "");
}

// Message 25 is left for a logical line longer than a column can count. The
// reader's bound is lowered here to show what happens there: one message
// for the logical line, at the physical line that crosses the bound, and
// every character still handed out.
TEST_F(Scanner, LogicalLineBeyondTheBoundRaisesMessage25Once) {
  std::FILE* f = std::tmpfile();
  const std::string text = "0123456789\\\nabcdefgh\\\nijklmnop\nqrstuvwxyz0123\n";
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  scan::LineReader reader;
  reader.longestLogicalLine = 12;
  reader.attach(f);
  std::string read;
  for (int c; (c = reader.next()) != EOF;) read += static_cast<char>(c);
  std::fclose(f);
  EXPECT_EQ(read, "0123456789abcdefghijklmnop\nqrstuvwxyz0123\n");
  EXPECT_EQ(reader.physicalLines, 4);
  EXPECT_EQ(printed(),
            "E025:Error:a.c:line 2:The line is too long.\n"
            "E025:Error:a.c:line 4:The line is too long.\n");
}

TEST_F(Scanner, DirectiveCaptureContract) {
  using F = scan::DirectiveFamily;
  struct Case {
    const char* text;
    std::vector<std::pair<F, std::string>> captures;
  };
  const Case cases[] = {
      {"// synthesis unroll 4\n", {{F::kSynthesis, " unroll 4"}}},
      {"//zemblar pipeline\n//vexa_c x\n", {{F::kSynthesis, " pipeline"}, {F::kSynthesis, " x"}}},
      {"// fpfix fixedP S 16:8\n", {{F::kFixedPoint, " fixedP S 16:8"}}},
      {"/* synthesis a */", {{F::kSynthesis, " a "}}},
      {"/* synthesis a\n b */", {{F::kSynthesis, " a b "}}},
      {"// x // synthesis unroll 4\n", {}},
      {"/* // synthesis */", {}},
      {"/* mysynthesisx */", {{F::kSynthesis, "x "}}},
      {"// synthesis a // b\n", {{F::kSynthesis, " a // b"}}},
      {"// plain\n", {}},
      {"int x; // synthesis no line end", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    recorder_.captures.clear();
    describe(c.text);
    ASSERT_EQ(recorder_.captures.size(), c.captures.size());
    for (std::size_t i = 0; i < c.captures.size(); ++i) {
      EXPECT_EQ(recorder_.captures[i].family, c.captures[i].first);
      EXPECT_EQ(recorder_.captures[i].text, c.captures[i].second);
    }
  }
  // The directive's line is the current line less the lines joined while
  // the capture ran. The first line of the comment is read before its
  // prefix word starts the capture, so only later joins count.
  recorder_.captures.clear();
  describe("\n\n// synthesis a \\\n b\n");
  ASSERT_EQ(recorder_.captures.size(), 1u);
  EXPECT_EQ(recorder_.captures[0].text, " a  b");
  EXPECT_EQ(recorder_.captures[0].line, 3);
  recorder_.captures.clear();
  describe("\n\n\n// synthesis a \\\n b \\\n c\n");
  ASSERT_EQ(recorder_.captures.size(), 1u);
  EXPECT_EQ(recorder_.captures[0].text, " a  b  c");
  EXPECT_EQ(recorder_.captures[0].line, 3);
  // The text buffer keeps at most 4095 characters.
  recorder_.captures.clear();
  describe("// synthesis " + std::string(5000, 'k') + "\n");
  ASSERT_EQ(recorder_.captures.size(), 1u);
  EXPECT_EQ(recorder_.captures[0].text.size(), 4095u);
}

TEST_F(Scanner, CommentsBecomeNodesUnlessTheyCarryADirective) {
  describe("/* plain */ int x; // note\n/* synthesis a */ // fpfix b\nint y; // unfinished");
  EXPECT_EQ(commentTexts(), (std::vector<std::string>{" plain ", " note"}));
  // With comment capture off no comment node is made; directives still go.
  scan::setCommentCapture(false);
  recorder_.captures.clear();
  std::size_t before = commentTexts().size();
  describe("/* plain */ // synthesis z\n");
  EXPECT_EQ(commentTexts().size(), before);
  EXPECT_EQ(recorder_.captures.size(), 1u);
}

}  // namespace
