// The keyword table, the symbol table and the type-name table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/token_codes.h"

namespace {

using names::SymbolEntry;
using names::TypeNameEntry;

void setLevel(int level) { parser::registers().scopeLevel = level; }

class NameTables : public ::testing::Test {
 protected:
  void SetUp() override {
    parser::resetRegisters();
    names::clearSymbolTable();
    names::initialiseTypeNames();
  }
  void TearDown() override {
    names::clearSymbolTable();
    names::clearTypeNameTable();
    parser::resetRegisters();
  }
};

// What a newest-first walk of the whole list answers; the indexed lookups
// must agree with these at all times.
SymbolEntry* scanSymbol(const std::string& name) {
  for (SymbolEntry* e = names::symbolTableHead(); e; e = e->next)
    if (e->kind() != 0 && e->name == name) return e;
  return nullptr;
}
SymbolEntry* scanNamespace(const std::string& name, int nameSpace) {
  for (SymbolEntry* e = names::symbolTableHead(); e; e = e->next)
    if (e->kind() != 2 && e->kind() != 10 && e->nameSpace() == nameSpace && e->name == name) return e;
  return nullptr;
}
SymbolEntry* scanValued(const std::string& name, int nameSpace) {
  for (SymbolEntry* e = names::symbolTableHead(); e; e = e->next)
    if (e->declarationNode() != 0 && e->nameSpace() == nameSpace && e->name == name) return e;
  return nullptr;
}
TypeNameEntry* scanTypeName(const std::string& name) {
  for (TypeNameEntry* e = names::typeNameTableHead(); e; e = e->next)
    if (e->hasTypeName && e->typeName == name) return e;
  return nullptr;
}
TypeNameEntry* scanTag(const std::string& name) {
  for (TypeNameEntry* e = names::typeNameTableHead(); e; e = e->next)
    if (e->code >= 30 && e->code <= 32 && e->tagName == name) return e;
  return nullptr;
}
int symbolCount() {
  int count = 0;
  for (SymbolEntry* e = names::symbolTableHead(); e; e = e->next) ++count;
  return count;
}

// ---- keywords ----

TEST(Keywords, EveryRowAndNothingElse) {
  struct Row {
    const char* word;
    int code;
  };
  const Row rows[] = {
      {"auto", 277},          {"break", 264},         {"case", 262},       {"char", 291},
      {"const", 282},         {"volatile", 283},      {"continue", 265},   {"default", 263},
      {"do", 269},            {"double", 292},        {"else", 261},       {"enum", 260},
      {"extern", 278},        {"float", 293},         {"for", 267},        {"goto", 271},
      {"if", 266},            {"int", 294},           {"long", 295},       {"return", 272},
      {"register", 279},      {"short", 296},         {"signed", 297},     {"static", 280},
      {"switch", 270},        {"struct", 258},        {"typedef", 281},    {"union", 259},
      {"unsigned", 298},      {"void", 299},          {"while", 268},      {"sizeof", 273},
      {"_Bool", 300},         {"inline", 284},        {"__const", 282},    {"__extension__", 286},
      {"__attribute__", 287}, {"__builtin_va_list", 295}, {"__inline__", 285},
      {"__inline", 289},      {"__restrict", 288},
      // other spellings of the words above
      {"__const__", 282},     {"__volatile", 283},    {"__volatile__", 283}, {"__signed", 297},
      {"__signed__", 297},    {"restrict", 288},      {"__restrict__", 288}, {"__attribute", 287},
  };
  static_assert(std::size(rows) == 49);
  for (const Row& row : rows) EXPECT_EQ(names::keywordCode(row.word), row.code) << row.word;

  // The codes are the scanner's token codes.
  EXPECT_EQ(names::keywordCode("struct"), tok::STRUCT);
  EXPECT_EQ(names::keywordCode("__builtin_va_list"), tok::LONG);
  EXPECT_EQ(names::keywordCode("__const"), tok::CONST);

  for (const char* word : {"", "Int", "INT", "integer", "in", "int ", "__const___", "restricted",
                           "_restrict", "long long", "_Float32", "__float128", "main",
                           "__asm__", "__asm", "asm", "bool", "_bool"}) {
    EXPECT_EQ(names::keywordCode(word), 0) << '"' << word << '"';
  }
  EXPECT_EQ(names::keywordCode(nullptr), 0);

  // Each spelling carries the meaning of its usual word, which is what the
  // scanner looks up among the basic types.
  const std::pair<const char*, const char*> meanings[] = {
      {"signed", "signed"},       {"__signed__", "signed"},         {"__signed", "signed"},
      {"__volatile__", "volatile"}, {"__const__", "const"},         {"__const", "__const"},
      {"restrict", "__restrict"}, {"__restrict__", "__restrict"},   {"int", "int"},
  };
  for (const auto& [word, meaning] : meanings) {
    const names::Keyword* keyword = names::findKeyword(word);
    ASSERT_NE(keyword, nullptr) << word;
    EXPECT_STREQ(keyword->meaning, meaning) << word;
    EXPECT_EQ(keyword->code, names::keywordCode(word)) << word;
  }
  EXPECT_EQ(names::findKeyword("asm"), nullptr);
  EXPECT_EQ(names::findKeyword(nullptr), nullptr);
}

// ---- basic and platform types ----

TEST_F(NameTables, BasicAndPlatformTypesInCreationOrder) {
  struct Basic {
    int code;
    const char* name;
  };
  const Basic expected[] = {
      {1, "void"},       {2, "char"},      {3, "short"},     {4, "int"},
      {5, "long"},       {6, "long long"}, {7, "_Bool"},     {8, "float"},
      {9, "double"},     {21, "signed"},   {22, "unsigned"}, {5, "__builtin_va_list"},
      {8, "_Float32"},   {9, "_Float64"},  {9, "_Float32x"}, {9, "_Float64x"},
      {9, "_Float128"},  {9, "_Float128x"}, {9, "__float128"},
  };
  std::vector<TypeNameEntry*> list;
  for (TypeNameEntry* e = names::typeNameTableHead(); e; e = e->next) list.push_back(e);
  ASSERT_EQ(list.size(), std::size(expected));
  // The list runs newest first: the last one created heads it.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Basic& want = expected[std::size(expected) - 1 - i];
    TypeNameEntry* e = list[i];
    EXPECT_EQ(e->code, want.code) << want.name;
    EXPECT_TRUE(e->hasTypeName);
    EXPECT_EQ(e->typeName, want.name);
    EXPECT_EQ(e->tagName, "");
    EXPECT_EQ(e->scopeLevel, -1);
    EXPECT_EQ(e->declarationNode, 0u);
    EXPECT_EQ(e->incomplete, 0);
    EXPECT_EQ(names::findTypeName(want.name), e) << want.name;
    EXPECT_EQ(names::findTag(want.name), nullptr);
  }
  EXPECT_EQ(names::findTypeName("long double"), nullptr);
  EXPECT_EQ(names::findTypeName("struct"), nullptr);
  EXPECT_EQ(names::findTypeName(""), nullptr);
  EXPECT_EQ(names::findTypeName(nullptr), nullptr);
}

