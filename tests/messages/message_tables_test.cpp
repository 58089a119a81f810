// Contents of torvin's and melvat's message tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/euc_to_sjis.h"
#include "common/messages.h"
#include "frontend/driver/torvin_messages.h"
#include "iconv_util.h"
#include "translator/melvat_messages.h"

namespace {

// The printf conversions of a format, each as flags/width/precision/length
// and conversion character ("s", "d", "-16.16s"); "%%" is not one.
std::vector<std::string> conversions(const char* format) {
    // Each '%' starts one entry, built by the scans below in the order printf fixes: flags, width,
    // precision, length, conversion character. p stops on the entry's last character and the
    // loop's own ++p moves beyond it.
    std::vector<std::string> result;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        // p now rests on the second '%', so the loop's ++p passes it and it cannot start an entry.
        if (*p == '%') continue;
        // The strchr scans test for NUL first because strchr also finds the terminator of its set;
        // without that test p would run past the end of the format.
        std::string conv;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) conv += *p++;
        // A '*' is kept as it stands, so "%*d" becomes "*d" and does not compare equal to a plain
        // "d".
        while (*p != '\0' && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '*'))
            conv += *p++;
        if (*p == '.') {
            conv += *p++;
            while (*p != '\0' && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '*'))
                conv += *p++;
        }
        while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr) conv += *p++;
        // The format ended inside a conversion. The marker makes this visible to comparisons, and
        // the break is needed because ++p would step over the NUL.
        if (*p == '\0') {
            result.push_back(conv + "<truncated>");
            break;
        }
        // Whatever comes next is taken as the conversion character. Positional forms are not
        // understood: "%1$s" would give "1$".
        conv += *p;
        result.push_back(conv);
    }
    return result;
}

TEST(Conversions, ParserFindsEachConversion) {
    EXPECT_EQ(conversions("%s:line %d:%s\n"), (std::vector<std::string>{"s", "d", "s"}));
    // "%%" yields nothing; then '-' is read as the flag, 16 as the width, ".16" as the precision
    // and 's' as the character. The lone '%' at the end leaves just the marker.
    EXPECT_EQ(conversions("100%% %-16.16s %ld%"),
              (std::vector<std::string>{"-16.16s", "ld", "<truncated>"}));
    EXPECT_TRUE(conversions("plain\n").empty());
}

// Lets one loop check both programs' tables. The name labels failures and picks out the rows with
// exceptions; expectedRows leaves out the end row, so it is also that row's index.
struct TableInfo {
    const char* name;
    const msg::MessageRow* table;
    int expectedRows;
};

std::vector<TableInfo> tables() {
    return {{"torvin", torvinMessageTable(), kTorvinMessageCount},
            {"melvat", melvatMessageTable(), kMelvatMessageCount}};
}

// Relies on the end row to stop; a table without one would be read past its end.
int rowCount(const msg::MessageRow* table) {
    int n = 0;
    while (table[n].id != msg::kEndOfTable) ++n;
    return n;
}

// Linear search that returns the first match, or nullptr when the id is absent. The end row stops
// the loop before it is compared, so it is not returned even for its own id.
const msg::MessageRow* row(const msg::MessageRow* table, int id) {
    for (; table->id != msg::kEndOfTable; ++table)
        if (table->id == id) return table;
    return nullptr;
}

TEST(MessageTables, RowCountsAndUniqueIds) {
    EXPECT_EQ(kTorvinMessageCount, 90);
    EXPECT_EQ(kMelvatMessageCount, 15);
    for (const TableInfo& t : tables()) {
        SCOPED_TRACE(t.name);
        // Must be fatal: the indexing below, up to table[expectedRows], stays inside the table
        // only if this count holds.
        ASSERT_EQ(rowCount(t.table), t.expectedRows);
        std::set<int> ids;
        for (int i = 0; i < t.expectedRows; ++i) {
            const msg::MessageRow& r = t.table[i];
            EXPECT_TRUE(ids.insert(r.id).second) << "duplicate id " << r.id;
            // Positive ids cannot collide with the end marker, which is negative, and kFreeText is
            // the id under which callers pass their own format.
            EXPECT_GT(r.id, 0);
            EXPECT_NE(r.id, msg::kFreeText);
        }
        const msg::MessageRow& end = t.table[t.expectedRows];
        EXPECT_EQ(end.english, nullptr);
        EXPECT_EQ(end.japanese, nullptr);
    }
}

TEST(MessageTables, KindsByRow) {
    // Only the exceptions are listed. As the assertion below admits just three kinds, the rest
    // must be errors: 90 rows less 7 warnings and 3 plain messages leaves 80.
    std::set<int> warnings, plain;
    for (int i = 0; i < kTorvinMessageCount; ++i) {
        const msg::MessageRow& r = kTorvinMessages[i];
        ASSERT_TRUE(r.kind == msg::kMessage || r.kind == msg::kError || r.kind == msg::kWarning);
        if (r.kind == msg::kWarning) warnings.insert(r.id);
        if (r.kind == msg::kMessage) plain.insert(r.id);
    }
    EXPECT_EQ(warnings, (std::set<int>{74, 75, 87, 88, 92, 93, 97}));
    EXPECT_EQ(plain, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < kMelvatMessageCount; ++i) EXPECT_EQ(kMelvatMessages[i].kind, msg::kError);
}

