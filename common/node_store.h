// The process-wide AST node store: numbered nodes with tree links, a cross
// reference, a source position and numbered attribute slots, plus the shared
// pool of interned, reference-counted texts.
//
// Ids count from 1; 0 stands for "no node" / "no text". Operations return 0
// for success and -1 for failure, or an id with 0 for failure; getters answer
// a fixed value for absence instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/node_kinds.h"

namespace ast {

using NodeId = std::uint32_t;
using TextId = std::uint32_t;

// What an attribute slot holds.
enum ValueKind : std::int32_t {
  kValueNone = 0,
  kValueCharacter = 1,
  kValueInteger = 2,
  kValueReal = 3,  // value is the text id of the number printed with "%f"
  kValueText = 4,
  kValueNode = 5,
};

struct Slot {
  std::uint32_t number;
  std::int32_t valueKind;
  std::uint32_t value;
};

// ---- store ----------------------------------------------------------------
int initStore();       // 0, or -1 when memory runs out
void freeStore();      // releases everything; the store can be initialised again
bool storeInitialised();
NodeId root();
void setRoot(NodeId id);
std::uint32_t nodeCount();  // records in the table, released ones included
std::uint32_t textCount();  // entries in the text table, free ones included

// ---- nodes ----------------------------------------------------------------
NodeId createNode(int kind);
int deleteNode(NodeId id);
bool nodeExists(NodeId id);   // the id names a record (released or not)
bool nodeIsFree(NodeId id);   // the record waits for reuse

int kind(NodeId id);
NodeId up(NodeId id);
NodeId down(NodeId id);
NodeId left(NodeId id);
NodeId right(NodeId id);
NodeId link(NodeId id);
void* userPointer(NodeId id);
int line(NodeId id);    // -1 for a missing node
int column(NodeId id);  // -1 for a missing node
const char* file(NodeId id);  // nullptr when none
TextId fileTextId(NodeId id);

int setKind(NodeId id, int kind);
int setUp(NodeId id, NodeId value);
int setDown(NodeId id, NodeId value);
int setLeft(NodeId id, NodeId value);
int setRight(NodeId id, NodeId value);
int setLink(NodeId id, NodeId value);
int setLine(NodeId id, int value);
int setColumn(NodeId id, int value);
int setUserPointer(NodeId id, void* value);
int setFile(NodeId id, const char* name);
// Like setFile for a name already in the pool: takes one more reference on
// the live text `text` instead of interning the name again.
int setFileText(NodeId id, TextId text);

int appendDown(NodeId a, NodeId b);
int appendRight(NodeId a, NodeId b);
NodeId copyNode(NodeId id);

const char* kindName(NodeId id);
const char* kindText(NodeId id);

// ---- attribute slots (numbered from 1) -------------------------------------
int attributeCount(NodeId id);          // -1 for a missing node
int valueKind(NodeId id, int n);        // -1 for a missing node or slot
int setCharacter(NodeId id, int n, char value);
int setInteger(NodeId id, int n, std::int32_t value);
int setReal(NodeId id, int n, double value);
int setText(NodeId id, int n, const char* text);
int setNode(NodeId id, int n, NodeId value);
int getCharacter(NodeId id, int n);     // signed 8-bit value, or -1
std::int32_t getInteger(NodeId id, int n);  // or -1
double getReal(NodeId id, int n);       // or 0.0
const char* getText(NodeId id, int n);  // or nullptr
NodeId getNode(NodeId id, int n);       // or 0
int clearText(NodeId id, int n);
int clearNode(NodeId id, int n);  // the slot holds nothing again; -1 when it held no node
// Raw slot access for the AST file and printers; nullptr when absent.
const Slot* slot(NodeId id, int n);

// ---- texts ----------------------------------------------------------------
TextId internText(const char* text);  // 0 when memory runs out or text is null
const char* textOf(TextId id);         // nullptr for 0, unknown or free ids
void releaseText(TextId id);
std::uint32_t textReferenceCount(TextId id);  // 0 for unknown ids
std::uint32_t textHash(TextId id);            // 0 for unknown ids

}  // namespace ast
