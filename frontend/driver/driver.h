// torvin's entry: the command line, the run over the source files and the
// two ways out (the fatal exit and the normal end), both through the run
// summary: the count line and, with the banner, the closing line.
#pragma once

#include "frontend/driver/run_settings.h"

namespace driver {

// The program's identity strings.
inline constexpr const char* kCommandName = "torvin";
inline constexpr const char* kTitle = "C analyzer";
inline constexpr const char* kVersion = "0.01.17";

// Thrown by fatalExit and by the memory hook; run() catches it, prints the
// fatal exit's summary and returns the status. Nothing below run() catches
// it, so a fatal error anywhere unwinds straight to the exit routine.
struct FatalExit {
  int status;
};

// Ends the run through the fatal exit with `status` (see run()).
[[noreturn]] void fatalExit(int status);

// How the walk over the command line ended.
enum class ArgumentWalk {
  kComplete,  // every argument was read
  kHelp,      // stopped at -help
  kError,     // stopped at a bad option or value; message already raised
};

// Reads argv[1..argc-1] into `settings` by the option table; raises message
// 21 (or 31 for a -prepro value that cannot be copied) when it stops on an
// error. -version and -notitle are accepted here without effect: run()
// honours them before the walk, wherever they stand.
ArgumentWalk readArguments(int argc, char** argv, RunSettings& settings);

// The usage text, line by line as free text.
void printUsage();

// What is done after each source file has been parsed: every scope still
// open is closed, the file's identifiers and type scope and the function
// declaration records are released.
void finishFile();

// The whole run of the program; returns the exit status: 0 on success, after
// -help and after -version; 1 after a command-line error or a failed
// preprocessor run; -1 after any other fatal error or when an error was
// counted. Fatal errors deep inside (memory exhaustion) arrive as FatalExit
// or std::bad_alloc and end here too, so the function always returns.
int run(int argc, char** argv);

}  // namespace driver
