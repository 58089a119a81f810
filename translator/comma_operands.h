// The comma operator inside an operand (comma_operands.cpp).
#pragma once

#include "cdfg/chain_builder.h"
#include "translator/translation_context.h"

namespace translator {

// Whether the siblings from `first` hold more than one element of a
// sequence (a cast and its operand are one element).
bool isElementSequence(ast::NodeId first);

// Whether `postfix` is a parenthesised sequence `(a, b, ...)`.
bool isCommaSequence(ast::NodeId postfix);

// Before the element of an operation list that starts at `element` is
// translated: appends to `list` one DFG_MANAGE_OPERATION per leading element
// of every sequence that is evaluated whenever the element is, and records
// each such sequence's last element as its value.
void hoistCommaOperands(TranslationContext& ctx, ast::NodeId element, cdfg::ChainBuilder& list);

// The first node of the last element of a sequence whose leading elements
// were put in front of its operation list, or 0.
ast::NodeId commaValue(TranslationContext& ctx, ast::NodeId postfix);

// The first node of the last element of a sequence.
ast::NodeId lastCommaOperand(ast::NodeId postfix);

}  // namespace translator