// Both texts take the same values in the same order.  Message 33's Japanese
// text also names the preprocessor, which its caller always passes; the
// English text leaves that value unused.
TEST(MessageTables, JapaneseTextsTakeTheSameValuesAsEnglish) {
    for (const TableInfo& t : tables()) {
        for (int i = 0; i < t.expectedRows; ++i) {
            const msg::MessageRow& r = t.table[i];
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(r.id));
            ASSERT_NE(r.english, nullptr);
            ASSERT_NE(r.japanese, nullptr);
            const std::string en = r.english, ja = r.japanese;
            ASSERT_FALSE(en.empty());
            EXPECT_EQ(en.back(), '\n');
            EXPECT_EQ(ja.back(), '\n');
            // rfind with position 0 can match only at the start, so this is a "starts with" test:
            // both languages must open with the same "::" or "%s:" location part.
            EXPECT_EQ(en.rfind("::", 0) == 0, ja.rfind("::", 0) == 0);
            EXPECT_EQ(en.rfind("%s:", 0) == 0, ja.rfind("%s:", 0) == 0);
            if (std::string(t.name) == "torvin" && r.id == 33) {
                EXPECT_TRUE(conversions(r.english).empty());
                EXPECT_EQ(conversions(r.japanese), std::vector<std::string>{"s"});
            } else {
                // The whole specification is compared, not just the type, so "-16.16s" in one
                // language and "s" in the other would fail.
                EXPECT_EQ(conversions(r.english), conversions(r.japanese));
            }
        }
    }
}

TEST(MessageTables, EnglishSpotChecks) {
    // Texts are compared byte for byte, so spelling, double blanks and a blank before the newline
    // all count; tidying a table text means changing it here too.
    const struct {
        const msg::MessageRow* table;
        int id;
        const char* text;
    } cases[] = {
        {kTorvinMessages, 3, "Processing pre-processor.\n"},
        {kTorvinMessages, 27, "%s:line %d:%s is not define as a structure.\n"},
        {kTorvinMessages, 33, "::Can't start pre-processor or Error occurred in pre-processor.\n"},
        {kTorvinMessages, 60, "%s:line %d:'%s' has both `extern' and initializer.\n"},
        {kTorvinMessages, 62, "%s:line %d initializer element is not constant.\n"},
        {kTorvinMessages, 77, "%s:line %d:incomplete struct/union/enum '%s': %s\n"},
        {kTorvinMessages, 97, "%s:line %d:Directive define '%s' is already define.\n"},
        {kTorvinMessages, 105,
         "%s:line %d:%s operation of data other than a variable is not made. \n"},
        {kTorvinMessages, 116, "%s:line %d:called  object is not a function.\n"},
        {kTorvinMessages, 132, "%s:line %d:Undefined symbol '%s'.\n"},
        {kMelvatMessages, 53, "::Opening of file '%s' went wrong. \n"},
        {kMelvatMessages, 55, "::Writing   of file '%s' went wrong. \n"},
        {kMelvatMessages, 201,
         "%s:%d:(*var)[0], *(int*)var or &(int)var[0] has not been supported.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const msg::MessageRow* r = row(c.table, c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->english, c.text);
    }
}

// Every Japanese text is valid EUC-JP, really is Japanese (apart from row 30,
// which is nothing but its values), and converts to the same Shift_JIS bytes
// as the C library's converter gives.
TEST(MessageTables, JapaneseTextsAreValidEucJp) {
    // Without EUC-JP support iconvConvert returns nullopt for each text, which would look like
    // broken tables.
    if (!msgtest::iconvAvailable()) GTEST_SKIP() << "iconv lacks EUC-JP";
    for (const TableInfo& t : tables()) {
        for (int i = 0; i < t.expectedRows; ++i) {
            const msg::MessageRow& r = t.table[i];
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(r.id));
            const std::string ja = r.japanese;
            EXPECT_TRUE(msgtest::iconvConvert("EUC-JP", "UTF-8", ja).has_value());
            const bool ascii = std::all_of(ja.begin(), ja.end(),
                                           [](char c) { return (c & 0x80) == 0; });
            // Checks both directions: row 30 of torvin must be pure ASCII, and every other row
            // must hold at least one byte with the high bit set.
            EXPECT_EQ(ascii, std::string(t.name) == "torvin" && r.id == 30);
            // An empty optional equals no string, so a text the C library cannot convert fails
            // here as well.
            EXPECT_EQ(msg::eucToSjis(ja), msgtest::iconvConvert("EUC-JP", "SHIFT_JIS", ja));
        }
    }
}

TEST(MessageTables, QuotedJapaneseTextsVerbatim) {
    if (!msgtest::iconvAvailable()) GTEST_SKIP() << "iconv lacks EUC-JP";
    // Expected texts are written in UTF-8 and the EUC-JP table bytes are converted to match.
    const struct {
        int id;
        const char* utf8;
    } cases[] = {
        {1, "ファイル読込み中 '%s'\n"},
        {33, "::プリプロセッサ'%s'の起動ができないか、プリプロセッサでエラーが発生しました。\n"},
        {112, "%s:line %d :関数 '%s' の型が異なります。(%s:%d)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const msg::MessageRow* r = row(kTorvinMessages, c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(msgtest::iconvConvert("EUC-JP", "UTF-8", r->japanese), std::string(c.utf8));
    }
}

}  // namespace
