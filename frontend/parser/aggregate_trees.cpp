// Structures, unions, enumerations and initializers.
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/declarator_trees.h"
#include "frontend/parser/expression_trees.h"
#include "frontend/parser/function_typedefs.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/scanner/file_tree.h"

namespace trees {

namespace {

// The anonymous members met so far in each structure definition being
// parsed, innermost last.
std::vector<int> anonymousMembers;

}  // namespace

ast::NodeId structKeyword(int kind) { return src::createNodeHere(kind); }

// Builds a specifier node whose first child is the keyword, with the members to the keyword's
// right. structureLayout depends on that shape: it takes the keyword's right sibling as the first
// member.
ast::NodeId structDefinition(ast::NodeId keyword, names::SymbolEntry* token, ast::NodeId members) {
  names::SymbolEntry* tag = nullptr;
  if (token != nullptr) {
    tag = declaredEntry(token);
    names::setKind(tag, names::kTagName);
  }
  ast::NodeId node = src::createNodeHere(ast::C_struct_or_union_specifier);
  makeFirstChild(node, keyword);
  if (members != 0) ast::appendRight(keyword, members);
  // An untagged definition leaves the keyword's text unset; memberDeclarationWithoutDeclarators
  // recognises an anonymous structure or union by that null text.
  if (tag != nullptr) ast::setText(keyword, 1, tag->name.c_str());
  checks::checkMembers(members);
  // Drops the counter memberListStart pushed for this definition, so the enclosing structure's
  // counter is innermost again before its next anonymous member is numbered.
  if (!anonymousMembers.empty()) anonymousMembers.pop_back();
  names::TypeNameEntry* entry = checks::newTag(names::kStructTag, tag, node);
  ast::setUserPointer(node, entry);
  return node;
}

// Handles a tag used without a member list, as in `struct s *p`. Nothing goes to the right of the
// keyword; the way to the members is the node in the keyword's slot 2, which structureLayout
// follows.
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
    // The tag was not known yet, so this mention enters it, marked incomplete.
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
  // The chain returned here replaces the one passed in: the pending directives and the member node
  // must both see the lowered declarators.
  declarators = lowerFunctionTypedefs(specifiers, declarators, false);
  directives::resolvePendingDeclarations(declarators);
  directives::targets().declaration = declarators;
  // A member declaration whose only declarator was an unnamed bit-field
  // declares nothing and leaves no node in the member list.
  if (declarators == 0) return 0;
  ast::NodeId node = src::createNodeHere(ast::C_struct_declaration);
  makeFirstChild(node, declarators);
  return node;
}

// Has to run before the members of a definition are parsed, once per definition, because
// structDefinition pops one counter. The 0 means that no anonymous member has been numbered yet.
void memberListStart() { anonymousMembers.push_back(0); }

ast::NodeId memberDeclarationWithoutDeclarators(ast::NodeId specifiers) {
  normaliseSpecifiers(specifiers);
  ast::NodeId type = ast::getNode(specifiers, 1);
  ast::NodeId keyword = ast::down(type);
  // Anonymous means a structure or union that has members but no tag. `struct s { int a; };` has a
  // tag and `struct s;` has no members, so neither becomes a member.
  const bool anonymous = ast::kind(type) == ast::C_struct_or_union_specifier && ast::right(keyword) != 0 &&
                         ast::getText(keyword, 1) == nullptr;
  // Anything else declares no member: a tag, an enumeration's constants,
  // or nothing at all.
  if (!anonymous || anonymousMembers.empty()) return specifiers;
  // The inner definition has already popped its own counter, so the last one belongs to the
  // structure around it. Two anonymous unions in one structure are named with the prefix followed
  // by 1 and by 2.
  const std::string name = checks::kAnonymousMemberPrefix + std::to_string(++anonymousMembers.back());
  ast::NodeId member = src::createNodeHere(ast::C_declarator);
  copyPosition(member, type);
  ast::setText(member, 3, name.c_str());
  return memberDeclaration(specifiers, member);
}