TEST_F(NameTables, InitialisingAgainStartsAFreshTable) {
  setLevel(0);
  names::newTypeName("T", 4);
  names::newTagEntry(names::kStructTag, "s", 5);
  names::initialiseTypeNames();
  EXPECT_EQ(names::findTypeName("T"), nullptr);
  EXPECT_EQ(names::findTag("s"), nullptr);
  int count = 0;
  for (TypeNameEntry* e = names::typeNameTableHead(); e; e = e->next) ++count;
  EXPECT_EQ(count, 19);
}

// ---- symbols ----

TEST_F(NameTables, NewSymbolFillsTheEntry) {
  setLevel(3);
  char name[] = "alpha";
  SymbolEntry* e = names::newSymbol(name);
  ASSERT_NE(e, nullptr);
  std::strcpy(name, "omega");  // the entry owns a copy
  EXPECT_EQ(e->name, "alpha");
  EXPECT_EQ(e->kind(), names::kUndeclared);
  EXPECT_EQ(e->scopeLevel, 3);
  EXPECT_EQ(e->line, scan::currentLine());
  EXPECT_EQ(e->column, scan::tokenColumn());
  EXPECT_EQ(e->parameterFlag, 0);
  EXPECT_EQ(e->nameSpace(), names::kOrdinaryNamespace);
  EXPECT_EQ(e->identifierNode, 0u);
  EXPECT_EQ(e->declarationNode(), 0u);
  EXPECT_EQ(e->next, nullptr);
  EXPECT_EQ(names::symbolTableHead(), e);

  SymbolEntry* f = names::newSymbol("beta");
  EXPECT_EQ(names::symbolTableHead(), f);
  EXPECT_EQ(f->next, e);

  EXPECT_EQ(names::newSymbol(nullptr), nullptr);
  EXPECT_EQ(names::symbolTableHead(), f);
}

TEST_F(NameTables, FindSymbolTakesTheNewestDeclaredEntry) {
  SymbolEntry* outer = names::newSymbol("a");
  EXPECT_EQ(names::findSymbol("a"), nullptr);  // kind 0 is not declared
  names::setKind(outer, names::kVariable);
  EXPECT_EQ(names::findSymbol("a"), outer);

  setLevel(1);
  SymbolEntry* inner = names::newSymbol("a");
  SymbolEntry* use1 = names::newSymbol("a");
  SymbolEntry* use2 = names::newSymbol("a");
  EXPECT_EQ(names::findSymbol("a"), outer);  // undeclared entries are passed over
  names::setKind(inner, names::kFunction);  // kinds change after creation
  EXPECT_EQ(names::findSymbol("a"), inner);
  names::setKind(use1, names::kEnumerationConstant);
  EXPECT_EQ(names::findSymbol("a"), use1);
  names::setKind(use1, names::kUndeclared);  // a typedef declarator goes back to 0
  EXPECT_EQ(names::findSymbol("a"), inner);
  EXPECT_NE(use2, nullptr);

  EXPECT_EQ(names::findSymbol("b"), nullptr);
  EXPECT_EQ(names::findSymbol("A"), nullptr);
  EXPECT_EQ(names::findSymbol(""), nullptr);
  EXPECT_EQ(names::findSymbol(nullptr), nullptr);
}

