// Helpers shared by the declaration translator's source files.
#pragma once

#include "translator/gen_declarations.h"
#include "translator/melvat_messages.h"

namespace translator {

using enum ast::NodeKind;

struct ResolvedTypedef {
  cdfg::NodeId typedefLink = 0;  // the typedef declarator's translation
  cdfg::NodeId structure = 0;    // the CFG_STRUCT behind the typedef, or 0
};

struct DimensionChain {
  cdfg::NodeId head = 0;
  cdfg::NodeId tail = 0;
  int count = 0;
};

// Result of finding or creating a structure's definition.
struct StructDefinition {
  cdfg::NodeId structure = 0;  // the CFG_STRUCT, 0 on failure
  cdfg::NodeId created = 0;    // the new CFG_STRUCT_DEF, 0 when it existed
};

ast::NodeId structureBehindTypedef(ast::NodeId typedefName);
cdfg::NodeId resolveStructure(ast::NodeId specifier);
ResolvedTypedef resolveTypedef(TranslationContext& ctx, ast::NodeId typedefName, const TypeRecord& record);

// Sets the type references of `node` from the record: for a typedef name
// linkAttr and typedefStructAttr (fixup when unresolved), for a structure
// structAttr (fixup when unresolved and structFixup).
void setTypeReferences(TranslationContext& ctx, cdfg::NodeId node, const TypeRecord& r, cdfg::AttrId linkAttr,
                       cdfg::AttrId typedefStructAttr, cdfg::AttrId structAttr, bool structFixup);

DimensionChain genDimensions(TranslationContext& ctx, ast::NodeId first);

// Sets node attribute `attr` of `owner` to an expression's result, which
// hangs from its owner (PrevId) unless it is an assignment edge: an edge's
// PrevId is its target port, the start of "target, edge, source".
void setExpression(TranslationContext& ctx, cdfg::NodeId owner, cdfg::AttrId attr, cdfg::NodeId value);

StructDefinition findOrCreateStructDef(TranslationContext& ctx, ast::NodeId specifier);

// CFG_FUNCTION / CFG_PROTO_FUNC header (name, type, return type, arguments).
cdfg::NodeId genFunctionHeader(TranslationContext& ctx, std::int32_t kind, ast::NodeId f, bool structFixup);

// A value read as an operand: through a DFG_EDGE_PRESEDENCE made at `at`
// (targets of an assignment, operations and edges stand for themselves).
cdfg::NodeId readThroughEdge(TranslationContext& ctx, ast::NodeId at, cdfg::NodeId base, int leftHand);

// gen_places.cpp: places reached through a cast, an operation or an
// indirection before subscripts (see the file's head for the forms).
// `derefCount` indirections and `addressCount` addresses, or the
// subscripts of `postfix` when it has any, applied to the value of a cast
// (its DFG_SPEC `value`); answers the node that stands for it.
cdfg::NodeId placeThroughCast(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId postfix, ast::NodeId at,
                              int derefCount, int addressCount);
// The subscripts of `postfix` applied to a value that is neither a variable
// nor a cast (`value` as an operand reads it): E[i] is *(E + i).
cdfg::NodeId placeThroughValue(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId postfix, int derefCount,
                               int addressCount);
// The subscripts among `first` and its right siblings applied to `value`
// (a call's result: `get()[2]`).
cdfg::NodeId subscriptsOfValue(TranslationContext& ctx, cdfg::NodeId value, ast::NodeId first, int derefCount,
                               int addressCount);
// The subscripts of `postfix` applied to a variable port after the
// indirections its primary made (`(*B)[1]`): each becomes a [0] in front.
void subscriptsAfterIndirection(TranslationContext& ctx, cdfg::NodeId port, ast::NodeId postfix, ast::NodeId at,
                                int derefCount, int addressCount);
// The port a member path through a pointer expression hangs from
// (`(t + 1)->r`, `((struct S *)p)->m`), with the subscript the expression
// makes in `*firstDimension`; 0 when the base has no such form.
cdfg::NodeId memberPathBase(TranslationContext& ctx, ast::NodeId postfix, int leftHand, cdfg::NodeId* firstDimension);

void printDebug(const char* format, const char* text);

// Raises a numbered message with the file and line of an AST node.
void raiseAtAst(int number, ast::NodeId node);
void printDebugId(const char* format, unsigned id);

}  // namespace translator