ast::NodeId bitField(ast::NodeId declarator, ast::NodeId width) {
  ast::setNode(declarator, 10, width);
  return declarator;
}

// The tree is specifier, then list, then the enumerators as siblings; enumerationIsUnsigned takes
// the same two steps down to reach the first enumerator.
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

// Makes one enumeration specifier per variable, each with a list of one enumerator that stands for
// the variable. `enum color a, b;` gives two specifiers chained in the written order, both with
// color in slot 1, and with a and b in slot 2.
ast::NodeId enumVariables(names::SymbolEntry* tag, const std::vector<names::SymbolEntry*>& variables) {
  const char* tagName = tag ? tag->name.c_str() : "";
  Chain specifiers{0, 0};
  for (names::SymbolEntry* entry : variables) {
    const char* name = entry ? entry->name.c_str() : nullptr;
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
    // enumVariableDeclaration has deleted the variable's declarator by now, so the symbol has to
    // lead to this new node.
    names::setDeclarationNode(entry, item);
    ast::NodeId list = src::createNodeHere(ast::C_enumerator_list);
    makeFirstChild(specifier, list);
    makeFirstChild(list, item);
    checks::declareEnumerators(specifier, item);
    specifiers = chainAppend(specifiers, specifier);
  }
  return specifiers.first;
}

namespace {

// 'enum tag' used as a type stands for the integer type C gives the
// enumeration: unsigned int when no enumerator is negative, int otherwise
// (and int for a tag without a known enumeration). The int specifier made
// for it remembers the tag's identifier until the specifiers are
// normalised.
std::unordered_map<ast::NodeId, names::SymbolEntry*> enumReferences;
// The answer for each enumeration specifier met as a type in this file: its
// enumerators are numbered once, however often it is used.
std::unordered_map<ast::NodeId, bool> unsignedEnumerations;

// Answers false, which stands for int, when the tag is unknown, is not an enumeration's, or has no
// enumeration specifier as its declaration.
bool enumerationIsUnsigned(const char* tagName) {
  names::TypeNameEntry* tag = names::findTag(tagName);
  if (tag == nullptr || tag->code != names::kEnumTag) return false;
  ast::NodeId specifier = tag->declarationNode;
  if (ast::kind(specifier) != ast::C_enum_specifier) return false;
  // The entry starts as true and a negative enumerator turns it to false; later calls return it
  // without numbering again. `{A, B}` numbers 0 and 1 and stays unsigned, while `{A = -1, B}`
  // becomes int.
  auto [known, added] = unsignedEnumerations.try_emplace(specifier, true);
  if (!added) return known->second;
  checks::numberEnumerators(specifier);
  for (ast::NodeId e = ast::down(ast::down(specifier)); e != 0; e = ast::right(e)) {
    if (ast::kind(e) == ast::C_enumerator && ast::getInteger(e, 3) < 0) known->second = false;
  }
  return known->second;
}

// A plain variable: a name without pointer, dimensions, initializer,
// parameters, bit-field width or inner declarator.
bool isPlainVariable(ast::NodeId d) {
  if (ast::kind(d) != ast::C_declarator || ast::down(d) != 0) return false;
  // A slot is filled when its value kind is above kValueNone; among these, slot 2 holds the
  // pointers, 4 the dimensions and 10 the bit-field width.
  for (int slot : {2, 4, 5, 8, 9, 10}) {
    if (ast::valueKind(d, slot) > ast::kValueNone) return false;
  }
  return true;
}

}  // namespace

// The node is an ordinary int specifier; the map entry alone tells it apart until
// takeEnumReference or enumVariableDeclaration removes that entry.
ast::NodeId enumReference(names::SymbolEntry* tag) {
  ast::NodeId node = src::createNodeHere(ast::C_int_specifier);
  if (node != 0) enumReferences[node] = tag;
  return node;
}

