// Reference conversions through the C library's iconv, independent of the
// printer's own EUC-JP to Shift_JIS code.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>

namespace msgtest {

// Converts `in` from one character set to another; nullopt when the
// conversion is not available or the input is not valid in `from`.
inline std::optional<std::string> iconvConvert(const char* from, const char* to,
                                               const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

inline bool iconvAvailable() {
    return iconvConvert("EUC-JP", "SHIFT_JIS", "a").has_value() &&
           iconvConvert("EUC-JP", "UTF-8", "a").has_value();
}

}  // namespace msgtest
