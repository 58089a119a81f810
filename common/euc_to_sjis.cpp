/*
 * Rewrites EUC-JP text as Shift_JIS in one left-to-right pass that takes one or two bytes at each
 * step. The other two entry points only provide the buffer, malloc'ed or std::string, and leave
 * the byte rules to that pass. No step writes more bytes than it reads, so the input length plus a
 * terminator is room enough.
 */
#include "common/euc_to_sjis.h"

#include <cstdlib>
#include <cstring>

namespace msg {

namespace {

constexpr unsigned char kSingleShift2 = 0x8E;

bool isEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

}  // namespace

std::size_t convertEucToSjis(const char* in, char* out) {
    const auto* src = reinterpret_cast<const unsigned char*>(in);
    auto* dst = reinterpret_cast<unsigned char*>(out);
    std::size_t i = 0;
    std::size_t o = 0;
    while (src[i] != 0) {
        const unsigned char b = src[i];
        if (isEucByte(b) && isEucByte(src[i + 1])) {
            // JIS X 0208 row/cell bytes, then the standard Shift_JIS mapping.
            const unsigned j1 = b - 0x80u;
            // For example, A4 A2 gives j1 = 0x24 and j2 = 0x22, so s1 = 0x12 + 0x70 = 0x82 and,
            // the row being even, s2 = 0xA0.
            const unsigned j2 = src[i + 1] - 0x80u;
            const unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70u : 0xB0u);
            unsigned s2;
            if (j1 % 2 == 0) {
                s2 = j2 + 0x7E;
            } else {
                // 0x5F gives 0x7E but 0x60 gives 0x80, so the second byte skips 0x7F.
                s2 = j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20;
            }
            dst[o++] = static_cast<unsigned char>(s1);
            dst[o++] = static_cast<unsigned char>(s2);
            i += 2;
        } else if (b == kSingleShift2) {
            // Half-width katakana: drop the shift, keep the byte after it.
            if (src[i + 1] == 0) {
                ++i;
                break;
            }
            dst[o++] = src[i + 1];
            i += 2;
        } else {
            dst[o++] = b;
            ++i;
        }
    }
    dst[o] = 0;
    return o;
}

char* eucToSjisAlloc(const char* in) {
    if (in == nullptr) return nullptr;
    const std::size_t len = std::strlen(in);
    auto* buf = static_cast<char*>(std::malloc(len + 256));
    if (buf == nullptr) return nullptr;
    convertEucToSjis(in, buf);
    return buf;
}

std::string eucToSjis(std::string_view in) {
    const std::string copy(in.substr(0, in.find('\0')));
    std::string out(copy.size() + 1, '\0');
    out.resize(convertEucToSjis(copy.c_str(), out.data()));
    return out;
}

}  // namespace msg
