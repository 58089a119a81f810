// Printer behaviour end to end: prefixes, counts, free text, banner lines.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "common/messages.h"
#include "frontend/driver/torvin_messages.h"
#include "translator/melvat_messages.h"

namespace {

using msgtest::PrinterTest;

// Adds torvin's table to the capturing fixture. The base SetUp has to be called explicitly, since
// overriding replaces it, and it supplies the stream and clock; the inherited TearDown removes the
// table again.
class TorvinPrinter : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        msg::installMessages(torvinMessageTable());
    }
};

TEST_F(TorvinPrinter, InvalidOptionPrintsErrorPrefixAndCountsOneError) {
    msg::raiseMessage(21, "-x");
    // Three colons meet here: one closes the prefix "E021:Error:" and two open the row's own text,
    // which has no file and line to name.
    EXPECT_EQ(text(), "E021:Error:::Invalid option name '-x'.\n");
    EXPECT_EQ(msg::errorCount(), 1u);
    EXPECT_EQ(msg::warningCount(), 0u);

    msg::raiseMessage(22, "a.c");
    // text() above did not clear the capture, so both messages are still there; take() returns
    // them and starts afresh.
    EXPECT_EQ(take(), "E021:Error:::Invalid option name '-x'.\n"
                      "E022:Error:::Can't find a file 'a.c'.\n");
    EXPECT_EQ(msg::errorCount(), 2u);
}

