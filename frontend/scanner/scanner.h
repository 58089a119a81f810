// The C scanner: turns the preprocessed text of one source file into tokens
// (codes of token_codes.h), keeping the current line and column, following
// line markers, collecting comments and capturing directive text.
#pragma once

#include <cstdio>

namespace names {
struct SymbolEntry;
struct TypeNameEntry;
}  // namespace names

namespace scan {

// What goes to the parser with a token.
struct TokenValue {
  names::SymbolEntry* symbol = nullptr;      // IDENTIFIER
  names::TypeNameEntry* typeName = nullptr;  // TYPE_NAME
  const char* text = nullptr;  // CONSTANT, STRING_LITERAL, keywords; owned by the scanner
};

void resetScanner();
void scanFile(std::FILE* file);
int nextToken();
const TokenValue& tokenValue();

int currentLine();
int tokenColumn();
int directiveLineCount();

// Whether ordinary comments are collected as comment nodes (-nocome).
void setCommentCapture(bool on);

}  // namespace scan
