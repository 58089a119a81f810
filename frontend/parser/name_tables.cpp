#include "frontend/parser/name_tables.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/memory.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/scanner.h"

namespace names {
namespace {

// ---------------------------------------------------------------------------
// Keywords

// A spelling, its token code and, for another spelling of a word (GNU's
// "__signed__", C99's "restrict"), the word whose meaning it has.
struct KeywordRow {
  const char* spelling;
  int code;
  const char* meaning = nullptr;  // the spelling itself when none
};

// The table in its search order. Every spelling occurs once, so a hash
// lookup answers what a front-to-back scan would. The rows after
// "__restrict" are the other spellings of words above them; "__attribute"
// is skipped by the scanner before any lookup, as "__attribute__" is.
constexpr KeywordRow kKeywords[] = {
    {"auto", 277},          {"break", 264},          {"case", 262},
    {"char", 291},          {"const", 282},          {"volatile", 283},
    {"continue", 265},      {"default", 263},        {"do", 269},
    {"double", 292},        {"else", 261},           {"enum", 260},
    {"extern", 278},        {"float", 293},          {"for", 267},
    {"goto", 271},          {"if", 266},             {"int", 294},
    {"long", 295},          {"return", 272},         {"register", 279},
    {"short", 296},         {"signed", 297},         {"static", 280},
    {"switch", 270},        {"struct", 258},         {"typedef", 281},
    {"union", 259},         {"unsigned", 298},       {"void", 299},
    {"while", 268},         {"sizeof", 273},         {"_Bool", 300},
    {"inline", 284},        {"__const", 282},        {"__extension__", 286},
    {"__attribute__", 287}, {"__builtin_va_list", 295}, {"__inline__", 285},
    {"__inline", 289},      {"__restrict", 288},
    {"__const__", 282, "const"},         {"__volatile", 283, "volatile"},
    {"__volatile__", 283, "volatile"},   {"__signed", 297, "signed"},
    {"__signed__", 297, "signed"},       {"restrict", 288, "__restrict"},
    {"__restrict__", 288, "__restrict"}, {"__attribute", 287, "__attribute__"},
    {"_Noreturn", 284, "inline"},
    {"_Atomic", 360},                    {"_Alignof", 361},
    {"__alignof__", 361, "_Alignof"},    {"__alignof", 361, "_Alignof"},
    {"_Thread_local", 362},              {"__thread", 362, "_Thread_local"},
    {"_Static_assert", 363},             {"_Complex", 364},
    {"__complex__", 364, "_Complex"},    {"_Imaginary", 364},
    {"__builtin_va_arg", 366},
};

const std::unordered_map<std::string_view, Keyword>& keywordIndex() {
  static const std::unordered_map<std::string_view, Keyword> index = [] {
    std::unordered_map<std::string_view, Keyword> built;
    built.reserve(std::size(kKeywords) * 2);
    // emplace keeps the first row of a spelling, as a scan in order would.
    for (const KeywordRow& row : kKeywords) {
      built.emplace(row.spelling, Keyword{row.code, row.meaning ? row.meaning : row.spelling});
    }
    return built;
  }();
  return index;
}

// ---------------------------------------------------------------------------
// Per-name indexes of the type-name table. Each maps a name to the newest
// entry carrying it; older entries of the same name follow through
// nextSameName. Entries are only ever added at the head of their table and
// removed from the head, so the head of a table is always the newest entry
// of its name and keeping an index up to date costs O(1) per entry. The
// symbol table keeps richer per-name records (below) on the same hashing.

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <typename Entry>
using NameIndex = std::unordered_map<std::string, Entry*, NameHash, NameEqual>;

template <typename Entry>
Entry* newestNamed(const NameIndex<Entry>& index, const char* name) {
  if (!name) return nullptr;
  auto found = index.find(std::string_view(name));
  return found == index.end() ? nullptr : found->second;
}

// Puts `entry` in front of the entries named `key`. May throw bad_alloc.
template <typename Entry>
void indexEntry(NameIndex<Entry>& index, const std::string& key, Entry* entry) {
  auto [slot, inserted] = index.try_emplace(key, entry);
  if (!inserted) {
    entry->nextSameName = slot->second;
    slot->second = entry;
  }
}

// Takes `entry` out of the index when it is the newest entry named `key`;
// answers whether it was.
template <typename Entry>
bool unindexEntry(NameIndex<Entry>& index, const std::string& key, Entry* entry) {
  auto found = index.find(std::string_view(key));
  if (found == index.end() || found->second != entry) return false;
  if (entry->nextSameName) {
    found->second = entry->nextSameName;
  } else {
    index.erase(found);
  }
  return true;
}

int currentScopeLevel() { return parser::registers().scopeLevel; }

}  // namespace

// ---------------------------------------------------------------------------
// Symbol table state.
//
// Every name has a record holding all its entries (newest first, through
// nextSameName) and, as sub-lists of those, the entries each lookup wants:
// the declared ones (kind != 0), and per namespace the ones a namespace
// search sees (kind neither 2 nor 10) and the ones with a declaration node.
// Each lookup answers with the newest member of one sub-list. The sub-lists
// are doubly linked in creation order, so that leaving one costs O(1), and
// the setters move an entry in or out as its fields change.

namespace {

enum SubListId : int { kDeclaredList = 0, kVisibleList = 1, kValuedList = 2 };

bool isDeclaredKind(int kind) { return kind != kUndeclared; }
bool isVisibleKind(int kind) { return kind != kOldStyleParameter && kind != 10; }

}  // namespace

struct SymbolNameRecord {
  struct SubList {
    SymbolEntry* newest = nullptr;
    SymbolEntry* oldest = nullptr;
    bool empty() const { return newest == nullptr; }
  };
  struct NamespaceLists {
    int nameSpace = kOrdinaryNamespace;
    SubList visible;
    SubList valued;
    bool empty() const { return visible.empty() && valued.empty(); }
  };

