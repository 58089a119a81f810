// The AST file: the whole node store (every node record with its slots and
// every text entry) as one binary file, so that node and text ids mean the
// same in the program that writes it and the one that reads it back.
#pragma once

namespace ast {

// Writes the store to `path`; 0, or -1 after calling the open- or
// write-failure hook. A store that was never initialised writes nothing.
int writeStore(const char* path);

// Replaces the store by the contents of `path`; 0, or -1 after calling the
// open- or read-failure hook. A file that is cut short, has another version,
// or whose counts, ids, value kinds or node kinds cannot be right is refused;
// the store then keeps what was read before the fault.
int readStore(const char* path);

// Process-wide byte-order switch: when on, every word of the header, node,
// attribute and text records is written and read with its bytes reversed.
void setByteSwap(bool on);
bool byteSwap();

}  // namespace ast
