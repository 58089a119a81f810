// melvat's numbered message table (15 rows and the end row).
#pragma once

#include "common/messages.h"

// The table in id order, ending with the kEndOfTable row.
extern const msg::MessageRow kMelvatMessages[];

// Number of rows before the end row.
inline constexpr int kMelvatMessageCount = 15;

// Constructs the graph cannot carry, refused with these rows.
inline constexpr int kMemberThroughExpression = 200;
inline constexpr int kIndirectionThroughExpression = 201;
inline constexpr int kCommaOperatorInOperand = 202;
inline constexpr int kCaseLabelInInnerStatement = 203;
inline constexpr int kCallThroughFunctionPointerPointer = 204;
inline constexpr int kNestedParenthesisedDeclarator = 205;
inline constexpr int kComplexObject = 206;

// The table handed to msg::installMessages at start-up.
const msg::MessageRow* melvatMessageTable();