  const std::string* key = nullptr;  // the index's own copy of the name
  SymbolEntry* newest = nullptr;     // every entry of the name
  SubList declared;
  // Nearly every name lives in one namespace: the first one is held here,
  // further ones (labels, mostly) in `more`. The first slot is free while
  // both its lists are empty; slots in `more` go as soon as they empty.
  NamespaceLists first;
  std::vector<NamespaceLists> more;

  NamespaceLists* find(int nameSpace) {
    if (!first.empty() && first.nameSpace == nameSpace) return &first;
    for (NamespaceLists& lists : more) {
      if (lists.nameSpace == nameSpace) return &lists;
    }
    return nullptr;
  }

  // The slot of a namespace, made when missing. May throw bad_alloc; the
  // pointer stays valid until a slot is acquired or dropped.
  NamespaceLists* acquire(int nameSpace) {
    if (NamespaceLists* found = find(nameSpace)) return found;
    if (first.empty()) {
      first = NamespaceLists{};
      first.nameSpace = nameSpace;
      return &first;
    }
    more.push_back(NamespaceLists{});
    more.back().nameSpace = nameSpace;
    return &more.back();
  }

  void dropIfEmpty(NamespaceLists* lists) {
    if (!lists || lists == &first || !lists->empty()) return;
    *lists = more.back();
    more.pop_back();
  }
};

namespace {

SymbolEntry* symbolHead = nullptr;
unsigned long long symbolSequence = 0;  // never reused within a run
std::unordered_map<std::string, SymbolNameRecord, NameHash, NameEqual> symbolIndex;

SymbolNameRecord* recordNamed(const char* name) {
  if (!name) return nullptr;
  auto found = symbolIndex.find(std::string_view(name));
  return found == symbolIndex.end() ? nullptr : &found->second;
}

}  // namespace

// Everything that touches an entry's private fields.
struct SymbolIndex {
  using Links = SymbolEntry::SubListLinks;
  using SubList = SymbolNameRecord::SubList;
  using NamespaceLists = SymbolNameRecord::NamespaceLists;

  static Links& links(SymbolEntry* entry, int list) { return entry->subLists_[list]; }

