// Function definitions. The C_function_definition node is made once the
// header is complete and waits on the pending-node stack while the body is
// parsed; its children are the declarator, the old-style parameter
// declarations (if any) and the body's statement list.
#include "frontend/parser/function_definitions.h"

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"

namespace trees {
namespace {

void openDefinition(ast::NodeId declarator) {
  ast::NodeId node = src::createNodeHere(ast::C_function_definition);
  parser::registers().openFunction = 1;
  parser::pushPending(node);
  makeFirstChild(node, declarator);
  directives::targets().call = 0;
  directives::targets().functionDeclarator = declarator;
}

}  // namespace

void functionHeader(ast::NodeId specifiers, ast::NodeId declarator) {
  int level = ++parser::registers().scopeLevel;
  checks::checkParameterNames(declarator, level);
  if (specifiers != 0) {
    normaliseSpecifiers(specifiers);
    attachSpecifiers(specifiers, declarator);
    instantiateParameterStructures(declarator);
    checks::checkFunctionDeclaration(declarator, 1);
  } else {
    checks::checkFunctionDeclaration(declarator, 1);
    instantiateParameterStructures(declarator);
  }
  openDefinition(declarator);
}

void oldStyleHeaderStart(ast::NodeId declarator) {
  int level = ++parser::registers().scopeLevel;
  checks::checkParameterNames(ast::down(declarator), level);
}

void oldStyleHeader(ast::NodeId specifiers, ast::NodeId declarator, ast::NodeId declarations) {
  if (specifiers != 0) {
    normaliseSpecifiers(specifiers);
    attachSpecifiers(specifiers, declarator);
  }
  checks::checkOldStyleParameters(declarator, ast::getNode(declarator, 4), declarations);
  ast::NodeId parameters = src::createNodeHere(ast::C_parameter_declaration);
  makeFirstChild(parameters, declarations);
  if (declarator != 0 && parameters != 0) ast::appendRight(declarator, parameters);
  openDefinition(declarator);
}

void functionBodyStart() {
  directives::resolvePendingLoops(0);
  directives::flushPendingFunctions();
}

ast::NodeId functionEnd(ast::NodeId statementList) {
  parser::ParserRegisters& registers = parser::registers();
  registers.openFunction = 0;
  names::closeSymbolScope();
  names::closeTypeScope();
  --registers.scopeLevel;
  directives::resolvePendingLoops(0);
  directives::flushPendingFunctions();
  ast::NodeId node = parser::popPending();
  if (statementList != 0) {
    if (ast::NodeId declarator = ast::down(node)) {
      ast::appendRight(declarator, statementList);
    } else {
      makeFirstChild(node, statementList);
    }
  }
  registers.lastNode = node;
  return node;
}

}  // namespace trees
