// Declaration checks run by the parser as declarations are reduced:
// redefinitions of objects, type names, tags and enumerators, duplicate
// structure members, parameter lists, and function prototypes against
// definitions.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/file_tree.h"

namespace checks {

namespace {

// Checks each declaration against the name tables as it is reduced, raises numbered messages for
// clashes, and then sets the kind of the new entry, whether or not a message was raised. For
// functions the order of calls matters: redeclarationTest marks an entry as a function when its
// parameter list is met, and that mark later makes declareObjects hand the declarator to
// checkFunctionDeclaration. There the declarator becomes a record, is compared with the first
// earlier record of the same name, and is added to one of two lists. Those lists are the state
// kept between calls, and they fill up until clearFunctionDeclarations empties them.
int currentLevel() { return parser::registers().scopeLevel; }
const char* fileName() { return src::currentFileName(); }
const char* orEmpty(const char* text) { return text ? text : ""; }

// Two missing texts count as equal and a missing one differs from any present one, so strcmp never
// gets a null pointer.
bool sameText(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// A range test, so it depends on the order of the node kinds: a kind inserted between these two
// bounds counts as an operator in the comparisons and in the enumerator walk below.
bool isOperatorKind(int k) {
  return k >= ast::C_add_operator && k <= ast::C_assignment_asign_operator;
}

// ---- comparison of two file-level declarations ----

// Postfix operands: the same kind, and for names and constants the same
// text. Parenthesised operator expressions are compared in full.
bool expressionsEqual(ast::NodeId a, ast::NodeId b);

bool operandsEqual(ast::NodeId a, ast::NodeId b) {
  if (!a || !b) return a == b;
  int k = ast::kind(a);
  if (k != ast::kind(b)) return false;
  switch (k) {
    case ast::C_identifier:
    case ast::C_constant:
      return sameText(ast::getText(a, 1), ast::getText(b, 1));
    case ast::C_declarator:
    case ast::C_func_declarator:
      return sameText(ast::getText(a, 3), ast::getText(b, 3));
    default:
      if (isOperatorKind(k) || k == ast::C_postfix_expression) return expressionsEqual(a, b);
      return true;
  }
}

// Node by node along slots 1 and 2 and along right links. Recursion only
// follows operand slots, so its depth is the expression's nesting.
bool expressionsEqual(ast::NodeId a, ast::NodeId b) {
  // The two chains advance in step. For "n + 1" against "n + 2" the operator kinds agree, then the
  // operand slots are compared and the differing constant text ends the walk with false.
  while (a && b) {
    int k = ast::kind(a);
    if (k != ast::kind(b)) return false;
    if (k == ast::C_postfix_expression) {
      if (!operandsEqual(ast::getNode(a, 1), ast::getNode(b, 1))) return false;
    } else {
      if (!expressionsEqual(ast::getNode(a, 1), ast::getNode(b, 1))) return false;
      if (!expressionsEqual(ast::getNode(a, 2), ast::getNode(b, 2))) return false;
    }
    a = ast::right(a);
    b = ast::right(b);
  }
  // At least one chain has ended here. The nodes are equal only if both are 0, so a chain with an
  // extra node at its end does not match.
  return a == b;
}

// Structures and unions match by keyword kind and tag name, without a look at their members, and
// typedef names match by spelling. Any other type node matches on its kind alone.
bool typeNodesCompatible(ast::NodeId a, ast::NodeId b) {
  if (!a || !b) return a == b;
  int k = ast::kind(a);
  if (k != ast::kind(b)) return false;
  if (k == ast::C_struct_or_union_specifier) {
    ast::NodeId ka = ast::down(a);
    ast::NodeId kb = ast::down(b);
    if (ast::kind(ka) != ast::kind(kb)) return false;
    int kk = ast::kind(ka);
    if ((kk == ast::C_struct_specifier || kk == ast::C_union_specifier) &&
        !sameText(ast::getText(ka, 1), ast::getText(kb, 1))) {
      return false;
    }
  } else if (k == ast::C_typedef_specifier) {
    return sameText(ast::getText(a, 1), ast::getText(b, 1));
  }
  return true;
}

// Both nodes missing is a match, one missing is not. The type node and the integer slots must
// agree exactly, while for the node in slot 4 presence and kind are enough.
bool specifiersCompatible(ast::NodeId a, ast::NodeId b) {
  if (!a || !b) return a == b;
  if (!typeNodesCompatible(ast::getNode(a, 1), ast::getNode(b, 1))) return false;
  if (integerSlot(a, 2) != integerSlot(b, 2)) return false;
  ast::NodeId ta = ast::getNode(a, 4);
  ast::NodeId tb = ast::getNode(b, 4);
  if ((ta == 0) != (tb == 0)) return false;
  if (ta && ast::kind(ta) != ast::kind(tb)) return false;
  if (integerSlot(a, 5) != integerSlot(b, 5) || integerSlot(a, 6) != integerSlot(b, 6)) return false;
  int sa = integerSlot(a, 3);
  int sb = integerSlot(b, 3);
  // Storage classes may differ when one side is extern, so "extern int x; int x;" passes while
  // "static int x; int x;" does not.
  if (sa != sb && sa != ast::C_class_extern_specifier && sb != ast::C_class_extern_specifier) {
    return false;
  }
  return true;
}

// Whether the declarator's outermost dimension is written without a size
// and no initialiser gives it one: an incomplete array type.
bool incompleteArray(ast::NodeId d) {
  // Slot 4 starts the chain of dimensions and slot 5 holds the initialiser. "int a[]" is
  // incomplete, but "int a[] = {1, 2}" is not, because the initialiser fixes its size.
  ast::NodeId first = ast::getNode(d, 4);
  return first != 0 && ast::down(first) == 0 && ast::getNode(d, 5) == 0;
}

// Pointer counts are compared first, then the dimensions pair by pair, and the specifiers last.
bool declaratorsCompatible(ast::NodeId a, ast::NodeId b) {
  if (integerSlot(a, 2) != integerSlot(b, 2)) return false;
  ast::NodeId da = ast::getNode(a, 4);
  ast::NodeId db = ast::getNode(b, 4);
  // An incomplete array type is completed by any size of the other one.
  if (da && db && (incompleteArray(a) || incompleteArray(b))) {
    // Just the outermost dimension is skipped. For "int a[][3]" and "int a[5][3]" the walk starts
    // at the second dimension, where 3 matches 3; "int a[5][4]" would still fail there.
    da = ast::right(da);
    db = ast::right(db);
  }
  while (da && db) {
    ast::NodeId ea = ast::down(da);
    ast::NodeId eb = ast::down(db);
    if ((ea == 0) != (eb == 0)) return false;
    if (ea && !expressionsEqual(ea, eb)) return false;
    da = ast::right(da);
    db = ast::right(db);
  }
  // A dimension left over on one side means a different number of dimensions, or an array against
  // a plain object.
  if (da || db) return false;
  return specifiersCompatible(ast::getNode(a, 1), ast::getNode(b, 1));
}

// A compatible repeated file-level declaration declares the same object as
// the earlier one. The declarator that defines it (the one with the
// initialiser, or the one that completes an incomplete array type) stays
// the object's declaration node; the other one refers to it through its
// link, so that the translator makes one variable of the two. Uses made
// before a later definition refer to the earlier declarator, whose link
// leads on to the definition.
void repeatFileLevelDeclaration(names::SymbolEntry* entry, ast::NodeId newNode, ast::NodeId olderNode) {
  // For "int x; int x = 3;" the second declarator has the only initialiser, so it becomes the
  // declaration node and the first links to it. For "int x = 3; int x;" neither condition holds,
  // and the second links back to the first. The link runs one way, from the other declarator to
  // the one that is kept.
  const bool defines = (ast::getNode(newNode, 5) && !ast::getNode(olderNode, 5)) ||
                       (incompleteArray(olderNode) && !incompleteArray(newNode));
  if (defines) {
    ast::setLink(olderNode, newNode);
    names::setDeclarationNode(entry, newNode);
  } else {
    ast::setLink(newNode, olderNode);
    names::setDeclarationNode(entry, olderNode);
  }
}

// ---- function declaration records ----

struct RecordList {
  // A deque does not move its elements when one is added at the end, so references and pointers to
  // records stay valid while declarations keep arriving.
  std::deque<FunctionRecord> records;
  // Maps a name to the index of its first record. Later records of that name are stored but are
  // not reachable through this map.
  std::unordered_map<std::string, std::size_t> firstByName;

  const FunctionRecord* first(const char* name) const {
    if (!name) return nullptr;
    auto found = firstByName.find(name);
    return found == firstByName.end() ? nullptr : &records[found->second];
  }
  void add(FunctionRecord&& record) {
    // Must run before the move below, which takes the name out of the record. The current size is
    // the index the record is about to get, and try_emplace leaves an existing entry alone, so the
    // first declaration of a name wins.
    firstByName.try_emplace(record.name, records.size());
    records.push_back(std::move(record));
  }
  // Both containers are emptied together, since an index left in the map would point past the end
  // of the empty deque.
  void clear() {
    records.clear();
    firstByName.clear();
  }
};

// Definitions and prototypes are kept apart so that a lookup can prefer a prototype even when the
// definition came first.
RecordList definitions;
RecordList prototypes;

// True for the unnamed, plain void of "(void)". "void *" fails on its pointer count, and a named
// parameter fails on the kind of its declarator.
bool isVoidAlone(ast::NodeId declarator) {
  if (ast::kind(declarator) != ast::C_abstract_declarator) return false;
  if (ast::kind(typeNodeOf(declarator)) != ast::C_void_specifier) return false;
  TypeDescription type = describeDeclarator(declarator);
  return type.pointers == 0 && type.arrays == 0 && ast::down(declarator) == 0;
}

// A function parameter gets the function kind in place of its return type's kind, and its
// structure is cleared. Two such parameters are therefore told apart by their pointer counts and
// not by what they return.
TypeDescription describeParameter(ast::NodeId declarator) {
  TypeDescription type = describeDeclarator(declarator);
  int k = ast::kind(declarator);
  if (k == ast::C_func_declarator || k == ast::C_abstract_func_declarator) {
    type.kind = ast::C_func_declarator;
    type.structure = 0;
  }
  return type;
}

// Turns the chain in the declarator's parameter slot into flags and a list of types. An identifier
// list sets oldStyle, "..." sets openParameters without adding a type, and each real parameter
// adds one description in source order.
void describeParameters(ast::NodeId first, FunctionRecord& record) {
  bool firstParameter = true;
  for (ast::NodeId p = first; p; p = ast::right(p)) {
    int k = ast::kind(p);
    if (k == ast::C_identifier_list) {
      record.oldStyle = 1;
      continue;
    }
    if (k == ast::C_identifier) {
      if (sameText(ast::getText(p, 1), "...")) record.openParameters = 1;
      continue;
    }
    if (k != ast::C_parameter_declaration) continue;
    ast::NodeId d = ast::down(p);
    int dk = ast::kind(d);
    if (dk != ast::C_declarator && dk != ast::C_func_declarator &&
        dk != ast::C_abstract_declarator && dk != ast::C_abstract_func_declarator) {
      continue;  // the declarations of an old-style definition
    }
    // "(void)" has to be the first and last parameter to count. It sets the flag and its void type
    // is still added below, so its list has one entry; an empty list comes from "()" or from an
    // old-style declarator.
    if (firstParameter && isVoidAlone(d) && ast::right(p) == 0) record.openParameters = 1;
    firstParameter = false;
    record.parameters.push_back(describeParameter(d));
  }
}

// The return type is judged first and a mismatch does not end the comparison, so one declaration
// can raise both 112 and 113. Messages are placed at the new record and name the file and line of
// the earlier one.
void compareRecords(const FunctionRecord& earlier, const FunctionRecord& record) {
  const TypeDescription& a = earlier.returnType;
  const TypeDescription& b = record.returnType;
  // "int *f(int)" against "int f(int)" differs in pointer count, 1 against 0, and raises 112.
  // Structures are compared when both sides have one; if either is 0, kind and pointer count
  // decide.
  bool returnsMatch = a.kind == b.kind && a.pointers == b.pointers &&
                      (!(a.structure && b.structure) || structuresMatch(a.structure, b.structure));
  if (!returnsMatch) {
    msg::raiseMessage(112, fileName(), record.line, record.name.c_str(),
                      earlier.fileName.c_str(), earlier.line);
  }
  // An identifier list tells nothing about the parameter types here.
  if (record.oldStyle || earlier.oldStyle || earlier.openParameters) return;
  if (earlier.recordKind != record.recordKind) {
    // With one prototype and one definition, whichever came first, a prototype written "f()" gives
    // no parameter information, so the counts are not compared. Two prototypes or two definitions
    // do not take this exit.
    const FunctionRecord& prototype = earlier.recordKind == 2 ? earlier : record;
    if (prototype.parameters.empty()) return;
  }
  // "int f(int, int);" followed by "int f(int a) {...}" gives 2 against 1 and raises 113. The
  // return keeps lists of unequal length from the type comparison.
  if (earlier.parameters.size() != record.parameters.size()) {
    msg::raiseMessage(113, fileName(), record.line, record.name.c_str(),
                      earlier.fileName.c_str(), earlier.line);
    return;
  }
  // A parameter type that differs is not reported.
  (void)parametersMatch(earlier.parameters, record.parameters);
}

// ---- small helpers for name lists ----

// Marks every position whose name occurs again later in the list.
std::vector<bool> repeatedLater(const std::vector<const char*>& names) {
  std::vector<bool> repeated(names.size(), false);
  std::unordered_set<std::string_view> later;
  // Going backwards, a name already in the set occurs later in the list. For a, b, a the last a
  // and then b are inserted, and the insertion at index 0 fails, so position 0 is marked. Null
  // names are skipped and stay unmarked. The set holds views, so the texts must outlive this call.
  for (std::size_t i = names.size(); i-- > 0;) {
    if (!names[i]) continue;
    if (!later.insert(names[i]).second) repeated[i] = true;
  }
  return repeated;
}

bool isDeclarator(ast::NodeId n) {
  int k = ast::kind(n);
  return k == ast::C_declarator || k == ast::C_func_declarator;
}

}  // namespace

// ---------------------------------------------------------------------------

void declareObjects(ast::NodeId specifiers, ast::NodeId declaratorChain) {
  // The storage class sits in the shared specifiers, so it applies to each declarator of the
  // chain.
  const bool isExtern = integerSlot(specifiers, 3) == ast::C_class_extern_specifier;
  const int level = currentLevel();
  for (ast::NodeId d = declaratorChain; d; d = ast::right(d)) {
    if (!isDeclarator(d)) continue;
    names::SymbolEntry* entry = symbolOf(d);
    if (!entry) continue;
    // A name still undeclared is an object being introduced now. A name already marked as a
    // function by redeclarationTest goes to the prototype check in the other branch instead.
    if (entry->kind() == names::kUndeclared) {
      const char* name = entry->name.c_str();
      // The lookup runs while the entry is still undeclared. Should it return this same entry,
      // none of the kinds tested below would match.
      names::SymbolEntry* older = names::findSymbol(name);
      // A clash needs the same level: an inner declaration may hide an outer one without a
      // message.
      if (older && older->scopeLevel == level) {
        if (older->kind() == names::kFunction) {
          msg::raiseMessage(43, fileName(), entry->line, name);
        } else if (older->kind() == names::kVariable && !isExtern) {
          ast::NodeId olderNode = older->declarationNode();
          ast::NodeId olderSpecifiers = ast::getNode(olderNode, 1);
          // checkParameterNames sets this flag, which is how a local that repeats a parameter name
          // at the same level gets 41 rather than 40.
          if (older->parameterFlag) {
            msg::raiseMessage(41, fileName(), entry->line, name);
          } else if (olderSpecifiers &&
                     integerSlot(olderSpecifiers, 3) != ast::C_class_extern_specifier) {
            ast::NodeId newNode = entry->declarationNode() ? entry->declarationNode() : d;
            // Repetition is accepted at file level, for compatible declarators of which at most
            // one has an initialiser. "int x; int x = 1;" is joined into one object; "int x = 1;
            // int x = 2;" raises 40, and so does "int x; int x;" inside a function.
            if (entry->scopeLevel == 0 && older->scopeLevel == 0 &&
                declaratorsCompatible(newNode, olderNode) &&
                !(ast::getNode(newNode, 5) && ast::getNode(olderNode, 5))) {
              repeatFileLevelDeclaration(entry, newNode, olderNode);
            } else {
              msg::raiseMessage(40, fileName(), entry->line, name);
            }
          }
        } else if (older->kind() == names::kEnumerationConstant) {
          msg::raiseMessage(48, fileName(), entry->line, name);
        }
      }
      // Type names have a table of their own, so this test is separate from the one above and one
      // declarator can raise two messages. The entry becomes a variable even after a message, so
      // that later uses find it declared.
      if (names::findTypeName(name)) msg::raiseMessage(44, fileName(), entry->line, name);
      names::setKind(entry, names::kVariable);
    } else if (entry->kind() == names::kFunction) {
      checkFunctionDeclaration(d, 0);
    }
  }
}

void declareTypeNames(ast::NodeId specifiers, ast::NodeId declaratorChain) {
  // Structure references below the specifiers that still name an
  // incomplete tag take the definition known now.
  std::vector<ast::NodeId> stack;
  // A node can be reached both as a child and through slot 1. Remembering visited nodes handles
  // each once and ends the walk even if the links form a loop.
  std::unordered_set<ast::NodeId> seen;
  if (ast::getNode(specifiers, 1)) stack.push_back(ast::getNode(specifiers, 1));
  while (!stack.empty()) {
    ast::NodeId n = stack.back();
    stack.pop_back();
    if (!n || !seen.insert(n).second) continue;
    int k = ast::kind(n);
    if (k == ast::C_struct_or_union_specifier) {
      ast::NodeId keyword = ast::down(n);
      ast::NodeId known = ast::getNode(keyword, 2);
      // The first child of a structure node is its keyword and the next sibling starts its
      // members. No sibling after that child means the reference was made while the structure had
      // no member list.
      if (ast::kind(keyword) == ast::C_struct_specifier && known &&
          ast::right(ast::down(known)) == 0) {
        if (names::TypeNameEntry* tag = names::findTag(orEmpty(ast::getText(keyword, 1)))) {
          if (tag->declarationNode) ast::setNode(keyword, 2, tag->declarationNode);
        }
      }
    }
    if (k == ast::C_declaration_specifiers || isDeclarator(n) || k == ast::C_abstract_declarator ||
        k == ast::C_abstract_func_declarator) {
      // The type hangs in slot 1 of these nodes, so it is followed in addition to the child chain
      // pushed below.
      stack.push_back(ast::getNode(n, 1));
    }
    for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) stack.push_back(c);
  }

