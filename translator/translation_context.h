// Shared state of one translation of the AST into the CDFG: the graph being
// built, the run settings it depends on, the lists resolved at the end (fixups,
// late binding, structure members) and the hooks through which the statement
// and expression translators plug in.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cdfg/cdfg.h"
#include "common/node_store.h"

namespace translator {

struct TranslationContext;

// Translators of other constructs, called through these pointers so that the
// declaration translator can be built and tested on its own.  A null hook
// produces nothing (0).
using ExpressionHook = cdfg::NodeId (*)(TranslationContext& ctx, ast::NodeId expression);
using StatementChainHook = cdfg::NodeId (*)(TranslationContext& ctx, ast::NodeId first);
using NodeHook = cdfg::NodeId (*)(TranslationContext& ctx, ast::NodeId node);
using PassHook = void (*)(TranslationContext& ctx);

// A node attribute to be set at the end from the translation of an AST node.
struct FixupEntry {
  cdfg::NodeId node = 0;
  cdfg::AttrId attribute = 0;
  ast::NodeId astNode = 0;
};

// A member whose structure type could not be created while its own structure
// was being defined.
struct StructMemberEntry {
  cdfg::NodeId member = 0;
  ast::NodeId specifier = 0;
};

// What the layers behind a typedef name add to a type record: for each field
// the value of the innermost layer that sets it (-1: none does), and the
// pointers of every typedef declarator on the way.
struct TypedefTail {
  int signedness = -1;
  int qualifier = -1;
  int storageClass = -1;
  int valueType = -1;
  int pointers = 0;
};

struct TranslationContext {
  cdfg::Graph graph;

  // Typedef tails already followed, by C_typedef_specifier node: a chain of
  // typedefs each defined by the one before is then walked once, not once
  // per typedef and use.
  std::unordered_map<ast::NodeId, TypedefTail> typedefTails;

  // Run settings.
  int prototypeConversionFlag = 0;
  int enumRollFlag = 0;  // enumerator uses stay symbolic references
  // Inside a prototype's parameter list: its parameters are no objects, so
  // a complex type there is not refused.
  int prototypeDepth = 0;
  std::vector<std::string> includePrefixes;

  // Base names of the included files listed in the user-include file, in the
  // order first met.
  std::vector<std::string> userIncludes;

  std::vector<FixupEntry> fixups;
  // File-level declarators that repeat the declaration of a variable whose
  // definition is another declarator: they make no node of their own and
  // take the definition's translation at the end.
  std::vector<ast::NodeId> repeatedDeclarators;
  // Directive lists of such declarators, by the defining declarator that
  // has none of its own and is not translated yet.
  std::unordered_map<ast::NodeId, ast::NodeId> inheritedDirectives;
  std::vector<StructMemberEntry> structMembers;
  // Late-binding lists (filled by the statement and expression translators).
  std::vector<ast::NodeId> callList;
  std::vector<ast::NodeId> blockBeginList;
  std::vector<ast::NodeId> blockEndList;
  std::vector<ast::NodeId> gotoList;

  // Parenthesised sequences (`(a++, b)`) whose leading elements were put in
  // front of their operation list, each with the first node of its last
  // element, which gives its value.
  std::unordered_map<ast::NodeId, ast::NodeId> commaValues;

  // Guards against a damaged AST file whose node-valued slots make an
  // expression its own operand (directly or further down) or share operands
  // so that the work would grow without bound: the expressions being
  // translated are marked, and the number of expression nodes translated is
  // limited to a multiple of the tree's size.  Either guard sets `damaged`,
  // and melvat then refuses the file.
  std::vector<std::uint8_t> expressionInProgress;
  std::uint64_t expressionsTranslated = 0;
  bool damaged = false;

  // Position override: while active, new nodes take this file and line.
  bool overrideActive = false;
  const char* overrideFile = nullptr;
  int overrideLine = 0;

  // Hooks.  genStatement of a body chain; genOperator of an expression;
  // genDirectiveList of a directive list; genComment of a comment node; the
  // late binding of jumps and calls.
  StatementChainHook genStatementChain = nullptr;
  ExpressionHook genOperator = nullptr;
  NodeHook genDirectiveList = nullptr;
  NodeHook genComment = nullptr;
  PassHook lateBinding = nullptr;
};

// The CDFG node made for an AST node (0 when none), kept in its user pointer.
cdfg::NodeId translationOf(ast::NodeId node);
void setTranslation(ast::NodeId node, cdfg::NodeId id);

// Creates a node of `kind` at the position of AST node `at` (or under the
// position override).
cdfg::NodeId createAt(TranslationContext& ctx, std::int32_t kind, ast::NodeId at);

}  // namespace translator
