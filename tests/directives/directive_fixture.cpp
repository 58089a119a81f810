/*
 * Runs a directive recogniser inside the test process against one hand-made node and gives back,
 * as text, what was hung on it and what was printed. SetUp builds the store, root, registers and
 * source file that makeTarget needs; makeTarget in turn has to come before synthesis or
 * fixedPoint, because they find the node through the shared directives::targets(). Afterwards hung
 * reads the chain from the slot that kindOf names, and messages drains the temporary file that
 * receives the printed output.
 */
#include "directive_fixture.h"

#include "common/messages.h"
#include "frontend/directives/attachment.h"
#include "frontend/directives/recognisers.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace dtest {

std::string chainText(ast::NodeId first) {
  std::string out;
  // The chain is linked through right and ends at 0, so a first of 0 gives an empty string. A node
  // of another kind is marked and the walk goes on behind it.
  for (ast::NodeId d = first; d != 0; d = ast::right(d)) {
    if (!out.empty()) out += "|";
    if (ast::kind(d) != ast::C_directive) {
      out += "<not a directive>";
      continue;
    }
    const char* text = ast::getText(d, 2);
    out += std::to_string(ast::getInteger(d, 1)) + ":" + (text ? text : "<no text>");
  }
  return out;
}

void DirectiveTest::SetUp() {
  output_ = std::tmpfile();
  ASSERT_NE(output_, nullptr);
  read_ = 0;
  msg::installMessages(torvinMessageTable());
  msg::setOutput(output_);
  ASSERT_EQ(ast::initStore(), 0);
  ast::setRoot(ast::createNode(ast::C_root));
  parser::resetRegisters();
  directives::resetAttachment();
  directives::resetRecognition();
  directives::installNodeCreationHook();
  scan::resetScanner();
  ASSERT_EQ(src::startSourceFile("t.c", 0), 0);
}

void DirectiveTest::TearDown() {
  src::setNodeCreationHook(nullptr);
  directives::resetAttachment();
  directives::resetRecognition();
  parser::resetRegisters();
  src::releaseFrontEnd();
  // Messages are pointed away from the file before it is closed, so that no closed stream stays
  // set as their output.
  msg::setOutput(nullptr);
  std::fclose(output_);
}

namespace {

struct TargetKind {
  int kind;
  int slot;
};

TargetKind kindOf(Target target) {
  switch (target) {
    case Target::kDeclaration: return {ast::C_declarator, 7};
    case Target::kFunctionDeclarator: return {ast::C_declarator, 5};
    case Target::kCall: return {ast::C_funccall_statement, 1};
    case Target::kForLoop: return {ast::C_for_statement, 1};
    case Target::kWhileLoop: return {ast::C_while_statement, 1};
    case Target::kIf: return {ast::C_if_statement, 1};
    case Target::kSwitch: return {ast::C_switch_statement, 1};
    case Target::kBlockBegin: return {ast::C_block_begin_statement, 1};
    case Target::kBlockEnd: return {ast::C_block_end_statement, 1};
    case Target::kOperator: return {ast::C_mul_operator, 3};
    case Target::kNone: break;
  }
  return {ast::C_statement, 1};
}

}  // namespace

ast::NodeId DirectiveTest::makeTarget(Target target) {
  ast::NodeId node = src::createNodeHere(kindOf(target).kind);
  directives::Targets& t = directives::targets();
  // Clearing first leaves the new node as the sole target. With kNone no target is set, yet a
  // C_statement node is still returned.
  t = directives::Targets{};
  switch (target) {
    case Target::kDeclaration: t.declaration = node; break;
    case Target::kFunctionDeclarator: t.functionDeclarator = node; break;
    case Target::kCall: t.call = node; break;
    case Target::kForLoop:
    case Target::kWhileLoop: t.loop = node; break;
    case Target::kIf: t.ifStatement = node; break;
    case Target::kSwitch: t.switchStatement = node; break;
    case Target::kBlockBegin: t.blockBegin = node; break;
    case Target::kBlockEnd: t.blockEnd = node; break;
    case Target::kOperator: t.operatorNode = node; break;
    case Target::kNone: break;
  }
  return node;
}

std::string DirectiveTest::hung(ast::NodeId node, Target target) {
  return chainText(ast::getNode(node, kindOf(target).slot));
}

void DirectiveTest::synthesis(const char* text) { directives::recogniseSynthesis(text); }
void DirectiveTest::fixedPoint(const char* text) { directives::recogniseFixedPoint(text); }

std::string DirectiveTest::messages() {
  std::fflush(output_);
  long end = std::ftell(output_);
  std::string text(static_cast<std::size_t>(end - read_), '\0');
  // The stream is both written and read, and C requires a seek between the two directions: one to
  // the old mark before fread, one to the end before printing resumes. With read_ at 40 and end at
  // 95, 55 bytes are returned.
  std::fseek(output_, read_, SEEK_SET);
  if (!text.empty() && std::fread(text.data(), 1, text.size(), output_) != text.size()) text.clear();
  std::fseek(output_, end, SEEK_SET);
  read_ = end;
  return text;
}

}  // namespace dtest
