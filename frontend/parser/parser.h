// The C parser: parses the scanner's current file into the AST.
#pragma once

namespace parser {

// Runs until the end of input, a syntax error or stack exhaustion: 0 when
// the input was accepted, 1 after a syntax error, 2 when the stack could not
// grow (both reported with message 30).
int parseFile();

// The pending-node stack: nodes made in a mid-production step wait here
// until the production is reduced.
void pushPending(unsigned node);
unsigned popPending();  // 0 when empty
// Empties the stack; a syntax error may leave entries behind, which must not
// outlive the run.
void resetPending();

}  // namespace parser
