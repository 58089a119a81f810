// CDFG vocabulary: node kinds, attribute names, value kinds and value names
// as C++ constants, and the name lookups used by the dump.
//
// The constants are unscoped enumerators in namespace cdfg, so translator code
// reads like the vocabulary itself:
//
//     NodeId loop = g.create_node(CFG_LOOP_BEGIN);
//     g.set_int(loop, CfgLoopBegin_LOOPTYPE, LOOP_FOR);
//
// Attribute ids are only meaningful together with a node kind (the same id
// has a different name on every kind); all functions therefore take plain
// std::int32_t codes, and the enumerators convert to them implicitly.
#pragma once

#include <cstdint>
#include <string_view>

#include "cdfg/vocabulary_lists.h"

namespace cdfg {

#define CDFG_DEFINE_CONSTANT(code, name) name = (code),

// Node kinds (CFG_ROOT = 16 ... NODE_END = 378).
enum NodeKind : std::int32_t { CDFG_NODE_KINDS(CDFG_DEFINE_CONSTANT) };

// Value kinds of attributes (ATTR_CHAR = 1 ... ATTR_NODE = 6).
enum ValueKind : std::int32_t { CDFG_VALUE_KINDS(CDFG_DEFINE_CONSTANT) };

// Attribute ids, named per node kind (CfgRoot_ELEMENT = 1, ...).
#define CDFG_ATTRIBUTE_CONSTANTS(stem) CDFG_ATTRS_##stem(CDFG_DEFINE_CONSTANT)
enum AttributeName : std::int32_t { CDFG_ATTRIBUTE_LISTS(CDFG_ATTRIBUTE_CONSTANTS) };
#undef CDFG_ATTRIBUTE_CONSTANTS

// Named integer values (DECL_VALTYPE_INT, LOOP_FOR, CALC_Add, ...).
#define CDFG_VALUE_CONSTANTS(group) CDFG_VALUES_##group(CDFG_DEFINE_CONSTANT)
enum ValueName : std::int32_t { CDFG_VALUE_LISTS(CDFG_VALUE_CONSTANTS) };
#undef CDFG_VALUE_CONSTANTS

#undef CDFG_DEFINE_CONSTANT

// The name of a node kind, or "" when the code has no kind.
std::string_view node_kind_name(std::int32_t kind);

// The name of attribute `attribute` on a node of kind `kind`, or "" when that
// kind has no name for it.
std::string_view attribute_name(std::int32_t kind, std::int32_t attribute);

// "ATTR_CHAR" ... "ATTR_NODE", or "" for any other code.
std::string_view value_kind_name(std::int32_t value_kind);

// The name of `value` held in attribute `attribute` of a node of kind `kind`
// (for example DFG_OPERATION, DfgOpe_TYPE, 14 gives "CALC_Add"), or "".
std::string_view value_name(std::int32_t kind, std::int32_t attribute, std::int32_t value);

// True when a node-valued attribute only refers to a node owned elsewhere
// (CfgDecl_FIRSTUSE, DfgPort_DECL, ...), false when the node it leads to
// belongs to the node holding the attribute.
bool is_reference_attribute(std::int32_t kind, std::int32_t attribute);

}  // namespace cdfg
