// Checks the parser calls while it reduces declarations, expressions and
// statements: the declaration checks over the name tables, four parse-time
// expression checks, and integer constant evaluation. They report through
// the message table and never stop the parse.
#pragma once

#include <string>
#include <vector>

#include "common/node_store.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/type_descriptions.h"

namespace checks {

// ---- declaration checks (name tables) ----
// A declaration that is not a typedef: redefinitions, then the entries'
// kinds; function declarators register a prototype.
void declareObjects(ast::NodeId specifiers, ast::NodeId declaratorChain);
// A typedef declaration: structure references brought up to date, then
// one new type name per declarator.
void declareTypeNames(ast::NodeId specifiers, ast::NodeId declaratorChain);
// Enumerators of one enumeration (specifier may be 0).
void declareEnumerators(ast::NodeId specifier, ast::NodeId enumeratorChain);
// Duplicate member names of a structure's member declarations; -1 when a
// message was raised, else 0.
int checkMembers(ast::NodeId memberDeclarations);
// A new structure, union or enumeration tag (message 47 for a complete tag
// defined again at the same level); returns the new entry.
names::TypeNameEntry* newTag(int code, names::SymbolEntry* tagIdentifier, ast::NodeId node);
// A direct declarator named by `declared` gets a parameter list.
void redeclarationTest(names::SymbolEntry* declared);
// Message 42 when the entry is already a label; returns 1 then, else 0.
int labelRedefinitionTest(names::SymbolEntry* entry);
void checkParameterNames(ast::NodeId declarator, int scopeLevel);
void checkOldStyleParameters(ast::NodeId declarator, ast::NodeId identifierList, ast::NodeId declarationList);
// Definitions (definition = 1) and prototypes (0) against each other.
void checkFunctionDeclaration(ast::NodeId declarator, int definition);
// After each file: the function declaration records are freed.
void clearFunctionDeclarations();

// One function definition or prototype met in the current file.
struct FunctionRecord {
  int recordKind = 0;  // 1 definition, 2 prototype
  ast::NodeId declarator = 0;
  std::string name;
  std::string fileName;  // where the declarator was written
  int line = 0;
  TypeDescription returnType;
  int openParameters = 0;  // '(void)' alone, or a trailing '...'
  int oldStyle = 0;        // an identifier list: parameter types unknown here
  std::vector<TypeDescription> parameters;
};
// The first prototype / definition of that name in the current file, or
// nullptr.
const FunctionRecord* firstPrototype(const char* name);
const FunctionRecord* firstDefinition(const char* name);
// The record that gives a function's return type: the first prototype of
// that name, else the first definition; nullptr when there is neither.
const FunctionRecord* functionRecord(const char* name);
// Parameter types compared in order (kinds and pointer counts, then
// structures); the counts must already agree. false on a difference.
bool parametersMatch(const std::vector<TypeDescription>& a, const std::vector<TypeDescription>& b);

// ---- parse-time expression checks ----
void checkIncrementOperand(ast::NodeId operand, int operatorKind);
void checkSizeofType(ast::NodeId typeName);
// The member's node inside the operand's structure instance, a new
// C_identifier for an unknown member, or 0 when the operand is a call. A
// member of an anonymous member gives the anonymous member that holds it:
// the access goes on through it.
ast::NodeId resolveMember(ast::NodeId operand, names::SymbolEntry* member);
// The name an anonymous structure or union member is given begins with
// this, followed by its number.
inline constexpr const char* kAnonymousMemberPrefix = "__anon";
bool isAnonymousMember(ast::NodeId declarator);
void checkCall(ast::NodeId call, ast::NodeId callee, ast::NodeId arguments);

// ---- constant evaluation ----
// 0 and the value in `result` when the tree under `node` is an integer
// constant; -1 when it is not (or node is 0).
int evaluateConstant(ast::NodeId node, int& result);
// The same, where `sizeof(type)` also has its value (the sizes of the
// 32-bit target): the expression of a static assertion.
int evaluateConstantWithSizes(ast::NodeId node, int& result);
// Numbers the enumerators of an enumeration specifier (slot 3 of each).
void numberEnumerators(ast::NodeId enumSpecifier);

}  // namespace checks
