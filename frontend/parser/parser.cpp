// The parser's driver: the token source for the generated LALR(1) parser,
// its error reports, the pending-node stack and the token texts kept while
// a file is parsed.
#include "frontend/parser/parser.h"

#include <deque>
#include <string>
#include <vector>

#include "c_grammar.h"
#include "common/messages.h"
#include "frontend/parser/declarator_trees.h"
#include "frontend/parser/designated_initialisers.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/statement_trees.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/token_codes.h"

// The generated parser numbers its tokens from the declarations in the
// grammar; they must be the scanner's codes.
#define SAME_TOKEN_CODE(name) static_assert(static_cast<int>(TK_##name) == static_cast<int>(tok::name), #name)
SAME_TOKEN_CODE(STRUCT);
SAME_TOKEN_CODE(UNION);
SAME_TOKEN_CODE(ENUM);
SAME_TOKEN_CODE(ELSE);
SAME_TOKEN_CODE(CASE);
SAME_TOKEN_CODE(DEFAULT);
SAME_TOKEN_CODE(BREAK);
SAME_TOKEN_CODE(CONTINUE);
SAME_TOKEN_CODE(IF);
SAME_TOKEN_CODE(FOR);
SAME_TOKEN_CODE(WHILE);
SAME_TOKEN_CODE(DO);
SAME_TOKEN_CODE(SWITCH);
SAME_TOKEN_CODE(GOTO);
SAME_TOKEN_CODE(RETURN);
SAME_TOKEN_CODE(SIZEOF);
SAME_TOKEN_CODE(IDENTIFIER);
SAME_TOKEN_CODE(CONSTANT);
SAME_TOKEN_CODE(STRING_LITERAL);
SAME_TOKEN_CODE(AUTO);
SAME_TOKEN_CODE(EXTERN);
SAME_TOKEN_CODE(REGISTER);
SAME_TOKEN_CODE(STATIC);
SAME_TOKEN_CODE(TYPEDEF);
SAME_TOKEN_CODE(CONST);
SAME_TOKEN_CODE(VOLATILE);
SAME_TOKEN_CODE(INLINE);
SAME_TOKEN_CODE(INLINE_GNU);
SAME_TOKEN_CODE(EXTENSION);
SAME_TOKEN_CODE(ATTRIBUTE);
SAME_TOKEN_CODE(RESTRICT);
SAME_TOKEN_CODE(INLINE_UNDERSCORE);
SAME_TOKEN_CODE(TYPE_NAME);
SAME_TOKEN_CODE(CHAR);
SAME_TOKEN_CODE(DOUBLE);
SAME_TOKEN_CODE(FLOAT);
SAME_TOKEN_CODE(INT);
SAME_TOKEN_CODE(LONG);
SAME_TOKEN_CODE(SHORT);
SAME_TOKEN_CODE(SIGNED);
SAME_TOKEN_CODE(UNSIGNED);
SAME_TOKEN_CODE(VOID);
SAME_TOKEN_CODE(BOOL);
SAME_TOKEN_CODE(LPAREN);
SAME_TOKEN_CODE(RPAREN);
SAME_TOKEN_CODE(LBRACE);
SAME_TOKEN_CODE(RBRACE);
SAME_TOKEN_CODE(LBRACKET);
SAME_TOKEN_CODE(RBRACKET);
SAME_TOKEN_CODE(COMMA);
SAME_TOKEN_CODE(SEMICOLON);
SAME_TOKEN_CODE(PLUS);
SAME_TOKEN_CODE(MINUS);
SAME_TOKEN_CODE(STAR);
SAME_TOKEN_CODE(SLASH);
SAME_TOKEN_CODE(PERCENT);
SAME_TOKEN_CODE(ASSIGN);
SAME_TOKEN_CODE(MOD_ASSIGN);
SAME_TOKEN_CODE(AND_ASSIGN);
SAME_TOKEN_CODE(MUL_ASSIGN);
SAME_TOKEN_CODE(ADD_ASSIGN);
SAME_TOKEN_CODE(SUB_ASSIGN);
SAME_TOKEN_CODE(DIV_ASSIGN);
SAME_TOKEN_CODE(RIGHT_ASSIGN);
SAME_TOKEN_CODE(LEFT_ASSIGN);
SAME_TOKEN_CODE(XOR_ASSIGN);
SAME_TOKEN_CODE(OR_ASSIGN);
SAME_TOKEN_CODE(EQ_OP);
SAME_TOKEN_CODE(NE_OP);
SAME_TOKEN_CODE(LT_OP);
SAME_TOKEN_CODE(LE_OP);
SAME_TOKEN_CODE(GT_OP);
SAME_TOKEN_CODE(GE_OP);
SAME_TOKEN_CODE(PTR_OP);
SAME_TOKEN_CODE(DOT);
SAME_TOKEN_CODE(ELLIPSIS);
SAME_TOKEN_CODE(QUESTION);
SAME_TOKEN_CODE(COLON);
SAME_TOKEN_CODE(AMPERSAND);
SAME_TOKEN_CODE(BAR);
SAME_TOKEN_CODE(CARET);
SAME_TOKEN_CODE(TILDE);
SAME_TOKEN_CODE(RIGHT_OP);
SAME_TOKEN_CODE(LEFT_OP);
SAME_TOKEN_CODE(AND_OP);
SAME_TOKEN_CODE(OR_OP);
SAME_TOKEN_CODE(NOT);
SAME_TOKEN_CODE(INC_OP);
SAME_TOKEN_CODE(DEC_OP);
SAME_TOKEN_CODE(INVALID_CHARACTER);
SAME_TOKEN_CODE(ATOMIC);
SAME_TOKEN_CODE(ALIGNOF);
SAME_TOKEN_CODE(THREAD_LOCAL);
SAME_TOKEN_CODE(STATIC_ASSERT);
SAME_TOKEN_CODE(COMPLEX);
SAME_TOKEN_CODE(ATOMIC_TYPE);
SAME_TOKEN_CODE(VA_ARG);
#undef SAME_TOKEN_CODE

