// Placement operations: each hangs a directive (code, directive line, text)
// on the node it governs, chosen from the parser's targets, and answers
// whether it placed it. A node "not after" the directive line qualifies,
// except for operators, which must stand on the directive's own line.
// A failed placement creates no node.
//
// Slots: 7 of a C_declarator, 5 of a function's declarator, 3 of an
// operator node, 1 of a call, loop, if, switch, block-begin or block-end
// node. The first directive on a node is the slot's value; later ones follow
// it by right links in the order they were placed.
#pragma once

#include <string>

#include "common/node_store.h"

namespace directives {

// Makes a C_directive node (slot 1 the code, slot 2 the text) and hangs it on
// `target` in `slot`.
void hangDirective(ast::NodeId target, int slot, int code, const std::string& text);

// Hangs the directive on every C_declarator of the chain starting at `start`
// (looking inside other nodes, never inside a declarator) whose line is not
// after `line`. Answers whether any declarator was found at all.
bool declaratorWalk(ast::NodeId start, int code, int line, const std::string& text);

bool declaratorPlacement(int code, int line, const std::string& text);
bool functionDeclaratorPlacement(int code, int line, const std::string& text);
// Reports message 54 with `line` when there is no acceptable call; the call
// target is none afterwards either way.
bool callPlacement(int code, int line, const std::string& text);
bool loopPlacement(int code, int line, const std::string& text);
bool whileLoopPlacement(int code, int line, const std::string& text);
bool ifPlacement(int code, int line, const std::string& text);
bool switchPlacement(int code, int line, const std::string& text);
bool blockBeginPlacement(int code, int line, const std::string& text);
bool blockEndPlacement(int code, int line, const std::string& text);
bool operatorPlacement(int code, int line, const std::string& text);
// Function declarator first, then a for statement, then the call target
// (which stays set, and no message).
bool unrollPlacement(int code, int line, const std::string& text);

}  // namespace directives