TEST_F(NameTables, FindInNamespaceSkipsOldStyleParametersAndKindTen) {
  SymbolEntry* variable = names::newSymbol("L");
  names::setKind(variable, names::kVariable);
  SymbolEntry* label = names::newSymbol("L");
  names::setKind(label, names::kLabel);
  names::setNameSpace(label, names::kLabelNamespace);
  SymbolEntry* oldStyle = names::newSymbol("L");
  names::setKind(oldStyle, names::kOldStyleParameter);
  SymbolEntry* ten = names::newSymbol("L");
  names::setKind(ten, 10);
  SymbolEntry* fresh = names::newSymbol("L");  // kind 0 counts here

  EXPECT_EQ(names::findInNamespace("L", names::kLabelNamespace), label);
  EXPECT_EQ(names::findInNamespace("L", names::kOrdinaryNamespace), fresh);
  names::setKind(fresh, names::kOldStyleParameter);
  EXPECT_EQ(names::findInNamespace("L", names::kOrdinaryNamespace), variable);
  EXPECT_EQ(names::findInNamespace("L", 1), nullptr);
  EXPECT_EQ(names::findInNamespace("M", names::kOrdinaryNamespace), nullptr);
  EXPECT_EQ(names::findInNamespace(nullptr, names::kOrdinaryNamespace), nullptr);
  // find symbol ignores namespaces
  EXPECT_EQ(names::findSymbol("L"), fresh);
  (void)oldStyle;
  (void)ten;
}

TEST_F(NameTables, SymbolInNamespace) {
  SymbolEntry* use = names::newSymbol("done");
  // Not in the label namespace, nothing there yet: a new entry is made.
  setLevel(2);
  SymbolEntry* label = names::symbolInNamespace(use, names::kLabelNamespace);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, use);
  EXPECT_EQ(label->name, "done");
  EXPECT_EQ(label->nameSpace(), names::kLabelNamespace);
  EXPECT_EQ(label->kind(), names::kUndeclared);
  EXPECT_EQ(label->scopeLevel, 2);
  EXPECT_EQ(names::symbolTableHead(), label);
  EXPECT_EQ(use->nameSpace(), names::kOrdinaryNamespace);

  // An entry already in the namespace is its own answer.
  EXPECT_EQ(names::symbolInNamespace(label, names::kLabelNamespace), label);
  // Otherwise the namespace is searched.
  SymbolEntry* later = names::newSymbol("done");
  EXPECT_EQ(names::symbolInNamespace(later, names::kLabelNamespace), label);
  EXPECT_EQ(names::symbolTableHead(), later);

  EXPECT_EQ(names::symbolInNamespace(nullptr, names::kLabelNamespace), nullptr);
}

TEST_F(NameTables, FindValuedSymbolWantsADeclarationNode) {
  SymbolEntry* declared = names::newSymbol("v");
  SymbolEntry* used = names::newSymbol("v");
  names::setKind(used, names::kVariable);
  EXPECT_EQ(names::findValuedSymbol("v", names::kOrdinaryNamespace), nullptr);
  names::setDeclarationNode(declared, 12);
  EXPECT_EQ(names::findValuedSymbol("v", names::kOrdinaryNamespace), declared);
  EXPECT_EQ(names::findValuedSymbol("v", names::kLabelNamespace), nullptr);
  names::setDeclarationNode(used, 13);
  EXPECT_EQ(names::findValuedSymbol("v", names::kOrdinaryNamespace), used);
  names::setNameSpace(used, names::kLabelNamespace);
  EXPECT_EQ(names::findValuedSymbol("v", names::kOrdinaryNamespace), declared);
  EXPECT_EQ(names::findValuedSymbol("v", names::kLabelNamespace), used);
  EXPECT_EQ(names::findValuedSymbol(nullptr, 0), nullptr);
}