  // Whether `other` sits in the sub-list `list` that `entry` is about to
  // join; the namespace lists are told apart by the namespace.
  static bool sharesList(const SymbolEntry* other, const SymbolEntry* entry, int list) {
    return other->subLists_[list].member &&
           (list == kDeclaredList || other->nameSpace_ == entry->nameSpace_);
  }

  // Links `entry` right after (older than) `above`, a member of `sub`.
  static void linkBelow(SubList& sub, SymbolEntry* above, SymbolEntry* entry, int list) {
    Links& link = links(entry, list);
    Links& aboveLink = links(above, list);
    link.newer = above;
    link.older = aboveLink.older;
    if (aboveLink.older) {
      links(aboveLink.older, list).newer = entry;
    } else {
      sub.oldest = entry;
    }
    aboveLink.older = entry;
  }

  // Links `entry` right before (newer than) `below`, a member of `sub`.
  static void linkAbove(SubList& sub, SymbolEntry* below, SymbolEntry* entry, int list) {
    Links& link = links(entry, list);
    Links& belowLink = links(below, list);
    link.older = below;
    link.newer = belowLink.newer;
    if (belowLink.newer) {
      links(belowLink.newer, list).older = entry;
    } else {
      sub.newest = entry;
    }
    belowLink.newer = entry;
  }

  // Puts `entry` into `sub` at its place in creation order. An entry newer
  // than every member (a new entry, or one changed while it is the newest of
  // its kind) goes to the front at once. Otherwise two walks run in turns
  // and the first to find the place wins: one down the sub-list from its
  // newest member, one down all older entries of the name from `entry`
  // itself. The cost is the shorter of the two walks; the second one keeps
  // a change to an old entry cheap when many newer members lie above it,
  // the first one when many entries of other kinds lie below it.
  static void insert(SubList& sub, SymbolEntry* entry, int list) {
    Links& link = links(entry, list);
    link.member = true;
    SymbolEntry* front = sub.newest;
    if (!front || front->sequence_ < entry->sequence_) {
      link.newer = nullptr;
      link.older = front;
      if (front) {
        links(front, list).newer = entry;
      } else {
        sub.oldest = entry;
      }
      sub.newest = entry;
      return;
    }
    SymbolEntry* above = front;                 // a member newer than `entry`
    SymbolEntry* below = entry->nextSameName;   // an entry older than `entry`
    for (;;) {
      SymbolEntry* next = links(above, list).older;
      if (!next || next->sequence_ < entry->sequence_) {
        linkBelow(sub, above, entry, list);
        return;
      }
      above = next;
      if (!below) {  // no older member: `entry` becomes the oldest
        linkBelow(sub, sub.oldest, entry, list);
        return;
      }
      if (sharesList(below, entry, list)) {
        linkAbove(sub, below, entry, list);
        return;
      }
      below = below->nextSameName;
    }
  }

  static void remove(SubList& sub, SymbolEntry* entry, int list) {
    Links& link = links(entry, list);
    if (link.newer) {
      links(link.newer, list).older = link.older;
    } else {
      sub.newest = link.older;
    }
    if (link.older) {
      links(link.older, list).newer = link.newer;
    } else {
      sub.oldest = link.newer;
    }
    link = Links{};
  }

  static SymbolEntry* make(const char* name, int nameSpace) {
    if (!name) return nullptr;
    SymbolEntry* entry = nullptr;
    SymbolNameRecord* record = nullptr;
    NamespaceLists* lists = nullptr;
    try {
      entry = new SymbolEntry;
      entry->name = name;
      auto slot = symbolIndex.try_emplace(entry->name).first;
      record = &slot->second;
      record->key = &slot->first;
      lists = record->acquire(nameSpace);
    } catch (const std::bad_alloc&) {
      if (record && !record->newest) {
        auto found = symbolIndex.find(std::string_view(entry->name));
        if (found != symbolIndex.end()) symbolIndex.erase(found);
      }
      delete entry;
      mem::reportMemoryFailure();
      return nullptr;
    }
    entry->scopeLevel = currentScopeLevel();
    entry->line = scan::currentLine();
    entry->column = scan::tokenColumn();
    entry->nameSpace_ = nameSpace;
    entry->sequence_ = ++symbolSequence;
    entry->record_ = record;
    entry->nextSameName = record->newest;
    record->newest = entry;
    // A new entry has kind 0 and no declaration node: only a namespace
    // search sees it.
    insert(lists->visible, entry, kVisibleList);
    entry->next = symbolHead;
    symbolHead = entry;
    return entry;
  }

