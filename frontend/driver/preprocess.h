// The preprocessor step: every source file is run through an external C
// preprocessor that keeps comments and writes line markers; the scanner then
// reads the preprocessed copy named after the source with ".p" appended.
#pragma once

#include <string>
#include <vector>

#include "frontend/driver/run_settings.h"

namespace driver {

// The preprocessed copy's name: the source name followed by ".p".
std::string preprocessedName(const std::string& sourceName);

// The argument vector that preprocesses `source` under `settings`, with the
// include directories of the two environment variables already appended to
// the settings' list (see includeDirectoriesWithEnvironment).
std::vector<std::string> preprocessorArguments(const RunSettings& settings,
                                               const std::vector<std::string>& includeDirectories,
                                               const SourceFile& source);

// The settings' include directories followed by TORVIN_SYS_INCLUDE_PATH and
// TORVIN_USR_INCLUDE_PATH (each taken whole; unset, empty or a single blank
// is ignored).
std::vector<std::string> includeDirectoriesWithEnvironment(const RunSettings& settings);

// Names every source's preprocessed copy and runs the preprocessor over each
// in order. Returns 0, or 1 after raising message 33 for the first source
// whose preprocessor run did not end with status 0 (the driver then takes
// its fatal exit with that status).
int preprocessSources(RunSettings& settings);

// 1 when the file is not empty and every line of it, the last included, ends
// in carriage return and line feed; else 0. Also stored for the comment
// collection.
int lineEndingCheck(const char* sourceName);

}  // namespace driver
