// C11 words lowered while they are parsed into the trees of their C89
// twins: `_Atomic`, `_Alignof`, `_Static_assert`, `_Complex`, qualifiers
// inside a parameter's brackets. `_Thread_local` and the qualifier
// `_Atomic` leave no node at all (the grammar drops them).
#pragma once

#include "common/node_store.h"

namespace trees {

// `_Atomic(T)` as a type specifier: the specifiers of T, chained as the
// words written in their place would be. The pointers of T's abstract
// declarator are added to every declarator the specifiers are attached to
// (`_Atomic(struct s *) q` is `struct s *q`).
ast::NodeId atomicType(ast::NodeId typeName);
// The pointers `_Atomic(T *)` left for the declarators of `specifiers`
// (0 for any other specifiers); the count is handed out once.
int takeAtomicPointers(ast::NodeId specifiers);

// The word `_Complex` (`__complex__`, `_Imaginary`) among the specifiers.
ast::NodeId complexWord();
// When `specifiers` holds the word `_Complex`: takes it out and answers
// true; `finishComplex` then turns the normalised type into the complex
// type name ("_Complex double", ...).
bool takeComplexWord(ast::NodeId specifiers);
void finishComplex(ast::NodeId specifiers);

// `_Alignof(type)`: the decimal constant of the type's alignment on the
// 32-bit target.
ast::NodeId alignofType(ast::NodeId typeName);

// `_Static_assert(expression, "text");` is checked here and leaves no
// node: message 122 when the expression is 0, 123 when it is no integer
// constant. `text` is the joined string node or 0.
void staticAssertion(ast::NodeId expression, ast::NodeId text);

// The size written after qualifiers or `static` in a parameter's brackets:
// kept when it is a constant, dropped (the brackets become `[]`, which a
// parameter means anyway) when it is not.
ast::NodeId qualifiedDimension(ast::NodeId size);

}  // namespace trees

namespace checks {

// Size and alignment in bytes of the type a declarator or abstract
// declarator names on the 32-bit target; false when unknown (an incomplete
// structure, a function).
bool typeLayout(ast::NodeId declarator, long long& size, int& alignment);

}  // namespace checks
