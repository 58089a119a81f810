// Structures, unions, enumerations and initializers.
#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/declarator_trees.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/scanner/file_tree.h"

namespace trees {

ast::NodeId structKeyword(int kind) { return src::createNodeHere(kind); }

ast::NodeId structDefinition(ast::NodeId keyword, names::SymbolEntry* token, ast::NodeId members) {
  names::SymbolEntry* tag = nullptr;
  if (token != nullptr) {
    tag = declaredEntry(token);
    names::setKind(tag, names::kTagName);
  }
  ast::NodeId node = src::createNodeHere(ast::C_struct_or_union_specifier);
  makeFirstChild(node, keyword);
  if (members != 0) ast::appendRight(keyword, members);
  if (tag != nullptr) ast::setText(keyword, 1, tag->name.c_str());
  checks::checkMembers(members);
  names::TypeNameEntry* entry = checks::newTag(names::kStructTag, tag, node);
  ast::setUserPointer(node, entry);
  return node;
}

ast::NodeId structReference(ast::NodeId keyword, names::SymbolEntry* token) {
  names::SymbolEntry* symbol = declaredEntry(token);
  names::setKind(symbol, names::kTagName);
  ast::NodeId node = src::createNodeHere(ast::C_struct_or_union_specifier);
  makeFirstChild(node, keyword);
  ast::setUserPointer(keyword, symbol);
  const char* name = symbol ? symbol->name.c_str() : "";
  names::TypeNameEntry* tag = names::findTag(name);
  if (tag == nullptr) {
    tag = checks::newTag(names::kStructTag, symbol, node);
    if (tag != nullptr) tag->incomplete = 1;
  }
  ast::setUserPointer(node, tag);
  ast::setText(keyword, 1, name);
  if (tag != nullptr) ast::setNode(keyword, 2, tag->declarationNode);
  return node;
}

ast::NodeId memberDeclaration(ast::NodeId specifiers, ast::NodeId declarators) {
  normaliseSpecifiers(specifiers);
  attachSpecifiers(specifiers, declarators);
  directives::resolvePendingDeclarations(declarators);
  directives::targets().declaration = declarators;
  // A member declaration whose only declarator was an unnamed bit-field
  // declares nothing and leaves no node in the member list.
  if (declarators == 0) return 0;
  ast::NodeId node = src::createNodeHere(ast::C_struct_declaration);
  makeFirstChild(node, declarators);
  return node;
}

ast::NodeId memberDeclarationWithoutDeclarators(ast::NodeId specifiers) {
  normaliseSpecifiers(specifiers);
  return specifiers;
}

ast::NodeId bitField(ast::NodeId declarator, ast::NodeId width) {
  ast::setNode(declarator, 10, width);
  return declarator;
}

ast::NodeId enumDefinition(names::SymbolEntry* tag, ast::NodeId enumerators) {
  ast::NodeId node = src::createNodeHere(ast::C_enum_specifier);
  if (tag != nullptr) ast::setText(node, 1, tag->name.c_str());
  names::TypeNameEntry* entry = checks::newTag(names::kEnumTag, tag, node);
  ast::setUserPointer(node, entry);
  ast::NodeId list = src::createNodeHere(ast::C_enumerator_list);
  makeFirstChild(node, list);
  makeFirstChild(list, enumerators);
  checks::declareEnumerators(tag != nullptr ? node : 0, enumerators);
  return node;
}

ast::NodeId enumVariables(names::SymbolEntry* tag, ast::NodeId identifiers) {
  const char* tagName = tag ? tag->name.c_str() : "";
  Chain specifiers{0, 0};
  for (ast::NodeId identifier = identifiers; identifier != 0; identifier = ast::right(identifier)) {
    const char* name = ast::getText(identifier, 1);
    auto* entry = static_cast<names::SymbolEntry*>(ast::userPointer(identifier));
    ast::NodeId specifier = src::createNodeHere(ast::C_enum_specifier);
    ast::setText(specifier, 1, tagName);
    names::TypeNameEntry* tagEntry = names::findTag(tagName);
    if (tagEntry == nullptr) tagEntry = checks::newTag(names::kEnumTag, tag, specifier);
    if (name) ast::setText(specifier, 2, name);
    ast::setUserPointer(specifier, tagEntry);
    ast::NodeId item = src::createNodeHere(ast::C_enumerator);
    if (name) ast::setText(item, 1, name);
    ast::setNode(item, 4, specifier);
    ast::setUserPointer(item, entry);
    names::setDeclarationNode(entry, item);
    ast::NodeId list = src::createNodeHere(ast::C_enumerator_list);
    makeFirstChild(specifier, list);
    makeFirstChild(list, item);
    checks::declareEnumerators(specifier, item);
    specifiers = chainAppend(specifiers, specifier);
  }
  return specifiers.first;
}

ast::NodeId enumerator(names::SymbolEntry* entry, ast::NodeId value) {
  ast::NodeId node = src::createNodeHere(ast::C_enumerator);
  if (entry != nullptr) ast::setText(node, 1, entry->name.c_str());
  if (value != 0) ast::setNode(node, 2, value);
  ast::setUserPointer(node, entry);
  names::setDeclarationNode(entry, node);
  return node;
}

ast::NodeId initializer(ast::NodeId expression) {
  ast::NodeId node = src::createNodeHere(ast::C_initializer);
  makeFirstChild(node, expression);
  return node;
}

ast::NodeId initializerList(ast::NodeId first) {
  ast::NodeId node = src::createNodeHere(ast::C_initializer_list);
  makeFirstChild(node, first);
  return node;
}

}  // namespace trees
