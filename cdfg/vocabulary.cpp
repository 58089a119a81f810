// Name tables of the CDFG vocabulary and their lookups.
//
// All tables are constant arrays expanded from vocabulary_lists.h.  Node
// kinds are at most a few hundred, so a kind is mapped to its table rows
// through small dense arrays built at compile time; within a list the rows
// are sorted by code and searched by bisection.
#include "cdfg/vocabulary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace cdfg {
namespace {

// One row of a name table. The view points at a string literal, so names returned by the lookups
// stay valid for the whole program.
struct Named {
    std::int32_t code;
    std::string_view name;
};

#define CDFG_NAMED(code, name) Named{(code), #name},

constexpr Named kNodeKinds[] = {CDFG_NODE_KINDS(CDFG_NAMED)};
constexpr Named kValueKinds[] = {CDFG_VALUE_KINDS(CDFG_NAMED)};

// The stem is pasted into both names: CfgRoot defines kAttrs_CfgRoot from CDFG_ATTRS_CfgRoot.
#define CDFG_ATTRIBUTE_TABLE(stem) constexpr Named kAttrs_##stem[] = {CDFG_ATTRS_##stem(CDFG_NAMED)};
CDFG_ATTRIBUTE_LISTS(CDFG_ATTRIBUTE_TABLE)
#undef CDFG_ATTRIBUTE_TABLE

#define CDFG_VALUE_TABLE(group) constexpr Named kValues_##group[] = {CDFG_VALUES_##group(CDFG_NAMED)};
CDFG_VALUE_LISTS(CDFG_VALUE_TABLE)
#undef CDFG_VALUE_TABLE

#undef CDFG_NAMED

// Which attribute list each node kind uses.
struct KindAttributes {
    std::int32_t kind;
    std::span<const Named> names;
};
// Kinds that share a list get separate rows viewing the same array, as CFG_STATE_CASE,
// CFG_STATE_CASEX and CFG_STATE_CASEZ do.
#define CDFG_KIND_ATTRIBUTES(stem, kind) KindAttributes{(kind), kAttrs_##stem},
constexpr KindAttributes kKindAttributes[] = {CDFG_ATTRIBUTE_LIST_USERS(CDFG_KIND_ATTRIBUTES)};
#undef CDFG_KIND_ATTRIBUTES

// Which value-name list applies to which (node kind, attribute).
struct AttributeValues {
    std::int32_t kind;
    std::int32_t attribute;
    std::span<const Named> names;
};
#define CDFG_ATTRIBUTE_VALUES(group, kind, attribute) AttributeValues{(kind), (attribute), kValues_##group},
constexpr AttributeValues kAttributeValues[] = {CDFG_VALUE_LIST_USERS(CDFG_ATTRIBUTE_VALUES)};
#undef CDFG_ATTRIBUTE_VALUES

// Node-valued attributes that refer to nodes owned elsewhere, for a range of
// node kinds.
struct ReferenceRule {
    // Both ends of the range are inclusive.
    std::int32_t first_kind;
    std::int32_t last_kind;
    std::array<std::int32_t, 5> attributes;
    // Only the first count ids are valid; the rest of the array is zero-filled. Scanning all five
    // would match id 0, which is a real attribute on some kinds, such as CfgDelay_UPMIN.
    std::size_t count;
};
constexpr ReferenceRule kReferenceRules[] = {
    {CFG_FUNCTION, CFG_FUNCTION, {CfgFunc_TYPEDEFLINK}, 1},
    {CFG_INSTANCE, CFG_INSTANCE, {CfgInstance_CELL}, 1},
    {CFG_TYPEDEF, CFG_TYPEDEF, {CfgTDef_STRUCTNODE}, 1},
    {CFG_DECLARE, CFG_DECLARE,
     {CfgDecl_FIRSTUSE, CfgDecl_LASTUSE, CfgDecl_STRUCTORGNODE, CfgDecl_TYPEDEFLINK}, 4},
    {CFG_MEMBER, CFG_MEMBER, {CfgMember_SIGNAL}, 1},
    {DFG_INPUT_PORT, DFG_INPUT_VAR,
     {DfgPort_DECL, DfgPort_BEFOR, DfgPort_PREV, DfgPort_NEXT, DfgPort_STRPARENT}, 5},
    {DFG_OUTPUT_PORT, DFG_OUTPUT_VAR,
     {DfgPort_DECL, DfgPort_BEFOR, DfgPort_PREV, DfgPort_NEXT, DfgPort_STRPARENT}, 5},
    {DFG_FUNC_CALL, DFG_FUNC_CALL, {DfgFuncCall_FUNC_RETDECL, DfgFuncCall_FUNC_TYPEDEFLINK}, 2},
    {DFG_SPEC, DFG_SPEC, {DfgSpec_TYPEDEFLINK}, 1},
    {DFG_POSTFIX, DFG_POSTFIX, {DfgPostfix_STRPARENT}, 1},
    {DFG_PORT_INFO, DFG_PORT_LIST, {DfgPortInfo_ALIAS}, 1},  // DfgPortList_DECL is the same id
};
// The last rule covers two kinds with one id, which holds only while both names share that id and
// no other kind lies between the two codes.
static_assert(DfgPortInfo_ALIAS == DfgPortList_DECL && DFG_PORT_LIST == DFG_PORT_INFO + 1);

// The order must be strict: equal neighbours fail too, so a duplicated code stops the build. Lists
// of zero or one row pass.
constexpr bool sorted_by_code(std::span<const Named> rows) {
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].code >= rows[i].code) return false;
    return true;
}