  // Takes `entry` out of every sub-list and out of its name's record,
  // dropping the record with its last entry.
  static void unindex(SymbolEntry* entry) {
    SymbolNameRecord* record = entry->record_;
    if (!record) return;
    if (entry->subLists_[kDeclaredList].member) remove(record->declared, entry, kDeclaredList);
    if (entry->subLists_[kVisibleList].member || entry->subLists_[kValuedList].member) {
      NamespaceLists* lists = record->find(entry->nameSpace_);
      if (entry->subLists_[kVisibleList].member) remove(lists->visible, entry, kVisibleList);
      if (entry->subLists_[kValuedList].member) remove(lists->valued, entry, kValuedList);
      record->dropIfEmpty(lists);
    }
    // Entries leave from the head of the table, so this is the newest entry
    // of its name; the walk is only a guard.
    SymbolEntry** link = &record->newest;
    while (*link && *link != entry) link = &(*link)->nextSameName;
    if (*link) *link = entry->nextSameName;
    entry->record_ = nullptr;
    if (!record->newest) {
      auto found = symbolIndex.find(std::string_view(*record->key));
      if (found != symbolIndex.end()) symbolIndex.erase(found);
    }
  }

  static void setKind(SymbolEntry* entry, int kind) {
    if (!entry || entry->kind_ == kind) return;
    SymbolNameRecord* record = entry->record_;
    const bool wasDeclared = isDeclaredKind(entry->kind_);
    const bool isDeclared = isDeclaredKind(kind);
    const bool wasVisible = isVisibleKind(entry->kind_);
    const bool isVisible = isVisibleKind(kind);
    if (!record) {
      entry->kind_ = kind;
      return;
    }
    NamespaceLists* lists = nullptr;
    if (wasVisible != isVisible) {
      try {
        lists = record->acquire(entry->nameSpace_);
      } catch (const std::bad_alloc&) {
        mem::reportMemoryFailure();
        return;
      }
    }
    if (wasDeclared && !isDeclared) remove(record->declared, entry, kDeclaredList);
    if (wasVisible && !isVisible) remove(lists->visible, entry, kVisibleList);
    entry->kind_ = kind;
    if (!wasDeclared && isDeclared) insert(record->declared, entry, kDeclaredList);
    if (!wasVisible && isVisible) insert(lists->visible, entry, kVisibleList);
    record->dropIfEmpty(lists);
  }

  static void setNameSpace(SymbolEntry* entry, int nameSpace) {
    if (!entry || entry->nameSpace_ == nameSpace) return;
    SymbolNameRecord* record = entry->record_;
    const bool visible = entry->subLists_[kVisibleList].member;
    const bool valued = entry->subLists_[kValuedList].member;
    if (!record || (!visible && !valued)) {
      entry->nameSpace_ = nameSpace;
      return;
    }
    NamespaceLists* target = nullptr;
    try {
      target = record->acquire(nameSpace);
    } catch (const std::bad_alloc&) {
      mem::reportMemoryFailure();
      return;
    }
    NamespaceLists* source = record->find(entry->nameSpace_);
    if (visible) remove(source->visible, entry, kVisibleList);
    if (valued) remove(source->valued, entry, kValuedList);
    entry->nameSpace_ = nameSpace;
    if (visible) insert(target->visible, entry, kVisibleList);
    if (valued) insert(target->valued, entry, kValuedList);
    record->dropIfEmpty(source);
  }