TEST_F(NameTables, ClosingAScopeRemovesTheHeadEntriesAtOrAboveTheLevel) {
  setLevel(0);
  SymbolEntry* global = names::newSymbol("x");
  names::setKind(global, names::kVariable);
  setLevel(1);
  SymbolEntry* param = names::newSymbol("p");
  names::setKind(param, names::kVariable);
  setLevel(2);
  SymbolEntry* local = names::newSymbol("x");
  names::setKind(local, names::kVariable);
  setLevel(3);
  SymbolEntry* inner = names::newSymbol("x");
  names::setKind(inner, names::kVariable);
  EXPECT_EQ(names::findSymbol("x"), inner);

  names::closeSymbolScope();  // level 3
  EXPECT_EQ(names::symbolTableHead(), local);
  EXPECT_EQ(names::findSymbol("x"), local);

  setLevel(2);
  names::closeSymbolScope();
  EXPECT_EQ(names::symbolTableHead(), param);
  EXPECT_EQ(names::findSymbol("x"), global);
  EXPECT_EQ(names::findSymbol("p"), param);

  setLevel(1);
  names::closeSymbolScope();
  EXPECT_EQ(names::symbolTableHead(), global);
  EXPECT_EQ(names::findSymbol("p"), nullptr);
  EXPECT_EQ(names::findInNamespace("p", 0), nullptr);
  EXPECT_EQ(names::findSymbol("x"), global);
}

TEST_F(NameTables, ClosingStopsAtTheFirstLowerEntry) {
  setLevel(2);
  SymbolEntry* deep = names::newSymbol("d");
  setLevel(1);
  SymbolEntry* shallow = names::newSymbol("s");
  setLevel(2);
  names::newSymbol("top");
  names::closeSymbolScope();
  // Only the head run goes; the level-2 entry under the level-1 one stays.
  EXPECT_EQ(names::symbolTableHead(), shallow);
  EXPECT_EQ(shallow->next, deep);
  EXPECT_EQ(names::findInNamespace("d", 0), deep);
  EXPECT_EQ(names::findInNamespace("top", 0), nullptr);
}

TEST_F(NameTables, ClosingAtFileLevelActsAsLevelOne) {
  setLevel(0);
  SymbolEntry* global = names::newSymbol("g");
  names::setKind(global, names::kFunction);
  setLevel(1);
  names::setKind(names::newSymbol("a"), names::kVariable);
  setLevel(2);
  names::setKind(names::newSymbol("b"), names::kVariable);
  // Parameter checks move entries to other levels after creation.
  SymbolEntry* moved = names::newSymbol("c");
  moved->scopeLevel = 5;

  for (int level : {0, -3}) {
    setLevel(level);
    names::closeSymbolScope();
    EXPECT_EQ(names::symbolTableHead(), global) << level;
    EXPECT_EQ(names::findSymbol("g"), global);
    EXPECT_EQ(names::findSymbol("a"), nullptr);
    EXPECT_EQ(names::findSymbol("b"), nullptr);
    EXPECT_EQ(names::findInNamespace("c", 0), nullptr);
  }
}

TEST_F(NameTables, ClearingRemovesEverySymbol) {
  for (int level = 0; level < 4; ++level) {
    setLevel(level);
    names::setKind(names::newSymbol("n"), names::kVariable);
    names::newSymbol(("m" + std::to_string(level)).c_str());
  }
  names::clearSymbolTable();
  EXPECT_EQ(names::symbolTableHead(), nullptr);
  EXPECT_EQ(names::findSymbol("n"), nullptr);
  EXPECT_EQ(names::findInNamespace("m0", 0), nullptr);
  names::clearSymbolTable();  // clearing an empty table is harmless
  SymbolEntry* again = names::newSymbol("n");
  EXPECT_EQ(again->next, nullptr);
  names::setKind(again, names::kVariable);
  EXPECT_EQ(names::findSymbol("n"), again);
}

// Every occurrence of an undeclared name (a structure member after '.' or
// '->', say) makes an entry of its own; they pile up under one name until
// their scope closes, and lookups still see through them.
TEST_F(NameTables, UndeclaredOccurrencesPileUpAndGoWithTheirScope) {
  setLevel(0);
  SymbolEntry* member = names::newSymbol("field");
  names::setDeclarationNode(member, 9);  // a member declarator keeps kind 0
  setLevel(1);
  std::vector<SymbolEntry*> uses;
  for (int i = 0; i < 5000; ++i) {
    // what the scanner asks for each occurrence
    ASSERT_EQ(names::findSymbol("field"), nullptr);
    ASSERT_EQ(names::findTypeName("field"), nullptr);
    uses.push_back(names::newSymbol("field"));
    names::newSymbol(("tmp" + std::to_string(i % 7)).c_str());
  }
  EXPECT_EQ(names::findValuedSymbol("field", names::kOrdinaryNamespace), member);
  EXPECT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), uses.back());
  names::setKind(uses[1234], names::kFunction);  // a call declares the name implicitly
  EXPECT_EQ(names::findSymbol("field"), uses[1234]);
  names::setDeclarationNode(uses[4000], 77);
  EXPECT_EQ(names::findValuedSymbol("field", names::kOrdinaryNamespace), uses[4000]);

  names::closeSymbolScope();
  EXPECT_EQ(names::symbolTableHead(), member);
  EXPECT_EQ(names::findSymbol("field"), nullptr);
  EXPECT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), member);
  EXPECT_EQ(names::findInNamespace("tmp3", names::kOrdinaryNamespace), nullptr);
}

