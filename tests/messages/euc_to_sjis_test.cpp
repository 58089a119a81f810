// EUC-JP to Shift_JIS conversion.
#include "common/euc_to_sjis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "iconv_util.h"

namespace {

// Runs the conversion on an exactly sized heap copy, so that reading past
// the terminating NUL shows up under AddressSanitizer.
std::string convert(const std::string& in) {
    std::unique_ptr<char[]> src(new char[in.size() + 1]);
    std::memcpy(src.get(), in.c_str(), in.size() + 1);
    std::unique_ptr<char[]> dst(new char[in.size() + 1]);
    const std::size_t n = msg::convertEucToSjis(src.get(), dst.get());
    EXPECT_EQ(n, std::strlen(dst.get()));
    return std::string(dst.get(), n);
}

TEST(EucToSjis, KnownCharacters) {
    const struct {
        const char* what;
        std::string euc;
        std::string sjis;
    } cases[] = {
        {"hiragana a", "\xA4\xA2", "\x82\xA0"},
        {"kanji kan", "\xB4\xC1", "\x8A\xBF"},
        {"katakana a", "\xA5\xA2", "\x83\x41"},
        {"kanji kansu", "\xB4\xD8\xBF\xF4", "\x8A\xD6\x90\x94"},
        {"ideographic full stop", "\xA1\xA3", "\x81\x42"},
        {"last row", "\xF4\xA6", "\xEA\xA4"},
        {"half-width katakana a", "\x8E\xB1", "\xB1"},
        {"ascii", "Loading '%s'.\n", "Loading '%s'.\n"},
        {"mixed", "a\xA4\xA2%s\x8E\xB1z", "a\x82\xA0%s\xB1z"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(c.euc), c.sjis);
        EXPECT_EQ(msg::eucToSjis(c.euc), c.sjis);
    }
}

// Every JIS X 0208 cell that the C library knows converts to the same bytes.
TEST(EucToSjis, AgreesWithIconvOnEveryJisX0208Cell) {
    if (!msgtest::iconvAvailable()) GTEST_SKIP() << "iconv lacks EUC-JP";
    int checked = 0;
    for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
        for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
            const std::string euc{static_cast<char>(b1), static_cast<char>(b2)};
            const auto ref = msgtest::iconvConvert("EUC-JP", "SHIFT_JIS", euc);
            if (!ref) continue;  // unassigned cell
            ASSERT_EQ(convert(euc), *ref) << std::hex << b1 << ' ' << b2;
            ++checked;
        }
    }
    EXPECT_GT(checked, 6000);
}

// Broken input keeps every ASCII byte as it is and never reads past the end;
// in particular no '%' can appear that was not in the text.
TEST(EucToSjis, BrokenSequences) {
    const struct {
        const char* what;
        std::string euc;
        std::string sjis;
    } cases[] = {
        {"lead byte at the end", "ab\xA4", "ab\xA4"},
        {"lead byte before ascii", "\xA4'x", "\xA4'x"},
        {"lead byte before percent", "\xA4%d", "\xA4%d"},
        {"single shift at the end", "ab\x8E", "ab"},
        {"single shift before ascii", "\x8E" "a", "a"},
        {"other high bytes", "\x80\x8F\xFF", "\x80\x8F\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(convert(c.euc), c.sjis);
    }
}

TEST(EucToSjis, AllocatedForm) {
    EXPECT_EQ(msg::eucToSjisAlloc(nullptr), nullptr);
    char* out = msg::eucToSjisAlloc("x\xA4\xA2y");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "x\x82\xA0y");
    std::free(out);
    EXPECT_EQ(msg::eucToSjis(std::string_view("\xA4\xA2\0\xA4\xA2", 5)), "\x82\xA0");
}

}  // namespace
