/*
 * Keeps one register set, shared by reference.
 */
#include "frontend/parser/parser_registers.h"

namespace parser {
namespace {
ParserRegisters theRegisters;
}

ParserRegisters& registers() { return theRegisters; }
// Assigns in place, so earlier references stay valid.
void resetRegisters() { theRegisters = ParserRegisters{}; }

}  // namespace parser