constexpr bool all_lists_sorted() {
    if (!sorted_by_code(kNodeKinds) || !sorted_by_code(kValueKinds)) return false;
    for (const KindAttributes& k : kKindAttributes)
        if (!sorted_by_code(k.names)) return false;
    for (const AttributeValues& v : kAttributeValues)
        if (!sorted_by_code(v.names)) return false;
    return true;
}
static_assert(all_lists_sorted(), "vocabulary lists must be in ascending code order");

// Taking the last row is correct only because the list is sorted. It also sizes the slot arrays,
// so a higher node kind enlarges them.
constexpr std::int32_t kLargestKind = kNodeKinds[std::size(kNodeKinds) - 1].code;

// kind -> 1 + index of the kind's row in `rows`, 0 when the kind has none.
template <typename Row, std::size_t N, typename KindOf>
constexpr std::array<std::uint8_t, kLargestKind + 1> slots_by_kind(const Row (&rows)[N], KindOf kind_of) {
    static_assert(N < 255, "slots are one byte");
    std::array<std::uint8_t, kLargestKind + 1> slots{};
    // CFG_ROOT is row 0 of kNodeKinds, so slots[16] becomes 1 and the lookup later reads row 1 - 1
    // = 0.
    for (std::size_t i = 0; i < N; ++i) slots[static_cast<std::size_t>(kind_of(rows[i]))] = static_cast<std::uint8_t>(i + 1);
    return slots;
}

constexpr auto kKindSlot = slots_by_kind(kNodeKinds, [](const Named& row) { return row.code; });
constexpr auto kAttributeListSlot =
    slots_by_kind(kKindAttributes, [](const KindAttributes& row) { return row.kind; });

std::string_view find_name(std::span<const Named> rows, std::int32_t code) {
    // The search stops at the first row whose code is not below the wanted one, so a gap needs the
    // equality test that follows: id 3 in the DfgOpeman list stops at the row for 4 and yields an
    // empty view.
    auto it = std::lower_bound(rows.begin(), rows.end(), code,
                               [](const Named& row, std::int32_t c) { return row.code < c; });
    return (it != rows.end() && it->code == code) ? it->name : std::string_view{};
}

// Must pass before a kind is used as an index, since a negative kind cast to std::size_t would lie
// far outside the slot arrays.
bool known_kind(std::int32_t kind) { return kind >= 0 && kind <= kLargestKind; }

}  // namespace

std::string_view node_kind_name(std::int32_t kind) {
    if (!known_kind(kind)) return {};
    std::uint8_t slot = kKindSlot[static_cast<std::size_t>(kind)];
    return slot ? kNodeKinds[slot - 1].name : std::string_view{};
}

std::string_view attribute_name(std::int32_t kind, std::int32_t attribute) {
    if (!known_kind(kind)) return {};
    std::uint8_t slot = kAttributeListSlot[static_cast<std::size_t>(kind)];
    return slot ? find_name(kKindAttributes[slot - 1].names, attribute) : std::string_view{};
}

std::string_view value_kind_name(std::int32_t value_kind) { return find_name(kValueKinds, value_kind); }

// No range check is needed here, as codes are only compared. The first row matching kind and
// attribute decides the result, even when its list has no name for the value.
std::string_view value_name(std::int32_t kind, std::int32_t attribute, std::int32_t value) {
    for (const AttributeValues& row : kAttributeValues)
        if (row.kind == kind && row.attribute == attribute) return find_name(row.names, value);
    return {};
}

bool is_reference_attribute(std::int32_t kind, std::int32_t attribute) {
    for (const ReferenceRule& rule : kReferenceRules) {
        // Kind 342 (DFG_INPUT_VAR) still falls under the input port rule, while 343
        // (DFG_INPUT_CONCAT) is past its end and matches no rule.
        if (kind < rule.first_kind || kind > rule.last_kind) continue;
        for (std::size_t i = 0; i < rule.count; ++i)
            if (rule.attributes[i] == attribute) return true;
    }
    return false;
}

}  // namespace cdfg
