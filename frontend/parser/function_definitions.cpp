// Function definitions. The C_function_definition node is made once the
// header is complete and waits on the pending-node stack while the body is
// parsed; its children are the declarator, the old-style parameter
// declarations (if any) and the body's statement list.
#include "frontend/parser/function_definitions.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"

namespace trees {
namespace {

// The name of the function whose body is being parsed.
std::string definedName;

void openDefinition(ast::NodeId declarator) {
  definedName.clear();
  for (ast::NodeId d = declarator; d != 0 && definedName.empty(); d = ast::down(d)) {
    const int k = ast::kind(d);
    if (k != ast::C_declarator && k != ast::C_func_declarator) break;
    if (const char* name = ast::getText(d, 3)) definedName = name;
  }
  ast::NodeId node = src::createNodeHere(ast::C_function_definition);
  parser::registers().openFunction = 1;
  parser::pushPending(node);
  makeFirstChild(node, declarator);
  directives::targets().call = 0;
  directives::targets().functionDeclarator = declarator;
}

// A node made by the parser on its own account: it takes the position of
// the name it stands for and is not offered to the directive attachment.
ast::NodeId impliedNode(int kind, ast::NodeId at) {
  ast::NodeId node = ast::createNode(kind);
  if (node != 0) copyPosition(node, at);
  return node;
}

// 'int name;' for an old-style parameter that no declaration names: such a
// parameter is an int. The declarator is the parameter's declaration node,
// so that its uses in the body refer to it as to a declared one.
ast::NodeId impliedIntDeclaration(ast::NodeId identifier) {
  const char* name = ast::getText(identifier, 1);
  ast::NodeId type = impliedNode(ast::C_int_specifier, identifier);
  ast::NodeId specifiers = impliedNode(ast::C_declaration_specifiers, identifier);
  ast::NodeId declarator = impliedNode(ast::C_declarator, identifier);
  ast::NodeId list = impliedNode(ast::C_declarator_list, identifier);
  ast::NodeId declaration = impliedNode(ast::C_declaration, identifier);
  if (!type || !specifiers || !declarator || !list || !declaration) return 0;
  ast::setNode(specifiers, 1, type);
  ast::setNode(declarator, 1, specifiers);
  ast::setText(declarator, 3, name);
  makeFirstChild(list, declarator);
  makeFirstChild(declaration, list);
  names::SymbolEntry* entry = names::newSymbol(name);
  if (entry != nullptr) {
    entry->line = ast::line(identifier);
    entry->column = ast::column(identifier);
    entry->parameterFlag = 1;
    entry->identifierNode = identifier;
    names::setKind(entry, names::kVariable);
    names::setDeclarationNode(entry, declarator);
    ast::setUserPointer(declarator, entry);
  }
  return declaration;
}

// The declarations of an old-style definition, completed by an implied
// 'int' declaration for each listed parameter that none of them declares.
// Answers the first declaration (0 when there is none at all).
ast::NodeId completeOldStyleDeclarations(ast::NodeId declarator, ast::NodeId declarations) {
  ast::NodeId list = ast::getNode(declarator, 4);
  if (ast::kind(list) != ast::C_identifier_list) return declarations;
  std::unordered_set<std::string_view> declared;
  ast::NodeId last = 0;
  for (ast::NodeId d = declarations; d != 0; d = ast::right(d)) {
    last = d;
    if (ast::kind(d) != ast::C_declaration) continue;
    for (ast::NodeId x = ast::down(ast::down(d)); x != 0; x = ast::right(x)) {
      if (const char* name = ast::getText(x, 3)) declared.insert(name);
    }
  }
  for (ast::NodeId i = ast::down(list); i != 0; i = ast::right(i)) {
    const char* name = ast::getText(i, 1);
    if (ast::kind(i) != ast::C_identifier || name == nullptr || !declared.insert(name).second) continue;
    ast::NodeId implied = impliedIntDeclaration(i);
    if (implied == 0) continue;
    if (last == 0) {
      declarations = implied;
    } else {
      ast::appendRight(last, implied);
    }
    last = implied;
  }
  return declarations;
}

// The node that holds an old-style definition's declarations, to the right
// of the declarator.
void appendParameterDeclarations(ast::NodeId declarator, ast::NodeId declarations) {
  ast::NodeId parameters = src::createNodeHere(ast::C_parameter_declaration);
  makeFirstChild(parameters, declarations);
  if (declarator != 0 && parameters != 0) ast::appendRight(declarator, parameters);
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
  // An identifier list without declarations: every parameter is an int.
  if (ast::kind(ast::getNode(declarator, 4)) == ast::C_identifier_list) {
    if (ast::NodeId implied = completeOldStyleDeclarations(declarator, 0))
      appendParameterDeclarations(declarator, implied);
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
  appendParameterDeclarations(declarator, completeOldStyleDeclarations(declarator, declarations));
  openDefinition(declarator);
}

void functionBodyStart() {
  directives::resolvePendingLoops(0);
  directives::flushPendingFunctions();
}

const char* definedFunctionName() {
  return parser::registers().openFunction != 0 ? definedName.c_str() : nullptr;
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
