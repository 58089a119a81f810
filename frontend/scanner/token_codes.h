// Token codes the scanner hands to the parser. 0 is the end of input; every
// punctuator has a code of its own.
#pragma once

namespace tok {

enum TokenCode : int {
  END_OF_INPUT = 0,
  STRUCT = 258,
  UNION = 259,
  ENUM = 260,
  ELSE = 261,
  CASE = 262,
  DEFAULT = 263,
  BREAK = 264,
  CONTINUE = 265,
  IF = 266,
  FOR = 267,
  WHILE = 268,
  DO = 269,
  SWITCH = 270,
  GOTO = 271,
  RETURN = 272,
  SIZEOF = 273,
  IDENTIFIER = 274,
  CONSTANT = 275,
  STRING_LITERAL = 276,
  AUTO = 277,
  EXTERN = 278,
  REGISTER = 279,
  STATIC = 280,
  TYPEDEF = 281,
  CONST = 282,
  VOLATILE = 283,
  INLINE = 284,
  INLINE_GNU = 285,      // "__inline__"
  EXTENSION = 286,       // "__extension__"
  ATTRIBUTE = 287,       // never produced: attributes are skipped
  RESTRICT = 288,        // "__restrict"
  INLINE_UNDERSCORE = 289,  // "__inline"
  TYPE_NAME = 290,
  CHAR = 291,
  DOUBLE = 292,
  FLOAT = 293,
  INT = 294,
  LONG = 295,
  SHORT = 296,
  SIGNED = 297,
  UNSIGNED = 298,
  VOID = 299,
  BOOL = 300,
  LPAREN = 301,
  RPAREN = 302,
  LBRACE = 303,
  RBRACE = 304,
  LBRACKET = 305,
  RBRACKET = 306,
  COMMA = 307,
  SEMICOLON = 308,
  PLUS = 309,
  MINUS = 310,
  STAR = 311,
  SLASH = 312,
  PERCENT = 313,
  ASSIGN = 314,
  MOD_ASSIGN = 315,
  AND_ASSIGN = 316,
  MUL_ASSIGN = 317,
  ADD_ASSIGN = 318,
  SUB_ASSIGN = 319,
  DIV_ASSIGN = 320,
  RIGHT_ASSIGN = 321,
  LEFT_ASSIGN = 322,
  XOR_ASSIGN = 323,
  OR_ASSIGN = 324,
  EQ_OP = 325,
  NE_OP = 326,
  LT_OP = 327,
  LE_OP = 328,
  GT_OP = 329,
  GE_OP = 330,
  PTR_OP = 331,
  DOT = 332,
  ELLIPSIS = 333,
  QUESTION = 334,
  COLON = 335,
  AMPERSAND = 336,
  BAR = 337,
  CARET = 338,
  TILDE = 339,
  RIGHT_OP = 340,
  LEFT_OP = 341,
  AND_OP = 342,
  OR_OP = 343,
  NOT = 344,
  INC_OP = 345,
  DEC_OP = 346,
  // A byte that starts no token and is outside ASCII, or a NUL byte in code:
  // a code no production accepts, so the parser reports a syntax error
  // instead of taking it for the end of input.
  INVALID_CHARACTER = 348,
  // C11 words the grammar lowers into the trees of their C89 twins.
  ATOMIC = 360,         // "_Atomic": a qualifier, or with parentheses a type
  ALIGNOF = 361,        // "_Alignof", "__alignof__", "__alignof"
  THREAD_LOCAL = 362,   // "_Thread_local", "__thread"
  STATIC_ASSERT = 363,  // "_Static_assert"
  COMPLEX = 364,        // "_Complex", "__complex__", "_Imaginary"
  ATOMIC_TYPE = 365,    // "_Atomic" followed by '(': the type specifier
  VA_ARG = 366,         // "__builtin_va_arg", which <stdarg.h>'s va_arg expands into
};

}  // namespace tok