int c_parse();

namespace parser {
namespace {

std::vector<ast::NodeId> pendingNodes;
// Texts of the current file's CONSTANT and STRING_LITERAL tokens.
std::deque<std::string> tokenTexts;

}  // namespace

const char* keepTokenText(const char* text) {
  tokenTexts.emplace_back(text ? text : "");
  return tokenTexts.back().c_str();
}

void pushPending(unsigned node) { pendingNodes.push_back(node); }

unsigned popPending() {
  if (pendingNodes.empty()) return 0;
  ast::NodeId node = pendingNodes.back();
  pendingNodes.pop_back();
  return node;
}

void resetPending() { std::vector<ast::NodeId>().swap(pendingNodes); }

int parseFile() {
  tokenTexts.clear();
  trees::forgetDesignations();
  int result = c_parse();
  tokenTexts.clear();
  trees::forgetEnumReferences();
  trees::forgetStatementExpressions();
  return result;
}

}  // namespace parser

// The scanner's next token for the generated parser. Every code of 0 or
// below ends the input; codes no production accepts (a stray byte, the
// invalid-character code) reach the parser as they are and fail there.
int c_lex() {
  // `__extension__` only keeps gcc from warning about what follows; it
  // means nothing here, also in front of an expression (glibc's
  // `__extension__ ({ ... })`), where a type qualifier could not stand.
  int code = scan::nextToken();
  while (code == tok::EXTENSION) code = scan::nextToken();
  if (code <= 0) return 0;
  const scan::TokenValue& value = scan::tokenValue();
  switch (code) {
    case tok::IDENTIFIER:
      c_lval.symbol = value.symbol;
      break;
    case tok::TYPE_NAME:
      c_lval.typeName = value.typeName;
      break;
    case tok::CONSTANT:
    case tok::STRING_LITERAL:
      c_lval.text = parser::keepTokenText(value.text);
      break;
    default:
      break;
  }
  return code;
}

// "syntax error" and "memory exhausted", at the scanner's position.
void c_error(const char* message) {
  msg::raiseMessage(30, src::currentFileName(), scan::currentLine(), message);
}