  for (ast::NodeId d = declaratorChain; d; d = ast::right(d)) {
    // A function declarator names a function type ("typedef int op_t(int);").
    if (ast::kind(d) != ast::C_declarator && ast::kind(d) != ast::C_func_declarator) continue;
    const char* name = ast::getText(d, 3);
    if (!name) continue;
    int line = ast::line(d);
    // A repeated type name is reported but still entered below. The test has to come before
    // newTypeName, or the new name could be found as its own predecessor.
    if (names::findTypeName(name)) msg::raiseMessage(47, fileName(), line, name);
    names::SymbolEntry* entry = symbolOf(d);
    const char* entryName = entry ? entry->name.c_str() : name;
    // The parameter list marked the typedef's own entry as a function.
    if (names::SymbolEntry* older = names::findSymbol(name); older != nullptr && older != entry) {
      if (older->kind() == names::kVariable) {
        msg::raiseMessage(40, fileName(), line, entryName);
      } else if (older->kind() == names::kFunction) {
        msg::raiseMessage(43, fileName(), line, entryName);
      } else if (older->kind() == names::kEnumerationConstant) {
        msg::raiseMessage(48, fileName(), line, entryName);
      }
    }
    names::newTypeName(name, d);
    // The name now belongs to the type name table, so its symbol entry goes back to undeclared.
    // For "typedef int op_t(int);" this undoes the function mark set when the parameter list was
    // reduced.
    if (entry) names::setKind(entry, names::kUndeclared);
  }
}

void declareEnumerators(ast::NodeId /*specifier*/, ast::NodeId enumeratorChain) {
  const int level = currentLevel();
  std::vector<ast::NodeId> enumerators;
  std::vector<const char*> enumeratorNames;
  for (ast::NodeId e = enumeratorChain; e; e = ast::right(e)) {
    if (ast::kind(e) != ast::C_enumerator) continue;
    enumerators.push_back(e);
    enumeratorNames.push_back(ast::getText(e, 1));
  }

  for (ast::NodeId e : enumerators) {
    names::SymbolEntry* entry = symbolOf(e);
    // An entry that belongs to another scope level is neither reported nor marked as a constant
    // here.
    if (!entry || entry->scopeLevel != level) continue;
    int line = ast::line(e);
    const char* name = entry->name.c_str();
    // The entry's own kind tells whether the name was taken at this level: undeclared means it is
    // free and becomes a constant, while an existing kind is reported and left as it is.
    switch (entry->kind()) {
      case names::kFunction:
        msg::raiseMessage(43, fileName(), line, name);
        break;
      case names::kVariable:
        msg::raiseMessage(40, fileName(), line, name);
        break;
      case names::kEnumerationConstant:
        msg::raiseMessage(48, fileName(), line, name);
        break;
      case names::kUndeclared:
        names::setKind(entry, names::kEnumerationConstant);
        break;
      default:
        std::printf("enum_member_Symbol:%d\n", entry->kind());
        break;
    }
  }

  std::vector<bool> repeated = repeatedLater(enumeratorNames);
  for (std::size_t i = 0; i < enumerators.size(); ++i) {
    if (repeated[i]) msg::raiseMessage(49, fileName(), ast::line(enumerators[i]), enumeratorNames[i]);
  }

  // Names in value expressions that refer to enumerators of this list
  // (written before the enumerator itself) are bound to its node.
  std::unordered_map<std::string_view, ast::NodeId> byName;
  // The first enumerator of a repeated name wins. The binding matters because evaluateConstant
  // rejects a plain identifier but takes an enumerator's number: in "A = 4, B = A + 3" a bound A
  // gives B the value 7, while an identifier left in place would make numberEnumerators fall back
  // to the running counter, 5.
  for (std::size_t i = 0; i < enumerators.size(); ++i) {
    if (enumeratorNames[i]) byName.try_emplace(enumeratorNames[i], enumerators[i]);
  }
  std::vector<ast::NodeId> stack;
  for (ast::NodeId e : enumerators) {
    stack.push_back(ast::getNode(e, 2));
    while (!stack.empty()) {
      ast::NodeId n = stack.back();
      stack.pop_back();
      if (!n) continue;
      int k = ast::kind(n);
      if (k == ast::C_postfix_expression) {
        ast::NodeId operand = ast::getNode(n, 1);
        if (ast::kind(operand) == ast::C_identifier &&
            ast::valueKind(operand, 2) != ast::kValueInteger) {
          const char* name = ast::getText(operand, 1);
          auto found = name ? byName.find(name) : byName.end();
          // The replacement is made in the postfix node that holds the name, so the walk has to
          // stop at the parent instead of going down to the identifier.
          if (found != byName.end()) ast::setNode(n, 1, found->second);
        } else if (isOperatorKind(ast::kind(operand))) {
          stack.push_back(operand);  // a parenthesised expression
        }
      } else if (isOperatorKind(k)) {
        stack.push_back(ast::getNode(n, 1));
        stack.push_back(ast::getNode(n, 2));
      }
    }
  }
}

namespace {

// The names a member list declares: the members of an anonymous member,
// and of those nested in it, are names of the enclosing structure.
// Recursion goes as deep as anonymous members nest.
struct MemberName {
  // The declarator or enumerator that declares the name; its line is used in the message.
  ast::NodeId node;
  const char* name;
};

// `seen` holds the names met in the anonymous member being collected
// (nullptr at the top): a name twice inside it is reported with its own
// structure and counts once here.
void collectMemberNames(ast::NodeId memberDeclarations, std::vector<MemberName>& names,
                        std::unordered_set<std::string_view>* seen) {
  for (ast::NodeId m = memberDeclarations; m; m = ast::right(m)) {
    if (ast::kind(m) != ast::C_struct_declaration) continue;
    for (ast::NodeId d = ast::down(m); d; d = ast::right(d)) {
      if (isAnonymousMember(d)) {
        // Its own name too clashes with a member written so.
        if (!seen) names.push_back(MemberName{d, ast::getText(d, 3)});
        ast::NodeId type = ast::getNode(ast::getNode(d, 1), 1);
        if (ast::kind(type) != ast::C_struct_or_union_specifier) continue;
        std::unordered_set<std::string_view> own;
        // The member list starts after the keyword. Nested anonymous members share the set of the
        // outermost one. In "struct { int b; int b; }; int b;" the inner b is collected once and
        // the outer b once, so the clash between the two levels is still seen here.
        collectMemberNames(ast::right(ast::down(type)), names, seen ? seen : &own);
        continue;
      }
      const char* name = nullptr;
      if (isDeclarator(d)) {
        name = ast::getText(d, 3);
      } else if (ast::kind(d) == ast::C_enumerator) {
        name = ast::getText(d, 1);
      }
      if (!name || (seen && !seen->insert(name).second)) continue;
      names.push_back(MemberName{d, name});
    }
  }
}

}  // namespace

// Collects the names with anonymous members flattened in, marks repeats from the back, then
// reports from the front so that messages follow source order. With three members named a, the
// first two are reported and the last is not.
int checkMembers(ast::NodeId memberDeclarations) {
  std::vector<MemberName> members;
  collectMemberNames(memberDeclarations, members, nullptr);
  // A name declared again later is reported at its first declaration.
  std::unordered_set<std::string_view> later;
  std::vector<bool> repeated(members.size(), false);
  for (std::size_t i = members.size(); i-- > 0;) {
    if (!later.insert(members[i].name).second) repeated[i] = true;
  }
  int result = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!repeated[i]) continue;
    msg::raiseMessage(49, fileName(), ast::line(members[i].node), members[i].name);
    result = -1;
  }
  return result;
}

