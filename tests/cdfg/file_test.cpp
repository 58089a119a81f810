// The binary CDFG file: exact bytes, round trips, long strings and damaged
// files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cdfg/cdfg_file.h"
#include "cdfg/dump.h"
#include "cdfg/graph.h"

namespace cdfg {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds expected file contents field by field.
struct Expect {
    // The bytes built so far. Each method appends to them and returns the object, so a record can
    // be written as one chain of calls in file order.
    Bytes b;
    Expect& u8(unsigned v) {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    // High byte first: 0x1234 gives 12 34. u8 keeps just the low 8 bits, so v needs no mask here,
    // and the wider methods split their value and end up in this one.
    Expect& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Expect& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Expect& u64(std::uint64_t v) { return u32(static_cast<std::uint32_t>(v >> 32)).u32(static_cast<std::uint32_t>(v)); }
    // A string is a 16-bit length followed by its bytes without a terminator: "abc" gives 00 03 61
    // 62 63.
    Expect& str(std::string_view s) {
        u16(static_cast<unsigned>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The fixed 24-byte start of a record, six 32-bit fields. The attributes, the file name, the
    // line and the column have to be appended after it by the caller.
    Expect& node(std::uint32_t id, std::uint32_t kind, std::uint32_t prev, std::uint32_t next, std::uint32_t jump,
                 std::uint32_t count) {
        return u32(id).u32(kind).u32(prev).u32(next).u32(jump).u32(count);
    }
};

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id make the directory its own, so tests running side by
        // side do not overwrite each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("cdfg_test_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // A file that cannot be opened gives an empty vector rather than an error, so a missing file
    // shows up as a failed comparison.
    static Bytes slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
};

using CdfgFile = TempDir;

// The format has no file header and no node count: zero nodes are zero bytes, and zero bytes read
// back as a valid empty graph.
TEST_F(CdfgFile, EmptyGraphGivesAnEmptyFile) {
    Graph g;
    ASSERT_EQ(write_file(g, path("e.cdfg")), 0);
    EXPECT_EQ(std::filesystem::file_size(path("e.cdfg")), 0u);
    ReadError err;
    auto back = read_file(path("e.cdfg"), &err);
    ASSERT_TRUE(back);
    EXPECT_EQ(err.status, ReadStatus::ok);
    EXPECT_EQ(back->node_count(), 0u);
}

// The size is 24 bytes of header, two attributes of 12, 2 for the empty file name and 8 for line
// and column.
TEST_F(CdfgFile, RootAloneIs58Bytes) {
    Graph g;
    NodeId root = g.create_node(CFG_ROOT);
    g.set_int(root, CfgRoot_LANG, 1);
    g.set_node(root, CfgRoot_ELEMENT, 0);
    ASSERT_EQ(write_file(g, path("r.cdfg")), 0);
    const Bytes expected = {
        0, 0, 0, 1,  0, 0, 0, 16,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 2,  // header
        0, 0, 0, 2,  0, 0, 0, 2,  0, 0, 0, 1,   // CfgRoot_LANG, ATTR_INT, 1
        0, 0, 0, 1,  0, 0, 0, 6,  0, 0, 0, 0,   // CfgRoot_ELEMENT, ATTR_NODE, 0
        0, 0,                                   // no file name
        0, 0, 0, 0,  0, 0, 0, 0,                // line, column
    };
    EXPECT_EQ(slurp(path("r.cdfg")), expected);
}

// A graph with every value kind, links and positions, and a deleted node
// (left out of the file, leaving a gap in the ids).
Graph sample_graph() {
    Graph g;
    NodeId root = g.create_node(CFG_ROOT);                // 1
    NodeId info = g.create_node(CFG_FILEINFO);            // 2
    NodeId gone = g.create_node(CFG_COMMENT);             // 3, deleted
    NodeId cnst = g.create_node(DFG_INPUT_CONST);         // 4
    // Besides setting the attribute on the root, this makes the root the predecessor of info: the
    // expected bytes below give node 2 a previous id of 1.
    g.set_chain_head(root, CfgRoot_ELEMENT, info);
    g.set_int(root, CfgRoot_LANG, 1);
    g.set_string(info, CfgFileinfo_NAME, "abc");
    g.set_position(info, "a.c", 3, 7);
    g.delete_node(gone);
    g.set_char(cnst, 1, 'A');
    g.set_longlong(cnst, 2, 1);
    g.set_float(cnst, 3, 1.0);
    g.set_int(cnst, 4, -2);
    // No such node exists. The high bit is set so that the id must survive as an unsigned 32-bit
    // number.
    g.set_node(cnst, 5, 0xABCDEF01u);
    g.set_jump_id(cnst, root);
    g.set_next_id(info, cnst);
    g.set_prev_id(cnst, info);
    // A negative line and a column that needs more than 16 bits check that both fields keep their
    // full 32 bits.
    g.set_position(cnst, "dir/b.h", -1, 65536);
    return g;
}

TEST_F(CdfgFile, EveryFieldIsWrittenBigEndian) {
    Graph g = sample_graph();
    Expect e;
    e.node(1, 16, 0, 0, 0, 2).u32(1).u32(6).u32(2).u32(2).u32(2).u32(1).str("").u32(0).u32(0);
    e.node(2, 17, 1, 4, 0, 1).u32(2).u32(5).str("abc").str("a.c").u32(3).u32(7);
    e.node(4, 344, 2, 0, 1, 5);
    // A char takes a single byte with no padding, so the fields after it are no longer aligned to
    // four bytes.
    e.u32(1).u32(1).u8(0x41);                      // char
    e.u32(2).u32(3).u64(1);                        // 00 00 00 00 00 00 00 01
    e.u32(3).u32(4).u64(0x3FF0000000000000ULL);    // 1.0
    e.u32(4).u32(2).u32(0xFFFFFFFEu);              // -2
    e.u32(5).u32(6).u32(0xABCDEF01u);              // node id
    e.str("dir/b.h").u32(0xFFFFFFFFu).u32(65536);
    EXPECT_EQ(serialize(g), e.b);
    ASSERT_EQ(write_file(g, path("s.cdfg")), 0);
    EXPECT_EQ(slurp(path("s.cdfg")), e.b);
}

TEST_F(CdfgFile, ReadingGivesBackTheSameGraph) {
    Graph g = sample_graph();
    ASSERT_EQ(write_file(g, path("a.cdfg")), 0);
    ReadError err;
    auto back = read_file(path("a.cdfg"), &err);
    ASSERT_TRUE(back) << describe(err);
    // Three nodes but a last id of 4: the gap left by the deleted node survives the round trip.
    EXPECT_EQ(back->node_count(), 3u);
    EXPECT_EQ(back->last_id(), 4u);
    EXPECT_FALSE(back->contains(3));
    EXPECT_EQ(back->get_string(2, CfgFileinfo_NAME), "abc");
    EXPECT_EQ(back->get_char(4, 1), 'A');
    EXPECT_EQ(back->get_float(4, 3), 1.0);
    EXPECT_EQ(back->get_int(4, 4), -2);
    EXPECT_EQ(back->jump_id(4), 1u);
    EXPECT_EQ(back->line(4), -1);
    EXPECT_FALSE(back->file_name(1));  // an empty name is no name
    EXPECT_EQ(dump_text(*back), dump_text(g));

    // Written again, the file is identical.
    ASSERT_EQ(write_file(*back, path("b.cdfg")), 0);
    EXPECT_EQ(slurp(path("b.cdfg")), slurp(path("a.cdfg")));
    // A new node continues after the last id read.
    EXPECT_EQ(back->create_node(CFG_GOTO), 5u);
}

TEST_F(CdfgFile, AnAbsentStringReadsBackEmpty) {
    // The file cannot tell "no string" from "": both are length 0.
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    g.set_string(n, CfgDecl_NAME, nullptr);
    auto back = deserialize(serialize(g));
    ASSERT_TRUE(back);
    // The attribute itself is kept with its kind; just the difference between null and empty is
    // lost.
    EXPECT_EQ(back->value_kind(n, CfgDecl_NAME), ATTR_STRING);
    EXPECT_EQ(back->get_string(n, CfgDecl_NAME), "");
    EXPECT_EQ(serialize(*back), serialize(g));
}

TEST_F(CdfgFile, StringsLongerThanTheLengthFieldAreCut) {
    // The length field has 16 bits. 65535 is the longest string that fits, while without a cut
    // 65536 would wrap to a length of 0 and 70000 to 4464.
    for (std::size_t length : {65535u, 65536u, 70000u}) {
        SCOPED_TRACE(length);
        Graph g;
        NodeId a = g.create_node(CFG_DECLARE);
        NodeId b = g.create_node(CFG_DECLARE);
        g.set_string(a, CfgDecl_NAME, std::string(length, 'x'));
        g.set_file_name(a, std::string(length, 'f'));
        g.set_int(b, CfgDecl_KIND, DECL_VAR);
        g.set_line(b, 9);
        ASSERT_EQ(write_file(g, path("long.cdfg")), 0);
        Bytes bytes = slurp(path("long.cdfg"));
        // Offset 32 follows the 24-byte header and the attribute's id and kind of 4 bytes each.
        EXPECT_EQ(bytes[32], 0xFF);  // the string field's length
        EXPECT_EQ(bytes[33], 0xFF);
        // The first record has 40 bytes of fixed fields and two cut strings of 2 + 65535 bytes;
        // the second has 46 bytes. That makes 131160 for all three lengths.
        EXPECT_EQ(bytes.size(), (24 + 8 + 8) + 2 * (2 + 65535) + (24 + 12 + 2 + 8));

        auto back = read_file(path("long.cdfg"));
        // If the stored length and the bytes written disagreed, the reader would start the second
        // record in the wrong place.
        ASSERT_TRUE(back);  // the records after the long string are intact
        EXPECT_EQ(back->get_string(a, CfgDecl_NAME), std::string(65535, 'x'));
        EXPECT_EQ(back->file_name(a)->size(), 65535u);
        EXPECT_EQ(back->get_int(b, CfgDecl_KIND), DECL_VAR);
        EXPECT_EQ(back->line(b), 9);
    }
}

TEST_F(CdfgFile, WriteFailures) {
    Graph g = sample_graph();
    EXPECT_EQ(write_file(nullptr, path("x.cdfg")), -1);
    EXPECT_EQ(write_file(g, path("no/such/dir/x.cdfg")), -1);
    EXPECT_EQ(write_file(g, dir_.string()), -1);  // a directory
}

TEST_F(CdfgFile, AFileThatCannotBeWrittenFullyIsReportedAndRemoved) {
    Graph g;
    // Each record takes 53 bytes, about 106000 in all, far above the cap of 4096 set below.
    for (int i = 0; i < 2000; ++i) g.set_string(g.create_node(CFG_DECLARE), CfgDecl_NAME, "some name");
    // Cap the size of files this process may write, so the write fails part way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that write_file can report.
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit cap = old_limit;
    // Just the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    cap.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cap), 0);
    int result = write_file(g, path("big.cdfg"));
    // The limit applies to the whole process, so it is lifted before the checks and before later
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, -1);
    // A partial file must not stay behind, where it could be taken for a complete graph.
    EXPECT_FALSE(std::filesystem::exists(path("big.cdfg")));
}

TEST_F(CdfgFile, ReadFailuresToOpenOrRead) {
    ReadError err;
    EXPECT_FALSE(read_file(path("missing.cdfg"), &err));
    EXPECT_EQ(err.status, ReadStatus::cannot_open);
    EXPECT_FALSE(read_file(dir_.string(), &err));  // opens, but cannot be read
    EXPECT_EQ(err.status, ReadStatus::read_failed);
}

// ---- damaged files ----------------------------------------------------------------

class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override {
        Graph g;
        NodeId a = g.create_node(CFG_DECLARE);
        g.set_int(a, CfgDecl_KIND, DECL_VAR);         // attribute at byte 24
        g.set_string(a, CfgDecl_NAME, "x");           // attribute at byte 36
        g.set_position(a, "f.c", 1, 2);
        // Measured before the second node is added, so it is the offset at which the second record
        // starts: 60 bytes here.
        first_record_ = serialize(g).size();
        NodeId b = g.create_node(CFG_DECLARE);
        g.set_string(b, CfgDecl_NAME, "yy");
        good_ = serialize(g);
    }
    static void put32(Bytes& b, std::size_t at, std::uint32_t v) {
        // Overwrites four bytes in place, highest first as in the file. The caller must leave room
        // for four bytes from `at`.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    }
    Bytes good_;
    std::size_t first_record_ = 0;
};

TEST_F(DamagedFile, EveryTruncationFailsCleanly) {
    ASSERT_TRUE(deserialize(good_));
    // Starts at 1 because an empty prefix is a valid empty graph.
    for (std::size_t n = 1; n < good_.size(); ++n) {
        ReadError err;
        auto g = deserialize(std::span(good_.data(), n), &err);
        // Without a node count in the file, a cut exactly between records cannot be told from a
        // smaller graph, so this prefix must be accepted.
        if (n == first_record_) {
            ASSERT_TRUE(g) << n;  // ends between two records: one node
            EXPECT_EQ(g->node_count(), 1u);
            continue;
        }
        EXPECT_FALSE(g) << "prefix of " << n << " bytes";
        EXPECT_EQ(err.status, ReadStatus::truncated) << n;
    }
}

TEST_F(DamagedFile, TruncatedFileOnDisk) {
    auto p = std::filesystem::temp_directory_path() / ("cdfg_trunc_" + std::to_string(::getpid()));
    {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(good_.data()), static_cast<std::streamsize>(good_.size() - 3));
    }
    ReadError err;
    EXPECT_FALSE(read_file(p.string(), &err));
    EXPECT_EQ(err.status, ReadStatus::truncated);
    // The reported offset is the start of the incomplete record, not the place where the bytes ran
    // out.
    EXPECT_EQ(err.offset, first_record_);
    std::filesystem::remove(p);
}

TEST_F(DamagedFile, CorruptedFieldsFailCleanly) {
    const std::size_t second = first_record_;
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        ReadStatus status;
    };
    // Offsets within a record: 20 is the attribute count, 28 the first attribute's kind, 36 and 40
    // the second one's id and kind. In the second record 32 is the length of "yy"; the four bytes
    // written there set it to 65535 and overwrite both letters.
    const Case cases[] = {
        {"first id 0", 0, 0, ReadStatus::bad_node_id},
        {"second id repeats the first", second, 1, ReadStatus::bad_node_id},
        {"second id 0", second, 0, ReadStatus::bad_node_id},
        {"negative attribute count", 20, 0x80000000u, ReadStatus::bad_attribute_count},
        {"value kind 7", 28, 7, ReadStatus::bad_value_kind},
        {"value kind 0", 28, 0, ReadStatus::bad_value_kind},
        {"value kind -1", 40, 0xFFFFFFFFu, ReadStatus::bad_value_kind},
        {"attribute id twice", 36, CfgDecl_KIND, ReadStatus::duplicate_attribute},
        // the third "attribute" is read from the file name and line: kind 0x63000000
        {"huge attribute count", 20, 0x7FFFFFFF, ReadStatus::bad_value_kind},
        {"string length past the end", second + 32, 0xFFFF0000u, ReadStatus::truncated},
    };
    for (const Case& c : cases) {
        Bytes bad = good_;
        put32(bad, c.at, c.value);
        ReadError err;
        EXPECT_FALSE(deserialize(bad, &err)) << c.what;
        EXPECT_EQ(err.status, c.status) << c.what << ": " << describe(err);
    }
}

TEST_F(DamagedFile, RandomDamageNeverCrashes) {
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = good_;
        int flips = 1 + static_cast<int>(next() % 4);
        // A position may be hit twice or receive the value it already had, so some rounds change
        // fewer bytes than flips says.
        for (int i = 0; i < flips; ++i) bad[next() % bad.size()] = static_cast<unsigned char>(next() >> 24);
        // About a quarter of the rounds also lose their tail, possibly all of it, which leaves a
        // valid empty graph.
        if (next() % 4 == 0) bad.resize(next() % bad.size());
        auto g = deserialize(bad);
        if (g) {
            // Whatever was accepted reads back the same after writing.
            auto again = deserialize(serialize(*g));
            ASSERT_TRUE(again);
            // The second writing is compared with the first, not with the damaged bytes: what is
            // required is that an accepted graph is stable once written.
            ASSERT_EQ(serialize(*again), serialize(*g));
        }
    }
}

}  // namespace
}  // namespace cdfg
