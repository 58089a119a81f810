// Shared plumbing of the fuzz targets: a private working folder per process
// (removed at exit), quiet program output, and helpers that turn the input
// bytes into a file and a command line into argv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// To be called from LLVMFuzzerInitialize with its arguments. First makes
// every relative path on the command line (inputs, corpus folders and the
// values of -artifact_prefix=, -exact_artifact_path=, -dict= and the like)
// absolute, since the fuzzer reads them after the working folder changed.
// Then removes the folders of earlier processes of the target that ended
// without their exit handlers (a crash, a timeout), creates
// /tmp/torvin-fuzz-<name>-<pid>-XXXXXX, makes it the working folder (the
// programs write fixed relative paths such as cdfg.txt and zbl_work/...),
// creates zbl_work in it and removes the whole folder at exit. Unless the
// environment variable TORVIN_FUZZ_VERBOSE is set, standard output and the
// message printer go to /dev/null so that the fuzzer's own report on
// standard error stays readable. Aborts when the folder cannot be made.
void setUp(const char* name, int* argc, char*** argv);

// A property the run broke: writes "<target>: <what>" (with the status when
// one is given; the target is the program's name) to standard error and
// aborts, so that the fuzzer keeps the input that did it.
[[noreturn]] void finding(const char* what);
[[noreturn]] void finding(const char* what, int status);

// True when TORVIN_FUZZ_REPEAT asks for every input to be run twice.
bool repeatRequested();

// Points the message printer back where setUp left it (after a capture).
void restoreOutput();

// The absolute path of the working folder.
const std::string& workFolder();

// Writes the bytes to `name` in the working folder (replacing it); aborts
// when the file cannot be written, since the run would test nothing.
void writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// Runs `entry` with the words of `args` as argc/argv (argv[argc] is null).
int runWith(int (*entry)(int, char**), std::vector<std::string> args);

// runWith, and with `messages` not null the message printer's output of the
// run collected there.
int runCapturing(int (*entry)(int, char**), std::vector<std::string> args, std::string* messages);

// The contents of a file in the working folder; `exists` tells whether it
// could be opened.
std::string readFile(const char* path, bool& exists);

}  // namespace fuzz