names::TypeNameEntry* newTag(int code, names::SymbolEntry* tagIdentifier, ast::NodeId node) {
  if (tagIdentifier) {
    // Only another tag can clash: a typedef of the same name lives in the
    // namespace of ordinary identifiers ('typedef struct s s; struct s {...};').
    const char* name = tagIdentifier->name.c_str();
    names::TypeNameEntry* found = names::findTag(name);
    // An incomplete tag may be completed, as in "struct s; struct s { int a; };", and a tag at
    // another level is a separate type, so neither raises a message.
    if (found && !found->incomplete && found->scopeLevel == tagIdentifier->scopeLevel) {
      // Definitions repeated in the system's math.h are accepted.
      const char* file = fileName();
      // Both path separators are tried so that the bare file name is compared; a name without a
      // separator is used whole.
      const char* base = std::strrchr(file, '/');
      if (!base) base = std::strrchr(file, '\\');
      base = base ? base + 1 : file;
      if (std::strcmp(base, "math.h") != 0) {
        msg::raiseMessage(47, file, tagIdentifier->line, name);
      }
    }
  }
  // The new entry is made even after a clash, and a structure without a tag is entered under an
  // empty name.
  return names::newTagEntry(code, tagIdentifier ? tagIdentifier->name.c_str() : "", node);
}

