// Translation of function bodies: statements and control flow into CFG
// chains, expressions and operators into data-flow nodes, and the late
// binding of jumps and calls once everything is translated.  Every function
// answers the first node of what it made, 0 for nothing.
#pragma once

#include "translator/translation_context.h"

namespace translator {

// ---- statements and control flow (gen_statements.cpp) ----------------------

// Translates `first` and all its following siblings, chained in order.
cdfg::NodeId genStatement(TranslationContext& ctx, ast::NodeId first);
// One DFG_MANAGE_OPERATION per expression of the sibling chain from `first`.
cdfg::NodeId genOperationList(TranslationContext& ctx, ast::NodeId first);
// One INFO_DIRECTIVE per C_directive of the directive list from `first`.
cdfg::NodeId genDirectiveList(TranslationContext& ctx, ast::NodeId first);
cdfg::NodeId genComment(TranslationContext& ctx, ast::NodeId comment);
// The DfgDirective_TYPE for a directive code.
int mappedDirectiveType(int code);
// Binds calls (through bindCall), block begins and ends, directive regions
// and gotos from the late-binding lists; the lists are emptied by the caller.
void bindLate(TranslationContext& ctx);

// ---- expressions and operators (gen_expressions.cpp, gen_calls.cpp) -------

cdfg::NodeId genOperator(TranslationContext& ctx, ast::NodeId expression, int leftHand, int derefCount,
                         int addressCount);
// One element of a comma-separated sequence at statement level: the
// expression at `element` alone (a cast with its operand, the next sibling),
// never the elements after it.  `*last` gets the last sibling the element
// took.
cdfg::NodeId genOperatorElement(TranslationContext& ctx, ast::NodeId element, ast::NodeId* last);
cdfg::NodeId genPostfixExp(TranslationContext& ctx, ast::NodeId postfix, int leftHand, int derefCount,
                           int addressCount);
cdfg::NodeId genPostfixExpIdentifier(TranslationContext& ctx, ast::NodeId postfix, ast::NodeId primary,
                                     int leftHand, int derefCount, int addressCount);
cdfg::NodeId genArgumentList(TranslationContext& ctx, ast::NodeId argumentList);
// Late binding of one C_funccall_statement from the call list: callee
// attributes and JumpId.
void bindCall(TranslationContext& ctx, ast::NodeId call);

// Points the context's hooks at the translators above, so that translate()
// translates bodies, initialisers, directive lists and comments.
void installCodeTranslators(TranslationContext& ctx);

}  // namespace translator
