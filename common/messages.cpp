/*
 * Looks up numbered messages in an installed table, prints them with a severity prefix and keeps
 * the counts of errors and warnings. All functions share one process-wide state, which holds the
 * table, counts, language, output stream and clock and is not locked. A raised message goes from
 * the table search through the prefix and count to the formatter, which converts the format when
 * the language is Japanese. The banner and closing lines use the same formatter but touch no
 * count.
 */
#include "common/messages.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/euc_to_sjis.h"

namespace msg {

namespace {

// Process-wide printer state.
struct PrinterState {
    const MessageRow* table = nullptr;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
    Language language = Language::English;
    std::FILE* out = nullptr;  // nullptr: standard output
    ClockFn clock = nullptr;   // nullptr: std::time
};

PrinterState& state() {
    static PrinterState s;
    return s;
}

// Resolved at each print, so a change made by setOutput applies from the next piece of output on.
std::FILE* sink() {
    std::FILE* out = state().out;
    return out != nullptr ? out : stdout;
}

std::time_t now() {
    ClockFn clock = state().clock;
    return clock != nullptr ? clock() : std::time(nullptr);
}

// Counts stop at the largest value instead of wrapping back to 0, so a run
// can never look clean after very many errors.
void bump(std::uint32_t& count) {
    if (count != std::numeric_limits<std::uint32_t>::max()) ++count;
}

// Linear search that gives the first row with this id. Only the end row stops it, so a table
// without one would be read past its end. Looking for kEndOfTable itself finds nothing.
const MessageRow* findRow(int id) {
    const MessageRow* row = state().table;
    if (row == nullptr) return nullptr;
    for (; row->id != kEndOfTable; ++row) {
        if (row->id == id) return row;
    }
    return nullptr;
}

// Prints `format` with `args`; in Japanese mode the format (EUC-JP) is
// converted to Shift_JIS first, or printed unconverted when no buffer can be
// had.
void printFormat(const char* format, std::va_list args) {
    if (format == nullptr) return;
    if (state().language == Language::Japanese) {
        char* converted = eucToSjisAlloc(format);
        if (converted != nullptr) {
            // Just one of the two vfprintf calls may run, since a va_list cannot be reused after
            // the first. Only the format is converted; texts passed as values are printed in the
            // bytes they came in.
            std::vfprintf(sink(), converted, args);
            std::free(converted);
            return;
        }
    }
    std::vfprintf(sink(), format, args);
}

const char* orEmpty(const char* s) { return s != nullptr ? s : ""; }

void printFree(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    printFormat(format, args);
    va_end(args);
}

}  // namespace

void installMessages(const MessageRow* table) {
    PrinterState& s = state();
    // The table is kept by pointer, not copied, so it must outlive its use here. Output and clock
    // stay as they were set.
    s.table = table;
    s.errors = 0;
    s.warnings = 0;
    s.language = languageQuery();
}

void raiseMessage(int id, ...) {
    std::va_list args;
    va_start(args, id);

    if (id == kFreeText) {
        // Taking the format off the list first leaves args at the first value that format refers
        // to.
        const char* format = va_arg(args, const char*);
        printFormat(format, args);
        va_end(args);
        return;
    }

    PrinterState& s = state();
    const MessageRow* row = findRow(id);
    if (row == nullptr) {
        std::fprintf(sink(), "Error No.%03d\n", id);
        bump(s.errors);
        va_end(args);
        return;
    }

    switch (row->kind) {
        case kError:
            std::fprintf(sink(), "E%03d:Error:", id);
            bump(s.errors);
            break;
        case kWarning:
            std::fprintf(sink(), "W%03d:Warning:", id);
            bump(s.warnings);
            break;
        case kMessage:
            std::fprintf(sink(), "M%03d:", id);
            break;
        default:
            break;
    }

    // A row without a Japanese text falls back to its English one.
    const char* text = row->english;
    if (s.language == Language::Japanese && row->japanese != nullptr) {
        text = row->japanese;
    }
    printFormat(text, args);
    va_end(args);
}

std::uint32_t errorCount() { return state().errors; }

std::uint32_t warningCount() { return state().warnings; }

Language languageQuery() { return Language::English; }

Language currentLanguage() { return state().language; }

std::string ctimeText(std::time_t t) {
    static const char kDays[] = "SunMonTueWedThuFriSat";
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::tm tm{};
    // The range checks keep the offsets computed below inside the two name strings.
    if (localtime_r(&t, &tm) == nullptr || tm.tm_wday < 0 || tm.tm_wday > 6 ||
        tm.tm_mon < 0 || tm.tm_mon > 11) {
        return "(unknown time)\n";
    }
    char buf[96];
    // Names are cut out three letters at a time: weekday 4 starts at offset 12 and gives Thu,
    // month 0 gives Jan. The year is widened before 1900 is added, so the sum cannot overflow int.
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %lld\n", kDays + 3 * tm.tm_wday,
                  kMonths + 3 * tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<long long>(tm.tm_year) + 1900);
    return buf;
}

void startBanner(const char* command, const char* title, const char* version) {
    const std::time_t t = now();
    printFree("%s [%s] command (Ver. %s) started...\n", orEmpty(command), orEmpty(title),
              orEmpty(version));
    printFree("%s", ctimeText(t).c_str());

    long long year = 0;
    std::tm tm{};
    if (localtime_r(&t, &tm) != nullptr) year = static_cast<long long>(tm.tm_year) + 1900;
    // A failed time conversion leaves year at 0 and so selects the notice without a year range.
    if (year > 2004) {
        printFree("Copyright (C) 2004-%lld Torvin Flow Developers. All rights reserved.\n\n",
                  year);
    } else {
        printFree("Copyright (C) 2004 Torvin Flow Developers. All rights reserved.\n\n");
    }
}

void versionLine(const char* command, const char* version) {
    // Four blanks, then the name cut to 16 characters and padded to 16.
    char field[21];
    std::snprintf(field, sizeof field, "    %-16.16s", orEmpty(command));
    printFree("%s : Ver.%s\n", field, orEmpty(version));
}

void closingLine(const char* command, std::uint32_t errors) {
    // This text ends with its own newline, so the closing line is followed by an empty one.
    const std::string when = ctimeText(now());
    if (errors != 0) {
        printFree("%s command terminated with error. %s\n", orEmpty(command), when.c_str());
    } else {
        printFree("%s command finished successfully. %s\n", orEmpty(command), when.c_str());
    }
}

void setOutput(std::FILE* out) { state().out = out; }

std::FILE* output() { return sink(); }

void setClock(ClockFn clock) { state().clock = clock; }

void forceLanguageForTesting(Language language) { state().language = language; }

}  // namespace msg
