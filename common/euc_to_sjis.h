// EUC-JP to Shift_JIS conversion for printing Japanese texts on a console
// that uses code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace msg {

// Converts the NUL-terminated EUC-JP text `in` into `out`, which must hold at
// least strlen(in) + 1 bytes (the result is never longer than the input).
// Returns the length of the result, which is NUL-terminated.
//
//  - a byte 0xA1..0xFE followed by another byte 0xA1..0xFE is a JIS X 0208
//    character and becomes its two Shift_JIS bytes;
//  - 0x8E (single shift 2) is dropped and the half-width katakana byte after
//    it is copied;
//  - every other byte is copied unchanged.  A lead byte without a valid
//    second byte is copied as it stands, so ASCII bytes (and with them the
//    printf conversions of a format) never change.
std::size_t convertEucToSjis(const char* in, char* out);

// Converts into a freshly malloc'ed buffer of strlen(in) + 256 bytes.
// Returns nullptr when `in` is nullptr or the buffer cannot be allocated;
// the caller releases the result with std::free.
char* eucToSjisAlloc(const char* in);

// Convenience form; stops at the first NUL of `in` like the C form.
std::string eucToSjis(std::string_view in);

}  // namespace msg