// ---- type names and tags ----

TEST_F(NameTables, TypedefNamesShadowAndCloseWithTheirScope) {
  setLevel(0);
  TypeNameEntry* fileT = names::newTypeName("T", 40);
  ASSERT_NE(fileT, nullptr);
  EXPECT_EQ(fileT->code, names::kTypedefName);
  EXPECT_TRUE(fileT->hasTypeName);
  EXPECT_EQ(fileT->typeName, "T");
  EXPECT_EQ(fileT->tagName, "");
  EXPECT_EQ(fileT->scopeLevel, 0);
  EXPECT_EQ(fileT->declarationNode, 40u);
  EXPECT_EQ(names::typeNameTableHead(), fileT);

  setLevel(1);
  TypeNameEntry* blockT = names::newTypeName("T", 41);
  TypeNameEntry* blockInt = names::newTypeName("int", 42);  // hides the basic type
  setLevel(2);
  TypeNameEntry* innerU = names::newTypeName("U", 43);
  EXPECT_EQ(names::findTypeName("T"), blockT);
  EXPECT_EQ(names::findTypeName("int"), blockInt);
  EXPECT_EQ(names::findTypeName("U"), innerU);
  EXPECT_EQ(names::findTag("T"), nullptr);

  setLevel(1);
  names::closeTypeScope();  // the head is at level 2: nothing goes
  EXPECT_EQ(names::findTypeName("U"), innerU);
  setLevel(2);
  names::closeTypeScope();
  EXPECT_EQ(names::findTypeName("U"), nullptr);
  setLevel(0);
  names::closeTypeScope();  // never at file level
  EXPECT_EQ(names::findTypeName("int"), blockInt);
  setLevel(1);
  names::closeTypeScope();
  EXPECT_EQ(names::findTypeName("T"), fileT);
  EXPECT_EQ(names::findTypeName("int")->scopeLevel, -1);
  names::closeTypeScope();  // the head is at level 0 now
  EXPECT_EQ(names::typeNameTableHead(), fileT);
  EXPECT_EQ(names::newTypeName(nullptr, 1), nullptr);
}

TEST_F(NameTables, ClosingATypeScopeBelowFileLevelKeepsTheBasicTypes) {
  setLevel(-1);
  names::closeTypeScope();
  EXPECT_NE(names::findTypeName("int"), nullptr);
  EXPECT_EQ(names::typeNameTableHead()->typeName, "__float128");
}

TEST_F(NameTables, TagsAndTheirCodes) {
  setLevel(0);
  TypeNameEntry* s = names::newTagEntry(names::kStructTag, "s", 50);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->code, 30);
  EXPECT_FALSE(s->hasTypeName);
  EXPECT_EQ(s->typeName, "");
  EXPECT_EQ(s->tagName, "s");
  EXPECT_EQ(s->scopeLevel, 0);
  EXPECT_EQ(s->declarationNode, 50u);
  EXPECT_EQ(s->incomplete, 0);
  EXPECT_EQ(names::typeNameTableHead(), s);
  EXPECT_EQ(names::findTag("s"), s);
  EXPECT_EQ(names::findTypeName("s"), nullptr);  // a tag is no type name

  TypeNameEntry* e = names::newTagEntry(names::kEnumTag, "e", 51);
  TypeNameEntry* odd = names::newTagEntry(31, "o", 52);
  EXPECT_EQ(names::findTag("e"), e);
  EXPECT_EQ(names::findTag("o"), odd);

  // Codes outside 30..32 are no tags, however the entry was named.
  setLevel(1);
  TypeNameEntry* shadow = names::newTagEntry(names::kStructTag, "s", 53);
  EXPECT_EQ(names::findTag("s"), shadow);
  for (int code : {29, 33, 0, 9}) {
    shadow->code = code;
    EXPECT_EQ(names::findTag("s"), s) << code;
  }
  shadow->code = 32;
  EXPECT_EQ(names::findTag("s"), shadow);

  TypeNameEntry* anonymous = names::newTagEntry(names::kStructTag, nullptr, 54);
  ASSERT_NE(anonymous, nullptr);
  EXPECT_EQ(anonymous->tagName, "");
  EXPECT_EQ(anonymous->scopeLevel, 1);
  EXPECT_EQ(names::findTag(""), anonymous);

  // A typedef of the tag's name is a different table key.
  TypeNameEntry* typedefS = names::newTypeName("s", 55);
  EXPECT_EQ(names::findTypeName("s"), typedefS);
  EXPECT_EQ(names::findTag("s"), shadow);

  names::closeTypeScope();
  EXPECT_EQ(names::findTag("s"), s);
  EXPECT_EQ(names::findTag(""), nullptr);
  EXPECT_EQ(names::findTypeName("s"), nullptr);
  EXPECT_EQ(names::findTag(nullptr), nullptr);
}