  static void setDeclarationNode(SymbolEntry* entry, ast::NodeId node) {
    if (!entry || entry->declarationNode_ == node) return;
    SymbolNameRecord* record = entry->record_;
    const bool wasValued = entry->declarationNode_ != 0;
    const bool isValued = node != 0;
    if (!record || wasValued == isValued) {
      entry->declarationNode_ = node;
      return;
    }
    NamespaceLists* lists = nullptr;
    try {
      lists = record->acquire(entry->nameSpace_);
    } catch (const std::bad_alloc&) {
      mem::reportMemoryFailure();
      return;
    }
    if (wasValued) remove(lists->valued, entry, kValuedList);
    entry->declarationNode_ = node;
    if (isValued) insert(lists->valued, entry, kValuedList);
    record->dropIfEmpty(lists);
  }

  static SymbolEntry* newestDeclared(const char* name) {
    SymbolNameRecord* record = recordNamed(name);
    return record ? record->declared.newest : nullptr;
  }

  static NamespaceLists* namespaceLists(const char* name, int nameSpace) {
    SymbolNameRecord* record = recordNamed(name);
    return record ? record->find(nameSpace) : nullptr;
  }
};

namespace {

// Unlinks and frees the head entry of the symbol table.
void removeSymbolHead() {
  SymbolEntry* entry = symbolHead;
  symbolHead = entry->next;
  SymbolIndex::unindex(entry);
  delete entry;
}

// ---------------------------------------------------------------------------
// Type-name table state: basic types and typedef names are indexed by their
// type name, tags by their tag name.

TypeNameEntry* typeHead = nullptr;
NameIndex<TypeNameEntry> typeNameIndex;
NameIndex<TypeNameEntry> tagIndex;

bool isTagCode(int code) { return code >= 30 && code <= 32; }

TypeNameEntry* makeTypeName(int code, const char* name, int scopeLevel,
                            ast::NodeId declarationNode) {
  if (!name) return nullptr;
  TypeNameEntry* entry = nullptr;
  try {
    entry = new TypeNameEntry;
    entry->code = code;
    entry->hasTypeName = true;
    entry->typeName = name;
    entry->scopeLevel = scopeLevel;
    entry->declarationNode = declarationNode;
    indexEntry(typeNameIndex, entry->typeName, entry);
  } catch (const std::bad_alloc&) {
    delete entry;
    mem::reportMemoryFailure();
    return nullptr;
  }
  entry->next = typeHead;
  typeHead = entry;
  return entry;
}

void removeTypeHead() {
  TypeNameEntry* entry = typeHead;
  typeHead = entry->next;
  // An entry sits in the index its name was filed under when it was made.
  if (!(entry->hasTypeName && unindexEntry(typeNameIndex, entry->typeName, entry))) {
    unindexEntry(tagIndex, entry->tagName, entry);
  }
  delete entry;
}

struct BasicType {
  int code;
  const char* name;
};

// The basic types in creation order, then the platform's extra floating
// types, which the system headers use like basic types.
constexpr BasicType kBasicTypes[] = {
    {kVoidType, "void"},       {kCharType, "char"},
    {kShortType, "short"},     {kIntType, "int"},
    {kLongType, "long"},       {kLongLongType, "long long"},
    {kBoolType, "_Bool"},      {kFloatType, "float"},
    {kDoubleType, "double"},   {kSignedType, "signed"},
    {kUnsignedType, "unsigned"}, {kLongType, "__builtin_va_list"},
    {kFloatType, "_Float32"},  {kDoubleType, "_Float64"},
    {kDoubleType, "_Float32x"}, {kDoubleType, "_Float64x"},
    {kDoubleType, "_Float128"}, {kDoubleType, "_Float128x"},
    {kDoubleType, "__float128"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Keywords

const Keyword* findKeyword(const char* word) {
  if (!word) return nullptr;
  const auto& index = keywordIndex();
  auto found = index.find(std::string_view(word));
  return found == index.end() ? nullptr : &found->second;
}

int keywordCode(const char* word) {
  const Keyword* keyword = findKeyword(word);
  return keyword ? keyword->code : 0;
}

// ---------------------------------------------------------------------------
// Symbol table

SymbolEntry* newSymbol(const char* name) { return SymbolIndex::make(name, kOrdinaryNamespace); }

void setKind(SymbolEntry* entry, int kind) { SymbolIndex::setKind(entry, kind); }

void setNameSpace(SymbolEntry* entry, int nameSpace) {
  SymbolIndex::setNameSpace(entry, nameSpace);
}

void setDeclarationNode(SymbolEntry* entry, ast::NodeId node) {
  SymbolIndex::setDeclarationNode(entry, node);
}

SymbolEntry* findSymbol(const char* name) { return SymbolIndex::newestDeclared(name); }

SymbolEntry* findInNamespace(const char* name, int nameSpace) {
  SymbolNameRecord::NamespaceLists* lists = SymbolIndex::namespaceLists(name, nameSpace);
  return lists ? lists->visible.newest : nullptr;
}

SymbolEntry* symbolInNamespace(SymbolEntry* entry, int nameSpace) {
  if (!entry) return nullptr;
  if (entry->nameSpace() == nameSpace) return entry;
  if (SymbolEntry* found = findInNamespace(entry->name.c_str(), nameSpace)) return found;
  return SymbolIndex::make(entry->name.c_str(), nameSpace);
}

SymbolEntry* findValuedSymbol(const char* name, int nameSpace) {
  SymbolNameRecord::NamespaceLists* lists = SymbolIndex::namespaceLists(name, nameSpace);
  return lists ? lists->valued.newest : nullptr;
}

void closeSymbolScope() {
  // File-level entries (level 0) never go with a closing scope, even when
  // the level register was left at 0 or below.
  int level = currentScopeLevel();
  if (level < 1) level = 1;
  while (symbolHead && symbolHead->scopeLevel >= level) removeSymbolHead();
}

void clearSymbolTable() {
  while (symbolHead) {
    SymbolEntry* entry = symbolHead;
    symbolHead = entry->next;
    delete entry;
  }
  symbolIndex.clear();
}

SymbolEntry* symbolTableHead() { return symbolHead; }

// ---------------------------------------------------------------------------
// Type-name table

void initialiseTypeNames() {
  clearTypeNameTable();
  for (const BasicType& basic : kBasicTypes) {
    if (!makeTypeName(basic.code, basic.name, -1, 0)) return;
  }
}

TypeNameEntry* findTypeName(const char* name) {
  for (TypeNameEntry* entry = newestNamed(typeNameIndex, name); entry;
       entry = entry->nextSameName) {
    if (entry->hasTypeName) return entry;
  }
  return nullptr;
}

TypeNameEntry* findTag(const char* tagName) {
  for (TypeNameEntry* entry = newestNamed(tagIndex, tagName); entry; entry = entry->nextSameName) {
    if (isTagCode(entry->code)) return entry;
  }
  return nullptr;
}

TypeNameEntry* newTagEntry(int code, const char* tagName, ast::NodeId declarationNode) {
  TypeNameEntry* entry = nullptr;
  try {
    entry = new TypeNameEntry;
    entry->code = code;
    entry->tagName = tagName ? tagName : "";
    entry->scopeLevel = currentScopeLevel();
    entry->declarationNode = declarationNode;
    indexEntry(tagIndex, entry->tagName, entry);
  } catch (const std::bad_alloc&) {
    delete entry;
    mem::reportMemoryFailure();
    return nullptr;
  }
  entry->next = typeHead;
  typeHead = entry;
  return entry;
}

TypeNameEntry* newTypeName(const char* name, ast::NodeId declarator) {
  return makeTypeName(kTypedefName, name, currentScopeLevel(), declarator);
}

void closeTypeScope() {
  // Nothing closes at file level; a level below it would otherwise take the
  // basic types (level -1) with it.
  int level = currentScopeLevel();
  if (level <= 0) return;
  while (typeHead && typeHead->scopeLevel == level) removeTypeHead();
}

void clearFileTypeScope() {
  while (typeHead && typeHead->scopeLevel >= 0) removeTypeHead();
}

void clearTypeNameTable() {
  while (typeHead) {
    TypeNameEntry* entry = typeHead;
    typeHead = entry->next;
    delete entry;
  }
  typeNameIndex.clear();
  tagIndex.clear();
}

TypeNameEntry* typeNameTableHead() { return typeHead; }

}  // namespace names
