/*
 * Sets up a complete front end for each parser test and turns its results into text that can be
 * compared. SetUp creates the store, root and source node, parse feeds a text to the scanner
 * through a temporary file, and TearDown releases the state so that another SetUp can follow.
 * Messages go to a second temporary file that the fixture reads back. The printers give either an
 * indented tree with numbered slots or a prefix form of an expression.
 */
#include "parser_fixture.h"

#include <vector>

#include "common/messages.h"
#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace ptest {
namespace {

// Declared early because slotText and slotValue call each other.
std::string slotText(ast::NodeId node, int depth);

// Returns the printed value of slot n. Depth counts the slot references followed so far, starting
// at 0 for the node being printed.
std::string slotValue(ast::NodeId node, int n, int depth) {
  switch (ast::valueKind(node, n)) {
    case ast::kValueInteger:
      return std::to_string(ast::getInteger(node, n));
    case ast::kValueText:
      return "\"" + std::string(ast::getText(node, n)) + "\"";
    case ast::kValueNode: {
      ast::NodeId target = ast::getNode(node, n);
      const char* name = ast::kindName(target);
      std::string text = name ? name : "?";
      // Slots can refer to nodes anywhere in the tree, so following them without a limit could
      // print large parts of it or run in circles. At depth 2 only the kind name is written, which
      // gives at most two nested pairs of braces.
      if (depth < 2) {
        std::string inner = slotText(target, depth + 1);
        // The inner text starts with a separating space, which substr removes. A target with no
        // printable slots gets no braces.
        if (!inner.empty()) text += "{" + inner.substr(1) + "}";
      }
      return text;
    }
    // An unset slot yields an empty string, which slotText leaves out. This is why numbers are
    // skipped, as in 1=... 3=....
    default:
      return "";
  }
}

std::string slotText(ast::NodeId node, int depth) {
  std::string text;
  // Slots are numbered from 1, so the count itself is a valid index.
  for (int i = 1; i <= ast::attributeCount(node); ++i) {
    std::string value = slotValue(node, i, depth);
    if (!value.empty()) text += " " + std::to_string(i) + "=" + value;
  }
  return text;
}

void printTree(ast::NodeId node, std::string& out) {
  // An explicit stack keeps deep trees off the call stack.
  std::vector<std::pair<ast::NodeId, int>> pending{{node, 0}};
  while (!pending.empty()) {
    auto [at, depth] = pending.back();
    pending.pop_back();
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + nodeLine(at) + "\n";
    std::vector<ast::NodeId> kids;
    for (ast::NodeId c = ast::down(at); c != 0; c = ast::right(c)) kids.push_back(c);
    // The stack returns the last entry first, so children are pushed from right to left to be
    // printed from left to right, each subtree before its next sibling.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back({*it, depth + 1});
  }
}

}  // namespace

std::string exprOne(ast::NodeId node);

// Prints a node and its right siblings, separated by commas as in a comma expression.
std::string expr(ast::NodeId node) {
  std::string out;
  for (ast::NodeId at = node; at != 0; at = ast::right(at)) {
    if (!out.empty()) out += ", ";
    out += exprOne(at);
    // Going on would print the operand a second time, since exprOne has already included it in the
    // cast.
    if (ast::kind(at) == ast::C_cast_expression) break;  // its operand follows it
  }
  return out;
}

// Prints one node without its siblings, except for a cast, whose operand is a sibling.
std::string exprOne(ast::NodeId node) {
  const char* text = ast::kindText(node);
  std::string op = text ? text : "";
  switch (ast::kind(node)) {
    case 0:
      return "<none>";
    case ast::C_declarator:
    case ast::C_func_declarator:
      return ast::getText(node, 3) ? ast::getText(node, 3) : "?";
    case ast::C_identifier:
    case ast::C_enumerator:
    case ast::C_constant:
      return ast::getText(node, 1) ? ast::getText(node, 1) : "?";
    case ast::C_string:
      return "\"" + std::string(ast::getText(node, 1) ? ast::getText(node, 1) : "") + "\"";
    // Slot 1 holds the primary operand and the children are its suffixes in source order, so
    // q[a][b + 1] prints as q[a][(+ b 1)].
    case ast::C_postfix_expression: {
      std::string out = exprOne(ast::getNode(node, 1));
      for (ast::NodeId c = ast::down(node); c != 0; c = ast::right(c)) {
        if (ast::kind(c) == ast::C_array) out += "[" + expr(ast::down(c)) + "]";
        if (ast::kind(c) == ast::C_dot) out += "." + exprOne(ast::getNode(c, 1));
        if (ast::kind(c) == ast::C_arrow) out += "->" + exprOne(ast::getNode(c, 1));
      }
      return out;
    }
    // The operator is written after the operand, so that a++ gives (a ++) while ++a takes the
    // general path below and gives (++ a).
    case ast::C_inc2_operator:
    case ast::C_dec2_operator:
      return "(" + exprOne(ast::getNode(node, 1)) + " " + op + ")";
    case ast::C_conditional_expression: {
      // The condition and the two branches are siblings that wrap their expressions, so each is
      // entered with down.
      ast::NodeId cond = ast::down(node);
      ast::NodeId sel = ast::right(cond);
      return "(? " + expr(ast::down(cond)) + " " + expr(ast::down(sel)) + " " + expr(ast::down(ast::right(sel))) + ")";
    }
    case ast::C_cast_expression:
      return "(cast " + nodeLine(ast::down(node)) + " " + exprOne(ast::right(node)) + ")";
    case ast::C_sizeof_operator:
      // The operand is either a type name, printed as a node line, or an expression. The kind of
      // the child decides.
      return "(sizeof " + (ast::kind(ast::down(node)) == ast::C_abstract_declarator ? nodeLine(ast::down(node))
                                                                                    : exprOne(ast::down(node))) + ")";
    case ast::C_funccall_statement: {
      ast::NodeId callee = ast::down(node);
      std::string out = exprOne(callee) + "(";
      ast::NodeId list = ast::right(callee);
      bool first = true;
      for (ast::NodeId a = ast::down(list); a != 0; a = ast::right(a)) {
        if (!first) out += ", ";
        first = false;
        // The argument node is a wrapper, so its child is what gets printed.
        out += expr(ast::down(a));
      }
      return out + ")";
    }
    default:
      break;
  }
  // Two operands are tested for first, because a binary operator fills slot 1 as well and would
  // otherwise print as unary.
  if (ast::valueKind(node, 2) == ast::kValueNode) {
    return "(" + op + " " + exprOne(ast::getNode(node, 1)) + " " + exprOne(ast::getNode(node, 2)) + ")";
  }
  if (ast::valueKind(node, 1) == ast::kValueNode) return "(" + op + " " + exprOne(ast::getNode(node, 1)) + ")";
  // A kind without a rule of its own appears as its raw line, which makes it visible in a failed
  // comparison.
  return nodeLine(node);
}