TEST_F(NameTables, ClearingAFileKeepsTheBasicTypes) {
  TypeNameEntry* basicHead = names::typeNameTableHead();
  setLevel(0);
  names::newTypeName("T", 1);
  names::newTagEntry(names::kStructTag, "s", 2);
  setLevel(1);
  names::newTypeName("U", 3);
  names::newTypeName("int", 4);
  setLevel(0);
  names::newTagEntry(names::kEnumTag, "e", 5);

  names::clearFileTypeScope();
  EXPECT_EQ(names::typeNameTableHead(), basicHead);
  for (const char* gone : {"T", "U"}) EXPECT_EQ(names::findTypeName(gone), nullptr);
  for (const char* gone : {"s", "e"}) EXPECT_EQ(names::findTag(gone), nullptr);
  EXPECT_EQ(names::findTypeName("int")->scopeLevel, -1);
  EXPECT_EQ(names::findTypeName("_Float32")->code, names::kFloatType);

  // The next file starts from the same table.
  names::newTypeName("T", 6);
  EXPECT_EQ(names::findTypeName("T")->declarationNode, 6u);
  names::clearFileTypeScope();
  EXPECT_EQ(names::typeNameTableHead(), basicHead);

  names::clearTypeNameTable();
  EXPECT_EQ(names::typeNameTableHead(), nullptr);
  EXPECT_EQ(names::findTypeName("int"), nullptr);
  names::clearFileTypeScope();  // harmless on an empty table
  names::closeTypeScope();
}

// ---- the indexes against a plain walk ----

// Random sequences of everything the parser and scanner do to the tables,
// including changing fields of old entries (through the setters, which are
// the only way in); after every step each lookup must answer what a walk of
// the list answers.
TEST_F(NameTables, LookupsAlwaysMatchAWalkOfTheList) {
  std::mt19937 random(20240611);
  const std::vector<std::string> pool = {"a", "b", "c", "int", "T", "s", "", "long"};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int level = 0;

  for (int step = 0; step < 20000; ++step) {
    const std::string& name = pool[pick(pool.size())];
    switch (pick(12)) {
      case 0:
      case 1:
      case 2:
        names::newSymbol(name.c_str());
        break;
      case 3: {
        // change a live entry, as the parser and the checks do: mostly one
        // near the head, sometimes one deep down among others of its name
        if (SymbolEntry* e = names::symbolTableHead()) {
          int depth = static_cast<int>(pick(2) ? pick(300) : pick(8));
          while (depth-- > 0 && e->next) e = e->next;
          const int kind = static_cast<int>(pick(13));
          const int nameSpace = static_cast<int>(pick(3) == 0 ? 2 : pick(4) == 0 ? 1 : 0);
          const ast::NodeId node = pick(2) ? 0 : static_cast<ast::NodeId>(step);
          const std::size_t which = pick(4);
          if (which == 0 || which == 3) {
            names::setKind(e, kind);
            ASSERT_EQ(e->kind(), kind);
          }
          if (which == 1 || which == 3) {
            names::setNameSpace(e, nameSpace);
            ASSERT_EQ(e->nameSpace(), nameSpace);
          }
          if (which == 2 || which == 3) {
            names::setDeclarationNode(e, node);
            ASSERT_EQ(e->declarationNode(), node);
          }
          if (pick(5) == 0) e->scopeLevel = static_cast<int>(pick(4));
        }
        break;
      }
      case 4:
        if (level < 5) setLevel(++level);
        break;
      case 5:
        names::closeSymbolScope();
        names::closeTypeScope();
        if (level > 0) setLevel(--level);
        break;
      case 6:
        names::newTypeName(name.c_str(), step);
        break;
      case 7:
        names::newTagEntry(pick(2) ? 30 : 32, name.c_str(), step);
        break;
      case 8:
        if (TypeNameEntry* e = names::typeNameTableHead()) {
          if (e->scopeLevel >= 0 && !e->hasTypeName) e->code = static_cast<int>(28 + pick(6));
        }
        break;
      case 9:
        if (SymbolEntry* e = names::symbolTableHead())
          names::symbolInNamespace(e, pick(2) ? 2 : 0);
        break;
      case 10:
        if (pick(20) == 0) {
          names::clearSymbolTable();
          names::clearFileTypeScope();
          level = 0;
          setLevel(0);
        }
        break;
      default:
        // a burst of occurrences of one undeclared name, as in a run of
        // member accesses
        // (or of a name declared over and over)
        for (std::size_t i = pick(40), declared = pick(3); i > 0; --i) {
          SymbolEntry* e = names::newSymbol(name.c_str());
          if (declared == 0) names::setKind(e, names::kVariable);
          if (declared == 1 && pick(2)) names::setDeclarationNode(e, static_cast<ast::NodeId>(i));
        }
        break;
    }
    for (const std::string& n : pool) {
      ASSERT_EQ(names::findSymbol(n.c_str()), scanSymbol(n)) << step << ' ' << n;
      for (int nameSpace : {0, 1, 2}) {
        ASSERT_EQ(names::findInNamespace(n.c_str(), nameSpace), scanNamespace(n, nameSpace))
            << step << ' ' << n << ' ' << nameSpace;
        ASSERT_EQ(names::findValuedSymbol(n.c_str(), nameSpace), scanValued(n, nameSpace))
            << step << ' ' << n << ' ' << nameSpace;
      }
      ASSERT_EQ(names::findTypeName(n.c_str()), scanTypeName(n)) << step << ' ' << n;
      ASSERT_EQ(names::findTag(n.c_str()), scanTag(n)) << step << ' ' << n;
    }
  }
}

