// The front end's knowledge of names while a file is parsed: the keyword
// table, the symbol table of identifiers with its scopes, and the type-name
// table of basic types, typedef names and structure, union and enumeration
// tags. Both tables are lists, newest entry first; a per-name index beside
// each list keeps every lookup independent of the table's length.
//
// Entries stay where they are until their scope closes or the table is
// cleared. Their names and links must not change: the indexes file an entry
// under the name it was made with. A symbol's kind, namespace and
// declaration node change only through the setters below, so that every
// symbol lookup answers in constant time however many entries share a name.
#pragma once

#include <string>

#include "common/node_store.h"

namespace names {

// Symbol kinds.
enum SymbolKind : int {
  kUndeclared = 0,
  kFunction = 1,
  kOldStyleParameter = 2,
  kVariable = 3,  // variable or parameter
  kLabel = 4,
  kTagName = 9,   // structure or union tag name
  kEnumerationConstant = 12,
};

// Namespaces.
constexpr int kOrdinaryNamespace = 0;  // identifiers and tag names
constexpr int kLabelNamespace = 2;

struct SymbolNameRecord;  // the table's per-name bookkeeping

// One symbol. Kind, namespace and declaration node decide which lookups see
// the entry, so the table must know of every change to them: they are read
// through the getters and changed only through setKind, setNameSpace and
// setDeclarationNode below. Scope level, position, parameter flag and
// identifier node may change freely; the name and the links may not.
struct SymbolEntry {
  std::string name;
  int scopeLevel = 0;
  int line = 0;
  int column = 0;
  int parameterFlag = 0;
  ast::NodeId identifierNode = 0;
  SymbolEntry* next = nullptr;  // the next older entry
  // Index bookkeeping: the next older entry with the same name.
  SymbolEntry* nextSameName = nullptr;

  SymbolEntry() = default;
  // An entry is known to the table by its address; a copy would share its
  // bookkeeping.
  SymbolEntry(const SymbolEntry&) = delete;
  SymbolEntry& operator=(const SymbolEntry&) = delete;

  int kind() const { return kind_; }
  int nameSpace() const { return nameSpace_; }
  ast::NodeId declarationNode() const { return declarationNode_; }

 private:
  friend struct SymbolIndex;  // the table's own code, behind the setters

  // Links of one per-name sub-list, newest member first.
  struct SubListLinks {
    SymbolEntry* newer = nullptr;
    SymbolEntry* older = nullptr;
    bool member = false;
  };

  int kind_ = kUndeclared;
  int nameSpace_ = kOrdinaryNamespace;
  ast::NodeId declarationNode_ = 0;
  // Creation order across the whole table, for placing an entry among the
  // other entries of its name.
  unsigned long long sequence_ = 0;
  SymbolNameRecord* record_ = nullptr;  // nullptr when not in the table
  // 0: kind != 0; 1: visible to a namespace search; 2: has a declaration node.
  SubListLinks subLists_[3];
};

// The only ways to change the fields the lookups depend on. They take any
// entry, including one that is not the newest of its name, and keep every
// lookup up to date; a null entry is ignored.
void setKind(SymbolEntry* entry, int kind);
void setNameSpace(SymbolEntry* entry, int nameSpace);
void setDeclarationNode(SymbolEntry* entry, ast::NodeId node);

// Type-name codes.
enum TypeCode : int {
  kTypedefName = 0,
  kVoidType = 1,
  kCharType = 2,
  kShortType = 3,
  kIntType = 4,
  kLongType = 5,
  kLongLongType = 6,
  kBoolType = 7,
  kFloatType = 8,
  kDoubleType = 9,
  kSignedType = 21,
  kUnsignedType = 22,
  kStructTag = 30,  // structure or union tag
  kEnumTag = 32,
};

struct TypeNameEntry {
  int code = kTypedefName;
  bool hasTypeName = false;
  std::string typeName;  // basic types and typedef names
  std::string tagName;   // tags; empty for an anonymous one
  int scopeLevel = 0;    // -1 for the basic and platform types
  ast::NodeId declarationNode = 0;
  int incomplete = 0;
  TypeNameEntry* next = nullptr;  // the next older entry
  TypeNameEntry* nextSameName = nullptr;  // index bookkeeping
};

// ---- keywords ----
// A keyword's token code and the word whose meaning it has: the keyword
// itself, or for another spelling of a word the word ("__signed__" means
// "signed", "__volatile__" means "volatile").
struct Keyword {
  int code = 0;
  const char* meaning = nullptr;
};
// The keyword, or nullptr when the word is no keyword.
const Keyword* findKeyword(const char* word);
// The keyword's token code, or 0 when the word is no keyword.
int keywordCode(const char* word);

// ---- symbol table ----
// New entry (kind 0) with the current scope level and the scanner's current
// line and token column, at the head of the list; nullptr for a null name.
SymbolEntry* newSymbol(const char* name);
SymbolEntry* findSymbol(const char* name);  // newest entry of kind != 0
SymbolEntry* findInNamespace(const char* name, int nameSpace);
SymbolEntry* symbolInNamespace(SymbolEntry* entry, int nameSpace);
SymbolEntry* findValuedSymbol(const char* name, int nameSpace);
void closeSymbolScope();
void clearSymbolTable();
SymbolEntry* symbolTableHead();  // newest entry, for tests and walks

// ---- type-name table ----
void initialiseTypeNames();  // basic and platform types, once per run
TypeNameEntry* findTypeName(const char* name);
TypeNameEntry* findTag(const char* tagName);
TypeNameEntry* newTagEntry(int code, const char* tagName, ast::NodeId declarationNode);
TypeNameEntry* newTypeName(const char* name, ast::NodeId declarator);
void closeTypeScope();
void clearFileTypeScope();
void clearTypeNameTable();
TypeNameEntry* typeNameTableHead();

}  // namespace names
