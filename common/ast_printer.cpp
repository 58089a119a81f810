#include "common/ast_printer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ast {

namespace {

// A node waiting to be printed: at `depth`, shown with the slot prefix "n: "
// when `slot` is not 0, and followed by its right neighbours when `chain`.
struct Frame {
  NodeId node;
  std::uint32_t depth;
  int slot;
  bool chain;
};

bool live(NodeId id) { return id != 0 && nodeExists(id) && !nodeIsFree(id); }

// The name a node carries, for references: declarators keep it in slot 3,
// identifiers, enumerators, tags, typedef names and constants in slot 1.
const char* nameOf(NodeId id) {
  switch (kind(id)) {
    case C_declarator:
    case C_func_declarator:
      return getText(id, 3);
    case C_identifier:
    case C_enumerator:
    case C_typedef_specifier:
    case C_struct_specifier:
    case C_union_specifier:
    case C_enum_specifier:
    case C_constant:
      return getText(id, 1);
    default:
      return nullptr;
  }
}

void appendKindName(std::string& out, int k) {
  if (const char* name = kindNameOfKind(k)) {
    out += name;
  } else {
    out += "?kind";
    out += std::to_string(k);
  }
}

void appendQuoted(std::string& out, const char* text) {
  out += '"';
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void appendReference(std::string& out, NodeId id, const PrintOptions& options) {
  if (options.ids || !live(id)) {
    out += '#';
    out += std::to_string(id);
    if (!live(id)) {
      out += ":?";
      return;
    }
    out += ':';
  }
  appendKindName(out, kind(id));
  if (const char* name = nameOf(id)) {
    out += '(';
    out += name;
    out += ')';
  }
}

void appendSlotValue(std::string& out, const Slot& s, const PrintOptions& options) {
  switch (s.valueKind) {
    case kValueCharacter:
      out += "'c";
      out += std::to_string(static_cast<int>(static_cast<std::int8_t>(s.value)));
      break;
    case kValueInteger:
      out += std::to_string(static_cast<std::int32_t>(s.value));
      break;
    case kValueReal: {
      const char* text = textOf(s.value);
      out += text != nullptr ? text : "?real";
      break;
    }
    case kValueText: {
      const char* text = textOf(s.value);
      if (text != nullptr) {
        appendQuoted(out, text);
      } else {
        out += "?text";
      }
      break;
    }
    case kValueNode:
      appendReference(out, s.value, options);
      break;
    default:
      out += '?';
      out += std::to_string(s.valueKind);
  }
}

// The node's own line, without the indentation.
void appendNodeLine(std::string& out, NodeId id, const PrintOptions& options) {
  appendKindName(out, kind(id));
  if (options.ids) {
    out += " #";
    out += std::to_string(id);
  }
  if (options.lines) {
    out += " line=";
    out += std::to_string(line(id));
  }
  if (options.columns) {
    out += " col=";
    out += std::to_string(column(id));
  }
  if (const NodeId target = link(id); target != 0) {
    out += " link=";
    appendReference(out, target, options);
  }
  const int count = attributeCount(id);
  for (int n = 1; n <= count; ++n) {
    const Slot* s = slot(id, n);
    if (s == nullptr || s->valueKind == kValueNone) continue;
    out += ' ';
    out += std::to_string(n);
    out += '=';
    appendSlotValue(out, *s, options);
  }
  out += '\n';
}

// Whether the node hangs in a tree: its parent's down link or its left
// neighbour's right link names it. A stale back link alone (left behind when
// a first child was moved into a slot) does not count.
bool linkedInTree(NodeId id) {
  const NodeId parent = up(id);
  if (parent != 0 && down(parent) == id) return true;
  const NodeId previous = left(id);
  return previous != 0 && right(previous) == id;
}

// Slots that point back at a node that belongs elsewhere: a tag reference's
// definition, a typedef name's declarator, the enumeration specifier that
// owns a variable's enumerator, the postfix expression a member access hangs
// on. These are named, never expanded.
bool backReference(int ownerKind, int n) {
  switch (ownerKind) {
    case C_struct_specifier:
    case C_union_specifier:
    case C_typedef_specifier:
    case C_dot:
    case C_arrow:
      return n == 2;
    case C_enumerator:
      return n == 4;
    default:
      return false;
  }
}

// A slot node worth printing below its owner: alive, not yet printed and not
// hanging in the tree anywhere else.
bool detached(NodeId id, const std::vector<std::uint8_t>& printed) {
  if (!live(id) || printed[id] || linkedInTree(id)) return false;
  // A leaf whose reference already says all (a basic type specifier, a
  // constant with its text) is not printed again.
  if (down(id) != 0 || right(id) != 0 || link(id) != 0) return true;
  const int count = attributeCount(id);
  return count > 1 || (count == 1 && nameOf(id) == nullptr);
}

}  // namespace

std::string nodeReference(NodeId id, const PrintOptions& options) {
  std::string out;
  appendReference(out, id, options);
  return out;
}

std::string printTree(NodeId from, const PrintOptions& options) {
  std::string out;
  if (!live(from)) return out;
  std::vector<std::uint8_t> printed(static_cast<std::size_t>(nodeCount()) + 1, 0);
  std::vector<Frame> stack;
  stack.push_back({from, 0, 0, options.withRightChain});
  while (!stack.empty()) {
    const Frame frame = stack.back();
    stack.pop_back();
    const NodeId id = frame.node;
    // A slot node may have been shown meanwhile below another slot.
    if (frame.slot != 0 && live(id) && printed[id]) continue;
    out.append(static_cast<std::size_t>(frame.depth) * 2, ' ');
    if (frame.slot != 0) {
      out += std::to_string(frame.slot);
      out += ": ";
    }
    if (!live(id) || printed[id]) {
      // A link into a released record or back to a node already shown: the
      // tree is damaged; show where and stop this chain.
      out += "= ";
      appendReference(out, id, options);
      out += '\n';
      continue;
    }
    printed[id] = 1;
    appendNodeLine(out, id, options);

    // Pushed in reverse order of printing: the right neighbours come after
    // everything below this node, the children after the expanded slots.
    if (frame.chain) {
      if (const NodeId next = right(id); next != 0) {
        stack.push_back({next, frame.depth, frame.slot, true});
      }
    }
    if (const NodeId child = down(id); child != 0) {
      stack.push_back({child, frame.depth + 1, 0, true});
    }
    if (options.expandSlots) {
      const int count = attributeCount(id);
      for (int n = count; n >= 1; --n) {
        if (valueKind(id, n) != kValueNode || backReference(kind(id), n)) continue;
        const NodeId target = getNode(id, n);
        if (!detached(target, printed)) continue;
        stack.push_back({target, frame.depth + 1, n, true});
      }
    }
  }
  return out;
}

std::string printStore(const PrintOptions& options) {
  if (!storeInitialised()) return {};
  return printTree(root(), options);
}

}  // namespace ast