std::string nodeLine(ast::NodeId node) {
  const char* name = ast::kindName(node);
  return std::string(name ? name : "?") + slotText(node, 0);
}

std::string tree(ast::NodeId node) {
  std::string out;
  printTree(node, out);
  return out;
}

// Leaves out the node itself and prints its children at depth 0.
std::string children(ast::NodeId node) {
  std::string out;
  for (ast::NodeId c = ast::down(node); c != 0; c = ast::right(c)) printTree(c, out);
  return out;
}

// Counts from 0, so n = 1 takes one step right. Returns 0 if there are too few children.
ast::NodeId ParserTest::child(ast::NodeId node, int n) {
  ast::NodeId c = ast::down(node);
  while (c != 0 && n-- > 0) c = ast::right(c);
  return c;
}

void ParserTest::SetUp() {
  output_ = std::tmpfile();
  ASSERT_NE(output_, nullptr);
  // The output file is new, so reading starts at its beginning.
  outputRead_ = 0;
  msg::installMessages(torvinMessageTable());
  msg::setOutput(output_);
  // The store must exist before the root node can be created in it.
  ASSERT_EQ(ast::initStore(), 0);
  ast::setRoot(ast::createNode(ast::C_root));
  names::initialiseTypeNames();
  parser::resetRegisters();
  directives::resetAttachment();
  directives::installNodeCreationHook();
  // With capture on, comments reach the tree as C_comment nodes, which the tests expect.
  scan::setCommentCapture(true);
  ASSERT_EQ(src::startSourceFile("t.c", 0), 0);
  // Taken right after the source file is started, while its node is the current one. Parsed
  // declarations become children of it.
  fileNode_ = src::currentSourceNode();
}

void ParserTest::TearDown() {
  // A parse that stopped early can leave entries behind. Popping until 0 empties the stack for the
  // next test.
  while (parser::popPending() != 0) {
  }
  src::setNodeCreationHook(nullptr);
  directives::resetAttachment();
  checks::clearFunctionDeclarations();
  names::clearSymbolTable();
  names::clearTypeNameTable();
  parser::resetRegisters();
  src::releaseFrontEnd();
  // The message module must let go of the file before it is closed.
  msg::setOutput(nullptr);
  std::fclose(output_);
}

// Returns the parser's result: 0 for accepted text, 1 after a syntax error and 2 when the parser
// stack is exhausted. Errors in meaning show up only in messages().
int ParserTest::parse(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  // Writing left the position at the end, where the scanner would find nothing to read.
  std::rewind(f);
  scan::resetScanner();
  scan::scanFile(f);
  int result = parser::parseFile();
  // Detaches the scanner before the file it was reading is closed.
  scan::scanFile(nullptr);
  std::fclose(f);
  return result;
}

int ParserTest::parsePath(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  // The value -1 differs from the parser results the tests expect, so an unreadable path is not
  // mistaken for a syntax error.
  if (f == nullptr) return -1;
  scan::resetScanner();
  scan::scanFile(f);
  int result = parser::parseFile();
  scan::scanFile(nullptr);
  std::fclose(f);
  return result;
}

// Returns what was reported since the previous call, so a second call without new messages gives
// an empty string.
std::string ParserTest::messages() {
  // Pending output must be flushed and the position set before a stream can switch from writing to
  // reading.
  std::fflush(output_);
  std::fseek(output_, outputRead_, SEEK_SET);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, output_)) > 0) text.append(buffer, n);
  // Remembers the end of what was read as the start for the next call.
  outputRead_ = std::ftell(output_);
  return text;
}

}  // namespace ptest