TEST_F(TorvinPrinter, EachKindPrintsItsPrefixAndCountsItsOwnCounter) {
    struct Case {
        int id;
        const char* expected;
        unsigned errors, warnings;
    };
    const Case cases[] = {
        {1, "M001:Loading file 'a.c.p'.\n", 0, 0},
        {74, "W074:Warning:a.c:line 3:initialization from incompatible pointer type.\n", 0, 1},
        {26, "Error No.026\n", 1, 0},  // no such row in torvin's table
        {130, "E130:Error:a.c:line 3:Undefined function 'a.c.p'.\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Installing again zeroes both counters, so each case states its counts from zero,
        // whatever ran before it.
        msg::installMessages(torvinMessageTable());
        if (c.id == 1) {
            msg::raiseMessage(c.id, "a.c.p");
        } else {
            msg::raiseMessage(c.id, "a.c", 3, "a.c.p");
        }
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(msg::errorCount(), c.errors);
        EXPECT_EQ(msg::warningCount(), c.warnings);
    }
}

TEST_F(TorvinPrinter, MessageWithSeveralValuesKeepsTheirOrder) {
    // The values are file, line, function, argument number, then the file and line shown in
    // parentheses.
    msg::raiseMessage(114, "b.c", 12, "f", 2, "a.c", 7);
    EXPECT_EQ(text(),
              "E114:Error:b.c:line 12:For function 'f', Unmatched type of argument number 2. "
              "(a.c:7)\n");
}

TEST_F(TorvinPrinter, InstallResetsBothCounts) {
    msg::raiseMessage(21, "-x");
    msg::raiseMessage(75, "a.c", 1);
    ASSERT_EQ(msg::errorCount(), 1u);
    ASSERT_EQ(msg::warningCount(), 1u);
    msg::installMessages(melvatMessageTable());
    EXPECT_EQ(msg::errorCount(), 0u);
    EXPECT_EQ(msg::warningCount(), 0u);
    // The new table is the one looked up: 21 is not in melvat's table.
    take();
    msg::raiseMessage(21, "-x");
    // The same text has a different id in each program: 21 for torvin, 101 for melvat.
    msg::raiseMessage(101, "-x");
    EXPECT_EQ(text(), "Error No.021\nE101:Error:::Invalid option name '-x'.\n");
}

TEST_F(PrinterTest, MissingOrEmptyTableReportsTheIdAsAnError) {
    msg::installMessages(nullptr);
    msg::raiseMessage(21, "-x");
    EXPECT_EQ(take(), "Error No.021\n");
    EXPECT_EQ(msg::errorCount(), 1u);

    static const msg::MessageRow empty[] = {{msg::kEndOfTable, 0, nullptr, nullptr}};
    msg::installMessages(empty);
    msg::raiseMessage(3);
    EXPECT_EQ(take(), "Error No.003\n");
    // Still 1 and not 2, because installing the second table reset the count left by the first
    // half.
    EXPECT_EQ(msg::errorCount(), 1u);
}

TEST_F(PrinterTest, UnusualRowsAndIds) {
    // Static storage keeps the rows alive through TearDown, which runs after this function's
    // locals are gone.
    static const msg::MessageRow table[] = {
        {5, 7, "plain %d\n", "plain %d\n"},    // unknown kind: no prefix, no count
        {6, msg::kWarning, "w\n", nullptr},    // no Japanese text
        {1234, msg::kMessage, "big\n", "big\n"},
        {msg::kEndOfTable, 0, nullptr, nullptr},
    };
    msg::installMessages(table);
    msg::raiseMessage(5, 42);
    msg::raiseMessage(1234);
    msg::raiseMessage(msg::kEndOfTable);  // the end row is not a message
    // Ids are padded to at least three characters: 1234 prints in full, and for -1 the sign takes
    // one place, giving "-01".
    EXPECT_EQ(take(), "plain 42\nM1234:big\nError No.-01\n");
    EXPECT_EQ(msg::errorCount(), 1u);
    EXPECT_EQ(msg::warningCount(), 0u);

    // Japanese mode falls back to the English text when a row has none.
    msg::forceLanguageForTesting(msg::Language::Japanese);
    msg::raiseMessage(6);
    EXPECT_EQ(take(), "W006:Warning:w\n");
    EXPECT_EQ(msg::warningCount(), 1u);
}

TEST_F(TorvinPrinter, FreeTextPrintsExactlyAndCountsNothing) {
    // Starts with one error on the count, so the checks at the end show that free text neither
    // adds to the counters nor resets them.
    msg::raiseMessage(21, "-x");
    take();
    msg::raiseMessage(msg::kFreeText, "%d error(s), %d warning(s). \n", 1, 0);
    msg::raiseMessage(9999, "Usage: %s [option] file\n", "torvin");
    msg::raiseMessage(9999, "100%% plain\n");
    msg::raiseMessage(9999, nullptr);  // nothing to print
    EXPECT_EQ(text(), "1 error(s), 0 warning(s). \nUsage: torvin [option] file\n100% plain\n");
    EXPECT_EQ(msg::errorCount(), 1u);
    EXPECT_EQ(msg::warningCount(), 0u);
}

TEST_F(PrinterTest, LanguageIsEnglishAndOutputDefaultsToStdout) {
    EXPECT_EQ(msg::languageQuery(), msg::Language::English);
    msg::forceLanguageForTesting(msg::Language::Japanese);
    msg::installMessages(torvinMessageTable());
    // Installing a table sets the language afresh, so the Japanese forced before it is gone. A
    // test that wants Japanese must force it after installing.
    EXPECT_EQ(msg::currentLanguage(), msg::Language::English);
    // Only the printer's target changes; the fixture still owns its capture stream and closes it
    // in TearDown.
    msg::setOutput(nullptr);
    EXPECT_EQ(msg::output(), stdout);
}

TEST_F(PrinterTest, VersionLineFieldIsFourBlanksAndSixteenCharacters) {
    // The name is both padded and cut to 16 characters: "torvin" gets 10 blanks, the 17-letter
    // name loses its 'q', and the empty name leaves 4 + 16 blanks plus the one before the colon.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"torvin", "    torvin           : Ver.0.01.17\n"},
        {"abcdefghijklmnop", "    abcdefghijklmnop : Ver.0.01.17\n"},
        {"abcdefghijklmnopq", "    abcdefghijklmnop : Ver.0.01.17\n"},
        {"", "                     : Ver.0.01.17\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg::versionLine(c.name, "0.01.17");
        EXPECT_EQ(take(), c.expected);
    }
    msg::versionLine("melvat", "0.01.46");
    EXPECT_EQ(take(), "    melvat           : Ver.0.01.46\n");
}

TEST_F(TorvinPrinter, ClosingLineFollowsTheErrorCount) {
    msg::closingLine("torvin", 0);
    EXPECT_EQ(take(), "torvin command finished successfully. Tue Nov 14 22:13:20 2023\n\n");
    msg::raiseMessage(21, "-x");
    take();
    msg::closingLine("torvin", msg::errorCount());
    EXPECT_EQ(take(), "torvin command terminated with error. Tue Nov 14 22:13:20 2023\n\n");
    // The closing line reports the count it is given and leaves the counter alone.
    EXPECT_EQ(msg::errorCount(), 1u);
}

TEST_F(TorvinPrinter, StartBannerForTorvin) {
    msg::startBanner("torvin", "C analyzer", "0.01.17");
    EXPECT_EQ(take(),
              "torvin [C analyzer] command (Ver. 0.01.17) started...\n"
              "Tue Nov 14 22:13:20 2023\n"
              "Copyright (C) 2004-2023 Torvin Flow Developers. All rights reserved.\n"
              "\n");
    EXPECT_EQ(msg::errorCount(), 0u);

    // The notice's range ends with the clock's year; in 2004 it is one year.
    msgtest::g_fixedTime = 1086000000;  // Mon May 31 10:40:00 2004 UTC
    // The printer reads the time through fixedClock, so changing g_fixedTime is enough without
    // another setClock; SetUp restores the value for the next test.
    msg::startBanner("melvat", "C to CDFG", "0.01.46");
    EXPECT_EQ(take(),
              "melvat [C to CDFG] command (Ver. 0.01.46) started...\n"
              "Mon May 31 10:40:00 2004\n"
              "Copyright (C) 2004 Torvin Flow Developers. All rights reserved.\n"
              "\n");
}

TEST_F(PrinterTest, CtimeTextPadsTheDayOfMonth) {
    // The day takes two columns, hence two blanks before the 1. The time is passed in directly, so
    // the fixture matters here for its UTC setting, not its clock.
    EXPECT_EQ(msg::ctimeText(0), "Thu Jan  1 00:00:00 1970\n");
    EXPECT_EQ(msg::ctimeText(1700000000), "Tue Nov 14 22:13:20 2023\n");
}

TEST_F(TorvinPrinter, JapaneseModePrintsTheConvertedText) {
    // Has to follow the install done in SetUp, which would otherwise put the language back to
    // English.
    msg::forceLanguageForTesting(msg::Language::Japanese);
    // "ファイル読込み中 'a.c'" in Shift_JIS.
    msg::raiseMessage(1, "a.c");
    // Second bytes of Shift_JIS characters can be ASCII letters, such as 0x74 here, but they start
    // at 0x40, above '%' (0x25), so converting a format cannot add a conversion to it.
    EXPECT_EQ(take(), "M001:\x83\x74\x83\x40\x83\x43\x83\x8B\x93\xC7\x8D\x9E\x82\xDD\x92\x86 'a.c'\n");
    EXPECT_EQ(msg::errorCount(), 0u);

    // "関数" in Shift_JIS; the prefix stays as in English mode.
    msg::raiseMessage(112, "b.c", 4, "f", "a.c", 2);
    const std::string out = take();
    // Only the start and the end of the line are compared, which covers the prefix, the converted
    // word and the order of all five values.
    EXPECT_EQ(out.rfind("E112:Error:b.c:line 4 :\x8A\xD6\x90\x94 'f' ", 0), 0u) << out;
    EXPECT_NE(out.find("(a.c:2)\n"), std::string::npos);
    EXPECT_EQ(msg::errorCount(), 1u);

    // Free text: the format is converted too ("あ" A4 A2 becomes 82 A0).
    msg::raiseMessage(9999, "\xA4\xA2%d\n", 5);
    // The literal is split because a hex escape takes every hex digit that follows: "\xA05" would
    // be read as one escape.
    EXPECT_EQ(take(), "\x82\xA0" "5\n");
}

}  // namespace