// ---- size ----

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of this process: unlike the wall clock it does not grow
// when the machine is busy with other work.
double processorSecondsSince(std::clock_t start) {
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// A large file: hundreds of thousands of names, each looked up many times.
// Lookups that walked the list would take hours here.
TEST_F(NameTables, LargeTablesStayFast) {
  constexpr int kNames = 200000;
  std::vector<std::string> spelled;
  spelled.reserve(kNames);
  for (int i = 0; i < kNames; ++i) spelled.push_back("name_" + std::to_string(i));

  auto start = std::chrono::steady_clock::now();
  setLevel(0);
  std::vector<SymbolEntry*> entries;
  entries.reserve(kNames);
  for (int i = 0; i < kNames; ++i) {
    SymbolEntry* e = names::newSymbol(spelled[i].c_str());
    names::setKind(e, names::kVariable);
    entries.push_back(e);
    if (i % 4 == 0) names::newTypeName(("type_" + spelled[i]).c_str(), 1);
    if (i % 8 == 0) names::newTagEntry(names::kStructTag, spelled[i].c_str(), 1);
  }
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < kNames; ++i) {
      ASSERT_EQ(names::findSymbol(spelled[i].c_str()), entries[i]);
      ASSERT_EQ(names::findTypeName(spelled[i].c_str()), nullptr);
    }
  }
  for (int i = 0; i < kNames; i += 8) ASSERT_NE(names::findTag(spelled[i].c_str()), nullptr);
  EXPECT_NE(names::findTypeName(("type_" + spelled[kNames - 4]).c_str()), nullptr);

  // One big function: a block full of names closes in one go.
  setLevel(1);
  for (int i = 0; i < kNames; ++i) names::setKind(names::newSymbol(spelled[i].c_str()), names::kVariable);
  EXPECT_NE(names::findSymbol(spelled[7].c_str()), entries[7]);
  names::closeSymbolScope();
  EXPECT_EQ(names::findSymbol(spelled[7].c_str()), entries[7]);
  EXPECT_EQ(symbolCount(), kNames);

  names::clearSymbolTable();
  names::clearFileTypeScope();
  EXPECT_EQ(names::findSymbol(spelled[0].c_str()), nullptr);
  EXPECT_LT(secondsSince(start), 45.0);
}