// For an int specifier that did not come from an enum tag, answers false and leaves isUnsigned
// untouched. The entry is erased, so each reference is answered once.
bool takeEnumReference(ast::NodeId intSpecifier, bool& isUnsigned) {
  auto found = enumReferences.find(intSpecifier);
  if (found == enumReferences.end()) return false;
  names::SymbolEntry* tag = found->second;
  enumReferences.erase(found);
  // The enumerators are numbered only now, when the reference stands for a
  // type: the list form ('enum tag a, b;') leaves the enumeration as it is.
  isUnsigned = enumerationIsUnsigned(tag ? tag->name.c_str() : "");
  return true;
}

// Swapping with empty containers releases their storage along with the entries. The maps are keyed
// by node id, so an entry kept longer than its node could match an unrelated node with the same
// id.
void forgetEnumReferences() {
  std::vector<int>().swap(anonymousMembers);
  std::unordered_map<ast::NodeId, names::SymbolEntry*>().swap(enumReferences);
  std::unordered_map<ast::NodeId, bool>().swap(unsignedEnumerations);
}

// Rewrites `enum tag a, b;` into the specifiers enumVariables makes. Every test comes before the
// first deletion, so a refusal returns 0 with the trees unchanged; `enum tag a, *b;` is refused
// because b has a pointer.
ast::NodeId enumVariableDeclaration(ast::NodeId specifiers, ast::NodeId declarators) {
  ast::NodeId reference = 0;
  for (ast::NodeId child = ast::down(specifiers); child != 0; child = ast::right(child)) {
    int kind = ast::kind(child);
    if (kind == ast::C_class_typedef_specifier) return 0;
    // Tested before the kind range below, because the reference is itself an int specifier and
    // would be refused there.
    if (enumReferences.count(child) != 0) {
      if (reference != 0) return 0;
      reference = child;
    } else if (kind >= ast::C_void_specifier && kind <= ast::C_typedef_specifier) {
      // Of the type words, signed and unsigned alone may stand beside the reference.
      if (kind != ast::C_signed_specifier && kind != ast::C_unsigned_specifier) return 0;
    } else if (kind == ast::C_struct_or_union_specifier || kind == ast::C_enum_specifier) {
      return 0;
    }
  }
  if (reference == 0 || declarators == 0) return 0;
  std::vector<names::SymbolEntry*> variables;
  for (ast::NodeId d = declarators; d != 0; d = ast::right(d)) {
    if (!isPlainVariable(d)) return 0;
    // The symbols are saved now because the declarators carrying them are deleted next.
    variables.push_back(static_cast<names::SymbolEntry*>(ast::userPointer(d)));
  }
  for (ast::NodeId d = declarators; d != 0;) {
    ast::NodeId next = ast::right(d);
    ast::deleteNode(d);
    d = next;
  }
  // The tag is read before its entry goes, and the entry goes before the node does, so no entry is
  // left under a deleted node's id.
  names::SymbolEntry* tag = enumReferences[reference];
  enumReferences.erase(reference);
  detachChild(specifiers, reference);
  ast::deleteNode(reference);
  std::vector<ast::NodeId> made;
  for (ast::NodeId s = enumVariables(tag, variables); s != 0; s = ast::right(s)) made.push_back(s);
  // Each specifier is put in front, so walking backwards keeps the written order: b goes in first,
  // then a before it. The ids were gathered beforehand because unlinkSiblings cuts the chain being
  // followed.
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    unlinkSiblings(*it);
    prependSpecifier(*it, specifiers);
  }
  return declarationWithoutDeclarators(specifiers);
}

// Slot 2 stays empty when no value is written. The resulting number is a separate value, which
// enumerationIsUnsigned reads from slot 3 after numberEnumerators has run.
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

ast::NodeId emptyInitializerList() {
  // `{}` zeroes every element, as `{0}` does: it is given that tree.
  return initializerList(initializer(postfix(constant("0"))));
}

}  // namespace trees
