// torvin's run settings: set once while the command line is read, read by
// the later steps of the run.
#pragma once

#include <string>
#include <vector>

namespace driver {

struct SourceFile {
  std::string name;              // as written on the command line
  std::string preprocessedName;  // empty until the preprocessor step names it
};

struct RunSettings {
  int bannerFlag = 1;          // -notitle clears it
  int commentCaptureFlag = 1;  // -nocome clears it
  int preprocessFlag = 1;      // -non_prepro clears it
  int lineEndingCheckFlag = 1; // -noftype clears it
  int sourceModelType = 0;     // -typ: alg 0, io 1, cya 2, rtl 3
  std::string outputPath = "torvin.cfi";
  bool hasPreprocessor = false;      // -prepro given
  std::string preprocessorName;      // -prepro value before its first ':'
  std::string preprocessorOptions;   // -prepro value after its first ':'
  bool hasPreprocessorOptions = false;
  std::vector<std::string> includeDirectories;  // -i / -I, in order
  std::vector<std::string> defines;             // -d / -D, in order
  std::vector<SourceFile> sources;              // plain arguments, in order
};

// The process-wide settings of the current run.
RunSettings& runSettings();
void resetRunSettings();

}  // namespace driver