// A generated file may use one undeclared name (a structure member after
// '.' or '->', say) hundreds of thousands of times at file level. Every
// occurrence makes an entry of its own and none goes before the file ends,
// yet each lookup must stay as cheap as with one entry, and so must a change
// to an entry deep down among them.
TEST_F(NameTables, ManyUndeclaredOccurrencesOfOneNameStayFast) {
  constexpr int kOccurrences = 200000;
  const std::clock_t start = std::clock();
  setLevel(0);
  SymbolEntry* member = names::newSymbol("field");
  names::setDeclarationNode(member, 9);  // the member's declarator
  std::vector<SymbolEntry*> uses;
  uses.reserve(kOccurrences);
  for (int i = 0; i < kOccurrences; ++i) {
    // what the scanner asks for each occurrence, and what the checks ask
    ASSERT_EQ(names::findSymbol("field"), nullptr);
    ASSERT_EQ(names::findTypeName("field"), nullptr);
    SymbolEntry* use = names::newSymbol("field");
    ASSERT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), use);
    ASSERT_EQ(names::findValuedSymbol("field", names::kOrdinaryNamespace), member);
    ASSERT_EQ(names::findInNamespace("field", names::kLabelNamespace), nullptr);
    uses.push_back(use);
  }
  for (int round = 0; round < kOccurrences; ++round) {
    ASSERT_EQ(names::findSymbol("field"), nullptr);
    ASSERT_EQ(names::findValuedSymbol("field", names::kLabelNamespace), nullptr);
  }

  // Old entries change: each lands at its place among the others.
  const int middle = kOccurrences / 2;
  names::setKind(uses[middle], names::kFunction);
  EXPECT_EQ(names::findSymbol("field"), uses[middle]);
  names::setKind(uses[middle / 2], names::kVariable);
  EXPECT_EQ(names::findSymbol("field"), uses[middle]);
  names::setKind(uses[middle + 10], names::kVariable);
  EXPECT_EQ(names::findSymbol("field"), uses[middle + 10]);
  names::setKind(uses[middle + 10], names::kUndeclared);
  names::setKind(uses[middle], names::kUndeclared);
  EXPECT_EQ(names::findSymbol("field"), uses[middle / 2]);
  names::setDeclarationNode(uses[3], 10);
  EXPECT_EQ(names::findValuedSymbol("field", names::kOrdinaryNamespace), uses[3]);
  names::setNameSpace(uses[7], names::kLabelNamespace);
  EXPECT_EQ(names::findInNamespace("field", names::kLabelNamespace), uses[7]);
  EXPECT_EQ(names::symbolInNamespace(uses.back(), names::kLabelNamespace), uses[7]);
  names::setKind(uses.back(), names::kOldStyleParameter);
  EXPECT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), uses[kOccurrences - 2]);
  EXPECT_EQ(names::findSymbol("field"), uses.back());  // kind 2 counts as declared
  names::setKind(uses.back(), names::kUndeclared);
  for (int i = 0; i < kOccurrences; i += 2) names::setKind(uses[i], names::kVariable);
  EXPECT_EQ(names::findSymbol("field"), uses[kOccurrences - 2]);
  EXPECT_EQ(scanSymbol("field"), uses[kOccurrences - 2]);
  EXPECT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), uses.back());

  // A function body full of them goes in one close.
  setLevel(1);
  for (int i = 0; i < kOccurrences; ++i) names::newSymbol("field");
  names::closeSymbolScope();
  EXPECT_EQ(names::symbolTableHead(), uses.back());
  EXPECT_EQ(names::findSymbol("field"), uses[kOccurrences - 2]);
  EXPECT_EQ(names::findInNamespace("field", names::kOrdinaryNamespace), uses.back());
  EXPECT_EQ(names::findValuedSymbol("field", names::kOrdinaryNamespace), uses[3]);
  names::clearSymbolTable();
  EXPECT_EQ(names::findInNamespace("field", names::kLabelNamespace), nullptr);

  // Each lookup walking the pile would take minutes here; the whole test
  // takes a small fraction of a second (a few times that under the
  // sanitizers).
  EXPECT_LT(processorSecondsSince(start), 5.0);
}

// The same through the scanner: a generated 200,000-line file that names
// an undeclared member on every line scans in linear time, every occurrence
// being an identifier with an entry of its own.
TEST(NameTablesThroughTheScanner, GeneratedFileWithOneUndeclaredNameOnEveryLine) {
  std::FILE* output = std::tmpfile();
  ASSERT_NE(output, nullptr);
  msg::installMessages(torvinMessageTable());
  msg::setOutput(output);
  ASSERT_EQ(ast::initStore(), 0);
  ast::setRoot(ast::createNode(ast::C_root));
  names::initialiseTypeNames();
  parser::resetRegisters();
  src::startSourceFile("big.c", 0);

  constexpr int kLines = 200000;
  std::FILE* source = std::tmpfile();
  ASSERT_NE(source, nullptr);
  std::fputs("# 1 \"big.c\"\n", source);
  for (int i = 0; i < kLines; ++i) std::fprintf(source, "p->next = q%d.next;\n", i % 10);
  std::rewind(source);

  const std::clock_t start = std::clock();
  scan::resetScanner();
  scan::scanFile(source);
  long nextCount = 0;
  long identifiers = 0;
  SymbolEntry* previous = nullptr;
  bool distinct = true;
  for (int code; (code = scan::nextToken()) != 0;) {
    if (code != tok::IDENTIFIER) continue;
    ++identifiers;
    SymbolEntry* symbol = scan::tokenValue().symbol;
    if (symbol && symbol->name == "next") {
      ++nextCount;
      if (symbol == previous || symbol->kind() != names::kUndeclared) distinct = false;
      previous = symbol;
    }
  }
  const double seconds = processorSecondsSince(start);
  std::fclose(source);

  EXPECT_EQ(identifiers, 4L * kLines);
  EXPECT_EQ(nextCount, 2L * kLines);
  EXPECT_TRUE(distinct);
  EXPECT_EQ(names::findSymbol("next"), nullptr);
  EXPECT_EQ(names::findInNamespace("next", names::kOrdinaryNamespace), previous);
  EXPECT_EQ(symbolCount(), 4 * kLines);
  // Well under a second normally; a scan that walked every earlier
  // occurrence would run for minutes.
  EXPECT_LT(seconds, 10.0);

  src::releaseFileTable();
  names::clearSymbolTable();
  names::clearTypeNameTable();
  ast::freeStore();
  msg::setOutput(nullptr);
  std::fclose(output);
}

}  // namespace