// An older function of the same name is no clash here, because repeated prototypes are legal and
// are compared later by checkFunctionDeclaration. The entry is marked as a function even after a
// message.
void redeclarationTest(names::SymbolEntry* declared) {
  if (!declared) return;
  const char* name = declared->name.c_str();
  if (names::SymbolEntry* older = names::findSymbol(name)) {
    if (older->kind() == names::kVariable) {
      msg::raiseMessage(40, fileName(), declared->line, name);
    } else if (older->kind() == names::kEnumerationConstant) {
      msg::raiseMessage(48, fileName(), declared->line, name);
    }
  }
  names::setKind(declared, names::kFunction);
}

// Only reports: the entry's kind is not changed here, so marking a new label is left to the
// caller. A null entry counts as no clash.
int labelRedefinitionTest(names::SymbolEntry* entry) {
  if (!entry || entry->kind() != names::kLabel) return 0;
  msg::raiseMessage(42, fileName(), entry->line, entry->name.c_str());
  return 1;
}

// Works in two passes over slot 4: the first moves the parameters' entries into the function's
// scope and marks them, the second checks their names.
void checkParameterNames(ast::NodeId declarator, int scopeLevel) {
  ast::NodeId first = ast::getNode(declarator, 4);

  // Parameters belong to the function's scope.
  std::vector<ast::NodeId> stack;
  for (ast::NodeId p = first; p; p = ast::right(p)) stack.push_back(p);
  while (!stack.empty()) {
    ast::NodeId n = stack.back();
    stack.pop_back();
    int k = ast::kind(n);
    if (k == ast::C_declarator) {
      if (names::SymbolEntry* entry = symbolOf(n)) {
        // The level and the flag go together: declareObjects looks for an older entry at its own
        // level and then uses the flag to recognise a parameter.
        entry->scopeLevel = scopeLevel;
        entry->parameterFlag = 1;
        names::setKind(entry, names::kVariable);
      }
      ast::NodeId type = typeNodeOf(n);
      if (ast::kind(type) == ast::C_struct_or_union_specifier) {
        ast::NodeId keyword = ast::down(type);
        int kk = ast::kind(keyword);
        if (kk == ast::C_struct_specifier || kk == ast::C_union_specifier) {
          // A tag named in a parameter's type moves to the function's level along with the
          // parameter.
          if (names::SymbolEntry* tag = symbolOf(keyword)) tag->scopeLevel = scopeLevel;
        }
      }
    } else if (k == ast::C_identifier) {
      if (names::SymbolEntry* entry = symbolOf(n)) {
        entry->scopeLevel = scopeLevel;
        entry->parameterFlag = 1;
        names::setKind(entry, names::kOldStyleParameter);
      }
    } else {
      for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) stack.push_back(c);
    }
  }

  // Names: every parameter needs one, and no two may share it.
  const int line = ast::line(declarator);
  const char* functionName = orEmpty(ast::getText(declarator, 3));
  std::vector<const char*> parameterNames;
  // An old-style list has its identifiers one level down, while typed parameters form the chain
  // itself.
  if (ast::kind(first) == ast::C_identifier_list) {
    for (ast::NodeId i = ast::down(first); i; i = ast::right(i)) {
      parameterNames.push_back(ast::getText(i, 1));
    }
  } else {
    bool firstParameter = true;
    for (ast::NodeId p = first; p; p = ast::right(p)) {
      int k = ast::kind(p);
      if (k == ast::C_identifier) {
        parameterNames.push_back(ast::getText(p, 1));  // "..."
        firstParameter = false;
        continue;
      }
      if (k != ast::C_parameter_declaration) continue;
      ast::NodeId d = ast::down(p);
      int dk = ast::kind(d);
      const bool isFirst = firstParameter;
      firstParameter = false;
      const char* name = nullptr;
      if (dk == ast::C_declarator || dk == ast::C_func_declarator) {
        name = ast::getText(d, 3);
      } else if (dk == ast::C_declaration) {
        continue;  // the declarations of an old-style definition
      } else if (isFirst && isVoidAlone(d)) {
        // Without this exit the unnamed void of "(void)" would raise 115. It is accepted in first
        // position only.
        continue;  // '(void)'
      }
      if (!name) {
        msg::raiseMessage(115, fileName(), line);
        continue;
      }
      parameterNames.push_back(name);
    }
  }
  // "int f(int a, int b, int a)" marks position 0 and raises 110 once, at the line of the
  // function's declarator. Unnamed parameters were left out above, so they cannot count as
  // repeats.
  std::vector<bool> repeated = repeatedLater(parameterNames);
  for (std::size_t i = 0; i < parameterNames.size(); ++i) {
    if (repeated[i]) msg::raiseMessage(110, fileName(), line, functionName, parameterNames[i]);
  }
}

