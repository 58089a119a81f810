// Vocabulary: constants, name lookups and the ownership table.
#include <gtest/gtest.h>

#include <string>

#include "cdfg/vocabulary.h"

namespace cdfg {
namespace {

// Pins down the numeric codes of the vocabulary and the lookups built on them. The codes are
// checked while compiling; the lookups run over tables of cases that pair codes with the expected
// text. A name can depend on more than one number: an attribute is named by node kind and
// attribute id, a value by those two and the value itself. Codes without a name give an empty
// string, not an error. The last test covers the table that separates references to other nodes
// from ownership.
TEST(Vocabulary, ConstantsCarryTheirCodes) {
    // A changed code stops the build here, before any test can run. Several asserts take both ends
    // of a run of codes, so an entry inserted or dropped in between is noticed as well.
    static_assert(CFG_ROOT == 16 && CFG_FILEINFO == 17);
    static_assert(CFG_MODULE == 32 && CFG_FUNCTION == 36 && CFG_DECLARE == 47 && CFG_PROTO_FUNC == 51);
    static_assert(CFG_STATE_CLOCK == 256 && CFG_LOOP_BEGIN == 279 && CFG_CONTINUE == 290);
    static_assert(DFG_OPERATION == 305 && DFG_EDGE_PRESEDENCE == 322);
    static_assert(DFG_INPUT_STRING == 345 && DFG_OUTPUT_CONCAT == 358);
    static_assert(INFO_DIRECTIVE == 376 && CFG_COMMENT == 377 && NODE_END == 378);
    static_assert(ATTR_CHAR == 1 && ATTR_FLOAT == 4 && ATTR_NODE == 6);
    static_assert(CfgDecl_TYPEDEFLINK == 30 && CfgDecl_END == 32 && CfgDelay_UPMIN == 0);
    static_assert(DfgOpeman_END == 4 && DfgFuncCall_DIRECTIVE == 7 && DfgPort_STRPARENT == 20);
    static_assert(LOOP_FOR == 5 && CALC_Add == 14 && CALC_DeclP == 63 && DECL_VAR == 257);
    static_assert(DECL_SUPPLY1 == 34 && DECL_VALTYPE_STRUCT == 10 && DIRE_Extension == 54);
    // Nothing is left to check at run time; this just records a success.
    SUCCEED();
}

// One expected lookup; an empty name means that the code has none.
struct KindCase {
    std::int32_t kind;
    const char* name;
};

TEST(Vocabulary, NodeKindNames) {
    // The cases sit mostly at the edges of the runs of codes and just outside them, such as 17
    // with a name and 18 without, where a table that is off by one would show.
    const KindCase cases[] = {
        {16, "CFG_ROOT"},          {17, "CFG_FILEINFO"},       {32, "CFG_MODULE"},
        {51, "CFG_PROTO_FUNC"},    {256, "CFG_STATE_CLOCK"},   {279, "CFG_LOOP_BEGIN"},
        {290, "CFG_CONTINUE"},     {304, "DFG_MANAGE_OPERATION"}, {322, "DFG_EDGE_PRESEDENCE"},
        {336, "DFG_INPUT_PORT"},   {345, "DFG_INPUT_STRING"},  {352, "DFG_OUTPUT_PORT"},
        {358, "DFG_OUTPUT_CONCAT"}, {368, "DFG_FUNC_CALL"},    {376, "INFO_DIRECTIVE"},
        {378, "NODE_END"},
        // codes without a kind
        {0, ""}, {15, ""}, {18, ""}, {52, ""}, {291, ""}, {303, ""}, {346, ""}, {359, ""}, {379, ""},
        {-1, ""}, {100000, ""},
    };
    // The comparison is by text, character for character, so the spelling in the table has to
    // match the identifier exactly.
    for (const KindCase& c : cases) EXPECT_EQ(node_kind_name(c.kind), c.name) << c.kind;
}

// Also used for the reference table further down, where the name is left empty and not looked at.
struct AttributeCase {
    std::int32_t kind;
    std::int32_t attribute;
    const char* name;
};

TEST(Vocabulary, AttributeNames) {
    // Attribute ids have meaning only together with a kind: 1 is CfgRoot_ELEMENT on CFG_ROOT but
    // DfgOpe_TYPE on DFG_OPERATION. Lists may start at 0 or have holes, so an empty name does not
    // mean that the list has ended.
    const AttributeCase cases[] = {
        {CFG_ROOT, 1, "CfgRoot_ELEMENT"},
        {CFG_ROOT, 4, "CfgRoot_END"},
        {CFG_ROOT, 5, ""},
        {CFG_ROOT, 0, ""},
        {CFG_TESTBENCH, 3, "CfgTestbech_END"},
        {CFG_TIMESCALE, 2, "CfgTimescale_PREVESION"},
        {CFG_FUNCTION, 15, "CfgFunc_QUALITI"},
        {CFG_PROTO_FUNC, 1, "CfgFunc_STARTCFG"},  // shares the function's list
        {CFG_DECLARE, 30, "CfgDecl_TYPEDEFLINK"},
        {CFG_DECLARE, 32, "CfgDecl_END"},
        {CFG_DELAY, 0, "CfgDelay_UPMIN"},  // numbered from 0
        {CFG_DELAY, 9, "CfgDelay_END"},
        {CFG_INITIAL_BEGIN, 0, "CfgInitBegin_LABEL"},
        {CFG_INITIAL, 1, "CfgInitial_END"},
        {CFG_STATE_CASEZ, 6, "CfgStateCase_STYLE"},
        {CFG_LOOP_BEGIN, 6, "CfgLoopBegin_DIRECTIVE"},
        {DFG_MANAGE_OPERATION, 3, ""},  // a hole in the list
        {DFG_MANAGE_OPERATION, 4, "DfgOpeman_END"},
        {DFG_OPERATION, 1, "DfgOpe_TYPE"},
        {DFG_EDGE_PRESEDENCE, 7, "DfgEdge_DIRECTIVE"},
        {DFG_INPUT_PORT, 3, "DfgPort_BEFOR"},
        {DFG_OUTPUT_VAR, 21, "DfgPort_END"},
        {DFG_INPUT_CONCAT, 1, "DfgConcat_BITWIDTH"},
        {DFG_OUTPUT_CONCAT, 3, "DfgConcat_END"},
        {DFG_FUNC_CALL, 6, ""},
        {DFG_FUNC_CALL, 20, "DfgFuncCall_FUNC_TYPEDEFLINK"},
        {INFO_DIRECTIVE, 2, "DfgDirective_STR"},
        // kinds without attribute names
        {CFG_COMMENT, 1, ""},
        {CFG_DEFINE, 1, ""},
        {CFG_BREAK, 1, ""},
        {NODE_END, 1, ""},
        {999, 1, ""},
        {-5, 1, ""},
    };
    for (const AttributeCase& c : cases)
        EXPECT_EQ(attribute_name(c.kind, c.attribute), c.name) << c.kind << "/" << c.attribute;
}

TEST(Vocabulary, EveryKindWithNamesEndsItsListWithEnd) {
    int kinds = 0;
    int kinds_with_attributes = 0;
    // Scans from below zero to beyond NODE_END, which is 378, so kinds need not be listed here.
    // Codes without a kind name are skipped.
    for (std::int32_t kind = -2; kind < 400; ++kind) {
        if (node_kind_name(kind).empty()) continue;
        ++kinds;
        std::string_view last;
        // Keeps the name with the highest id, passing over holes. The list must end below 64, or
        // the scan would stop before its last entry.
        for (std::int32_t attr = -2; attr < 64; ++attr)
            if (!attribute_name(kind, attr).empty()) last = attribute_name(kind, attr);
        // Kinds without attribute names have no list to check; they make up the 12 subtracted
        // below.
        if (last.empty()) continue;
        ++kinds_with_attributes;
        EXPECT_TRUE(last.ends_with("_END")) << node_kind_name(kind) << " ends with " << last;
    }
    // Both totals are fixed, so adding a kind, or giving one its first attribute names, means
    // updating them here.
    EXPECT_EQ(kinds, 90);
    EXPECT_EQ(kinds_with_attributes, 90 - 12);
}

TEST(Vocabulary, ValueKindNames) {
    // The position in the array is the code. Entries 0 and 7 are empty because they lie just
    // outside the valid range of 1 to 6.
    const char* names[] = {"", "ATTR_CHAR", "ATTR_INT", "ATTR_LONGLONG", "ATTR_FLOAT", "ATTR_STRING", "ATTR_NODE", ""};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(value_kind_name(k), names[k]) << k;
    EXPECT_EQ(value_kind_name(-1), "");
}

TEST(Vocabulary, ValueNames) {
    struct Case {
        std::int32_t kind, attribute, value;
        const char* name;
    };
    // All three numbers take part in the lookup: 14 is CALC_Add for DfgOpe_TYPE but has no name
    // for DfgOpe_LEFT. CFG_PROTO_FUNC shares the attribute names of CFG_FUNCTION but not its value
    // names, so return type 4 is named for one and not for the other.
    const Case cases[] = {
        {DFG_OPERATION, DfgOpe_TYPE, 14, "CALC_Add"},
        {DFG_OPERATION, DfgOpe_TYPE, 39, "CALC_CnstEnd"},
        {DFG_OPERATION, DfgOpe_TYPE, 40, ""},
        {DFG_OPERATION, DfgOpe_TYPE, 50, "CALC_MulEqu"},
        {DFG_OPERATION, DfgOpe_TYPE, 63, "CALC_DeclP"},
        {DFG_OPERATION, DfgOpe_TYPE, 0, ""},
        {DFG_OPERATION, DfgOpe_LEFT, 14, ""},
        {CFG_FUNCTION, CfgFunc_RETTYPE, 4, "DECL_VALTYPE_INT"},
        {CFG_FUNCTION, CfgFunc_RETTYPE, 3, ""},   // short has no name
        {CFG_FUNCTION, CfgFunc_RETTYPE, 11, ""},  // nor long double
        {CFG_PROTO_FUNC, CfgFunc_RETTYPE, 4, ""},
        {CFG_DECLARE, CfgDecl_VALTYPE, 10, "DECL_VALTYPE_STRUCT"},
        {CFG_DECLARE, CfgDecl_VALTYPE, 0, "DECL_VALTYPE_NONE"},
        {CFG_DECLARE, CfgDecl_KIND, 257, "DECL_VAR"},
        {CFG_DECLARE, CfgDecl_KIND, 258, ""},
        {CFG_DECLARE, CfgDecl_KIND, 33, "DECL_SUPPLY0"},
        {CFG_DECLARE, CfgDecl_SIGNED, 2, "DECL_UNSIGNED"},
        {CFG_DECLARE, CfgDecl_SIGNED, 0, "DECL_SIGNED_NONE"},
        {CFG_TYPEDEF, CfgTDef_SIGNED, 2, ""},
        {CFG_LOOP_BEGIN, CfgLoopBegin_LOOPTYPE, 7, "LOOP_WAIT"},
        {CFG_LOOP_BEGIN, CfgLoopBegin_LOOPKIND, 5, ""},
        {INFO_DIRECTIVE, DfgDirective_TYPE, 54, "DIRE_Extension"},
        {INFO_DIRECTIVE, DfgDirective_TYPE, 55, ""},
        {INFO_DIRECTIVE, DfgDirective_TYPE, 56, "DIRE_END"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value_name(c.kind, c.attribute, c.value), c.name) << c.kind << "/" << c.attribute << "/" << c.value;
}

TEST(Vocabulary, ReferenceAttributes) {
    // Attributes that point to a node without owning it. Deleting a subtree must not follow such
    // links, or it would take away nodes that are still used elsewhere.
    const AttributeCase references[] = {
        {CFG_FUNCTION, CfgFunc_TYPEDEFLINK, ""},     {CFG_INSTANCE, CfgInstance_CELL, ""},
        {CFG_TYPEDEF, CfgTDef_STRUCTNODE, ""},       {CFG_DECLARE, CfgDecl_FIRSTUSE, ""},
        {CFG_DECLARE, CfgDecl_LASTUSE, ""},          {CFG_DECLARE, CfgDecl_STRUCTORGNODE, ""},
        {CFG_DECLARE, CfgDecl_TYPEDEFLINK, ""},      {CFG_MEMBER, CfgMember_SIGNAL, ""},
        {DFG_INPUT_PORT, DfgPort_DECL, ""},          {DFG_INPUT_VAR, DfgPort_STRPARENT, ""},
        {DFG_OUTPUT_MEM, DfgPort_NEXT, ""},          {DFG_OUTPUT_VAR, DfgPort_BEFOR, ""},
        {DFG_FUNC_CALL, DfgFuncCall_FUNC_RETDECL, ""}, {DFG_SPEC, DfgSpec_TYPEDEFLINK, ""},
        {DFG_POSTFIX, DfgPostfix_STRPARENT, ""},     {DFG_PORT_INFO, DfgPortInfo_ALIAS, ""},
        {DFG_PORT_LIST, DfgPortList_DECL, ""},
    };
    for (const AttributeCase& c : references) EXPECT_TRUE(is_reference_attribute(c.kind, c.attribute)) << c.kind;
    // The answer depends on the kind as well as the attribute: CfgFunc_TYPEDEFLINK is a reference
    // on CFG_FUNCTION but not on CFG_PROTO_FUNC, and DfgPort_DECL is one on DFG_INPUT_PORT but not
    // on DFG_INPUT_CONCAT.
    const AttributeCase owning[] = {
        {CFG_FUNCTION, CfgFunc_STARTCFG, ""},   {CFG_PROTO_FUNC, CfgFunc_TYPEDEFLINK, ""},
        {CFG_DECLARE, CfgDecl_STRUCTNODE, ""},  {CFG_DECLARE, CfgDecl_INIT, ""},
        {DFG_INPUT_CONCAT, DfgPort_DECL, ""},   {DFG_INPUT_VAR, DfgPort_STRSON, ""},
        {DFG_PORT_INFO, DfgPortInfo_SIGNAL, ""}, {DFG_OPERATION, DfgOpe_LEFT, ""},
    };
    for (const AttributeCase& c : owning) EXPECT_FALSE(is_reference_attribute(c.kind, c.attribute)) << c.kind;
}

}  // namespace
}  // namespace cdfg
