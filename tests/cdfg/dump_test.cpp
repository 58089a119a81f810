// The text dump, compared with expected listings character by character.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cdfg/dump.h"
#include "cdfg/graph.h"

namespace cdfg {
namespace {

// With no nodes the dump is still not empty: the version line and one blank line are written.
TEST(Dump, EmptyGraphIsTheHeaderAlone) {
    Graph g;
    EXPECT_EQ(dump_text(g), "melvat ver. 0.08\n\n");
}

// Pins the defaults of a fresh node: ids start at 1, unset links print as 0, and a missing
// position prints as (null)/0/0. Attributes come out in the order they were set, not by id, which
// is why id 2 precedes id 1.
TEST(Dump, RootAlone) {
    Graph g;
    NodeId root = g.create_node(CFG_ROOT);
    g.set_int(root, CfgRoot_LANG, 2);
    g.set_node(root, CfgRoot_ELEMENT, 0);
    EXPECT_EQ(dump_text(g),
              "melvat ver. 0.08\n"
              "\n"
              "NodeId  : 1\n"
              "Cnst    : 16(CFG_ROOT)\n"
              "PrevId  : 0\n"
              "NextId  : 0\n"
              "JumpId  : 0\n"
              "AttrCnt : 2\n"
              "  AttrId/Kind/value : 2(CfgRoot_LANG)/2(ATTR_INT)/2\n"
              "  AttrId/Kind/value : 1(CfgRoot_ELEMENT)/6(ATTR_NODE)/0\n"
              "FileInfo.FileName/Line/Column  : (null)/0/0\n"
              "\n");
}

TEST(Dump, EveryValueKindAndName) {
    Graph g;
    NodeId op = g.create_node(DFG_OPERATION);
    g.set_int(op, DfgOpe_TYPE, CALC_Add);
    // Node 3 does not exist yet, and nodes 7, 8 and 9 below never will. The graph stores such ids
    // unchecked and the dump prints them as they are.
    g.set_node(op, DfgOpe_LEFT, 3);
    g.set_string(op, DfgOpe_NAME, "a+b");
    g.set_position(op, "src/a.c", 12, 5);
    g.set_prev_id(op, 7);
    g.set_next_id(op, 8);
    g.set_jump_id(op, 9);

    // The deleted node has used up id 2 and leaves no record, so the listing goes from node 1 to
    // node 3.
    NodeId gone = g.create_node(CFG_GOTO);
    g.delete_node(gone);

    NodeId decl = g.create_node(CFG_DECLARE);
    g.set_int(decl, CfgDecl_KIND, 258);  // a value without a name
    // An integer with a known name for this attribute prints as 2(DECL_UNSIGNED), while the 258
    // above prints bare.
    g.set_int(decl, CfgDecl_SIGNED, DECL_UNSIGNED);
    g.set_char(decl, CfgDecl_STATE, 'c');
    // Too large for 32 bits, so a value narrowed on its way to the text would show up as a
    // different number.
    g.set_longlong(decl, CfgDecl_VALUE, -5000000000LL);
    g.set_float(decl, CfgDecl_BITEXP, 2.5);
    g.set_string(decl, CfgDecl_NAME, nullptr);
    // The explicit length of 4 takes the NUL and the final t into the view; without it the literal
    // would already end at "in".
    g.set_string(decl, CfgDecl_TYPESTR, std::string_view("in\0t", 4));  // printed up to the NUL
    g.set_int(decl, 99, -1);  // an id without a name

    NodeId comment = g.create_node(CFG_COMMENT);
    // In the listing this gives three slashes in a row: the field separator, then the two that
    // belong to the string.
    g.set_string(comment, 1, "// note");
    g.set_float(comment, 2, -0.001);

    // A kind without a name still gets a full record, with empty brackets after its number.
    NodeId odd = g.create_node(999);

    EXPECT_EQ(dump_text(g),
              "melvat ver. 0.08\n"
              "\n"
              "NodeId  : 1\n"
              "Cnst    : 305(DFG_OPERATION)\n"
              "PrevId  : 7\n"
              "NextId  : 8\n"
              "JumpId  : 9\n"
              "AttrCnt : 3\n"
              "  AttrId/Kind/value : 1(DfgOpe_TYPE)/2(ATTR_INT)/14(CALC_Add)\n"
              "  AttrId/Kind/value : 2(DfgOpe_LEFT)/6(ATTR_NODE)/3\n"
              "  AttrId/Kind/value : 11(DfgOpe_NAME)/5(ATTR_STRING)/a+b\n"
              "FileInfo.FileName/Line/Column  : src/a.c/12/5\n"
              "\n"
              "NodeId  : 3\n"
              "Cnst    : 47(CFG_DECLARE)\n"
              "PrevId  : 0\n"
              "NextId  : 0\n"
              "JumpId  : 0\n"
              "AttrCnt : 8\n"
              "  AttrId/Kind/value : 1(CfgDecl_KIND)/2(ATTR_INT)/258\n"
              "  AttrId/Kind/value : 6(CfgDecl_SIGNED)/2(ATTR_INT)/2(DECL_UNSIGNED)\n"
              "  AttrId/Kind/value : 2(CfgDecl_STATE)/1(ATTR_CHAR)/c\n"
              "  AttrId/Kind/value : 7(CfgDecl_VALUE)/3(ATTR_LONGLONG)/-5000000000\n"
              "  AttrId/Kind/value : 29(CfgDecl_BITEXP)/4(ATTR_FLOAT)/2.500000e+00\n"
              "  AttrId/Kind/value : 3(CfgDecl_NAME)/5(ATTR_STRING)/(null)\n"
              "  AttrId/Kind/value : 31(CfgDecl_TYPESTR)/5(ATTR_STRING)/in\n"
              "  AttrId/Kind/value : 99()/2(ATTR_INT)/-1\n"
              "FileInfo.FileName/Line/Column  : (null)/0/0\n"
              "\n"
              "NodeId  : 4\n"
              "Cnst    : 377(CFG_COMMENT)\n"
              "PrevId  : 0\n"
              "NextId  : 0\n"
              "JumpId  : 0\n"
              "AttrCnt : 2\n"
              "  AttrId/Kind/value : 1()/5(ATTR_STRING)/// note\n"
              "  AttrId/Kind/value : 2()/4(ATTR_FLOAT)/-1.000000e-03\n"
              "FileInfo.FileName/Line/Column  : (null)/0/0\n"
              "\n"
              "NodeId  : 5\n"
              "Cnst    : 999()\n"
              "PrevId  : 0\n"
              "NextId  : 0\n"
              "JumpId  : 0\n"
              "AttrCnt : 0\n"
              "FileInfo.FileName/Line/Column  : (null)/0/0\n"
              "\n");
    (void)odd;
}

TEST(Dump, DoublesPrintAsPercentE) {
    // Covers signed zero, a value at the rounding edge of six decimals, subnormals, the largest
    // double and both infinities.
    const double values[] = {0.0, -0.0, 1.0, 0.125, 2.5e-5, 123456789.0, 9.9999995, 1e300, -1e-310,
                             5e-324, 1.7976931348623157e308, 1.0 / 0.0, -1.0 / 0.0};
    for (double v : values) {
        Graph g;
        NodeId n = g.create_node(CFG_DECLARE);
        g.set_float(n, CfgDecl_VALUE, v);
        char expected[512];
        // The C library's own %e is the reference. The kind in front and the newline behind anchor
        // the search, so a lost minus sign or extra digits cannot match.
        std::snprintf(expected, sizeof expected, "/4(ATTR_FLOAT)/%e\n", v);
        EXPECT_NE(dump_text(g).find(expected), std::string::npos) << expected;
    }
}

TEST(Dump, WrittenFileMatchesTheText) {
    Graph g;
    NodeId f = g.create_node(CFG_FUNCTION);
    g.set_string(f, CfgFunc_NAME, "main");
    g.set_int(f, CfgFunc_RETTYPE, DECL_VALTYPE_INT);
    // The process id keeps test processes running at the same time from using one file.
    auto path = std::filesystem::temp_directory_path() / ("cdfg_dump_" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(write_dump(g, path.string()), 0);
    // Binary mode keeps newlines untranslated, so the comparison covers the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, dump_text(g));
    EXPECT_NE(text.find("/4(DECL_VALTYPE_INT)\n"), std::string::npos);
    std::filesystem::remove(path);

    EXPECT_EQ(write_dump(nullptr, path.string()), -1);
    // The file was removed just above, so the parent directory of this path does not exist and
    // opening it must fail.
    EXPECT_EQ(write_dump(g, (path / "no" / "dir").string()), -1);
}

}  // namespace
}  // namespace cdfg
