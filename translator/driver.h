// melvat's entry: the command line, the hooks of the common library, the run
// over the AST file and the exit routine with its count and closing lines.
#pragma once

#include <string>
#include <vector>

namespace translator {

// The program's identity strings.
inline constexpr const char* kCommandName = "melvat";
inline constexpr const char* kTitle = "C to CDFG";
inline constexpr const char* kVersion = "0.01.46";

// Default file names.
inline constexpr const char* kDefaultInputPath = "torvin.cfi";
inline constexpr const char* kDefaultOutputPath = "torvin.cdfg";
inline constexpr const char* kDumpPath = "cdfg.txt";

// Run settings, set once from the command line and read by the later steps.
struct RunSettings {
  int bannerFlag = 1;                // -notitle clears it
  std::string inputPath;             // first non-option argument, or the default
  bool inputGiven = false;           // a file name was taken from the command line
  std::string outputPath;            // the last -o, or the default
  bool outputGiven = false;
  int prototypeConversionFlag = 0;   // -pf
  int enumRollFlag = 0;              // -enum
  int dumpFlag = 0;                  // -dcdfg
  std::vector<std::string> includePrefixes;  // each -ip, in command-line order
};

// The process-wide settings of the current run.
RunSettings& runSettings();
// Back to the defaults (empty paths until the command line is read).
void resetRunSettings();

// Thrown by fatalExit and by the failure hooks; run() catches it and ends
// through the exit routine with the status. Nothing below run() catches it.
struct FatalExit {
  int status;
};

// Ends the run through the exit routine with `status`.
[[noreturn]] void fatalExit(int status);

// How the walk over the command line ended.
enum class ArgumentWalk {
  kComplete,  // every argument was read
  kHelp,      // stopped at -help
  kError,     // stopped at an invalid option or a missing value; message 101 raised
};

// Reads argv[1..argc-1] into `settings` (without filling the defaults).
// -version and -notitle are accepted without effect: run() honours them
// before the walk, wherever they stand.
ArgumentWalk readArguments(int argc, char** argv, RunSettings& settings);

// The usage text, line by line as free text.
void printUsage();

// The exit routine: prints the count line (when the banner is on or anything
// was counted) and, with the banner, the closing line; answers the final
// status, which is -1 instead of 0 when an error was counted.
int exitRoutine(int status);

// The whole run; returns the exit status: 0 on success, after -help and after
// -version; 1 after a command-line error; -1 after a fatal error (a file that
// cannot be opened or read, memory exhaustion, a failed link check) or when
// an error was counted. Always returns; a second run starts from a clean
// state.
int run(int argc, char** argv);

}  // namespace translator
