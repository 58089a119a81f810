// Message printer shared by torvin and melvat.
//
// A program installs its numbered message table once at start-up; every
// diagnostic is then raised by number with printf-style values.  The printer
// writes a prefix showing the number and the severity, counts errors and
// warnings, and prints the row's text.  Id 9999 prints free text: its first
// value is the format string, nothing is prefixed and nothing is counted.
//
// The start banner, the version line and the closing line of both programs
// live here as well.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace msg {

// Severity of a table row.  Any other value prints without a prefix.
enum Kind : std::int32_t {
    kMessage = 0,
    kError = 1,
    kWarning = 2,
};

// One row of a message table.  A table is a constant array that ends with a
// row whose id is kEndOfTable (its other fields are empty).
struct MessageRow {
    std::int32_t id;
    std::int32_t kind;
    const char* english;   // printf-style format, ends with its own line end
    const char* japanese;  // the same message in Japanese, EUC-JP bytes
};

inline constexpr std::int32_t kEndOfTable = -1;

// Reserved id: the first value is a format string printed as free text.
inline constexpr int kFreeText = 9999;

enum class Language { English, Japanese };

// Installs the table (nullptr means none), sets both counts to 0 and fixes
// the language by asking languageQuery().
void installMessages(const MessageRow* table);

// Prints message `id` with its values.  Unknown ids, a missing or an empty
// table print "Error No.%03d\n" and count one error.
void raiseMessage(int id, ...);

std::uint32_t errorCount();
std::uint32_t warningCount();

// The language the programs run in: always English.
Language languageQuery();

// The language fixed at installation (or forced by a test).
Language currentLanguage();

// Start banner: title line, local time in ctime form, maker notice and an
// empty line.
void startBanner(const char* command, const char* title, const char* version);

// "    <command padded/cut to 16> : Ver.<version>\n"
void versionLine(const char* command, const char* version);

// "<command> command finished successfully. <ctime>\n" or, when errors is not
// 0, "<command> command terminated with error. <ctime>\n".
void closingLine(const char* command, std::uint32_t errors);

// ---- Settings for embedding and tests -------------------------------------

// Where everything is printed; nullptr restores standard output.
void setOutput(std::FILE* out);
std::FILE* output();

// Source of the current time for the banner and the closing line; nullptr
// restores std::time.
using ClockFn = std::time_t (*)();
void setClock(ClockFn clock);

// Switches the printer to the given language after installation.  Only the
// tests use it; nothing in the programs selects Japanese.
void forceLanguageForTesting(Language language);

// The local time `t` in the C library's ctime form ("Thu Jan  1 00:00:00
// 1970\n"); a time that cannot be broken down gives "(unknown time)\n".
std::string ctimeText(std::time_t t);

}  // namespace msg