// Looks for declarations without a listed name: "int f(a, b) int a; int c; {...}" raises 76 for c.
// A listed name that has no declaration, such as b, raises nothing here.
void checkOldStyleParameters(ast::NodeId declarator, ast::NodeId identifierList,
                             ast::NodeId declarationList) {
  std::unordered_set<std::string_view> listed;
  // Takes either the list node or its first identifier, so both forms lead to the same sibling
  // chain.
  ast::NodeId firstIdentifier =
      ast::kind(identifierList) == ast::C_identifier_list ? ast::down(identifierList) : identifierList;
  for (ast::NodeId i = firstIdentifier; i; i = ast::right(i)) {
    if (const char* name = ast::getText(i, 1)) listed.insert(name);
  }
  const char* functionName = orEmpty(ast::getText(declarator, 3));
  std::vector<ast::NodeId> stack;
  for (ast::NodeId n = declarationList; n; n = ast::right(n)) stack.push_back(n);
  while (!stack.empty()) {
    ast::NodeId n = stack.back();
    stack.pop_back();
    if (ast::kind(n) == ast::C_declarator) {
      const char* name = ast::getText(n, 3);
      if (name && !listed.count(name)) {
        names::SymbolEntry* entry = symbolOf(n);
        msg::raiseMessage(76, fileName(), entry ? entry->line : ast::line(n), functionName, name);
      }
      // The walk does not go below a declarator, so names inside its dimensions or initialiser are
      // not taken for parameters.
      continue;
    }
    // Children pushed in reverse keep the messages in source order.
    std::vector<ast::NodeId> children;
    for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) children.push_back(c);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// Builds a complete record, compares it with one earlier record and then stores it. Each later
// declaration is measured against the first prototype, not against the one just before it.
void checkFunctionDeclaration(ast::NodeId declarator, int definition) {
  if (!isDeclarator(declarator)) return;
  FunctionRecord record;
  record.recordKind = definition ? 1 : 2;
  record.declarator = declarator;
  record.name = orEmpty(ast::getText(declarator, 3));
  const char* file = ast::file(declarator);
  // The text is copied into the record, which therefore still names the right file when a later
  // declaration in another file is compared with it.
  record.fileName = file ? file : fileName();
  record.line = ast::line(declarator);

  record.returnType = describeSpecifiers(ast::getNode(declarator, 1));
  // The pointers and dimensions of the declarator are not in yet, so an array here comes from the
  // specifiers, as in "typedef int row[4]; row f(int);".
  if (record.returnType.arrays > 0) {
    msg::raiseMessage(111, fileName(), record.line, record.name.c_str());
  }
  // Added rather than assigned, so pointers already counted from the specifiers are kept. It must
  // come before the comparison, which relies on the full count.
  record.returnType.pointers += integerSlot(declarator, 2);
  describeParameters(ast::getNode(declarator, 4), record);

  const FunctionRecord* earlier = prototypes.first(record.name.c_str());
  // A prototype without an earlier prototype is compared with the first definition. A definition
  // is compared with prototypes only, so two definitions of one name are not compared here.
  if (!earlier && !definition) earlier = definitions.first(record.name.c_str());
  // The earlier record is compared before the new one is added: the lists
  // are deques, so `earlier` stays valid.
  if (earlier) compareRecords(*earlier, record);
  (definition ? definitions : prototypes).add(std::move(record));
}

// Pointers handed out by firstPrototype, firstDefinition and functionRecord point into these lists
// and must not be used after this call.
void clearFunctionDeclarations() {
  definitions.clear();
  prototypes.clear();
}

const FunctionRecord* firstPrototype(const char* name) { return prototypes.first(name); }
const FunctionRecord* firstDefinition(const char* name) { return definitions.first(name); }

const FunctionRecord* functionRecord(const char* name) {
  const FunctionRecord* record = prototypes.first(name);
  return record ? record : definitions.first(name);
}

// The size test keeps the index within both lists. The first differing pair ends the loop: (int *,
// char) against (int *, int) passes at index 0 and fails at index 1 on the kind. A structure known
// on one side only does not count as a difference.
bool parametersMatch(const std::vector<TypeDescription>& a, const std::vector<TypeDescription>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].pointers != b[i].pointers) return false;
    if (a[i].structure && b[i].structure && !structuresMatch(a[i].structure, b[i].structure)) {
      return false;
    }
  }
  return true;
}

}  // namespace checks
