// Arbitrary bytes as pexal's standard input, run through the dialogue with
// string streams twice: without a rate argument, and with the input's first
// line as the rate argument. Every run must answer 0 and end its output with
// a prompt (the dialogue ends only at "q" or at the end of the input).
#include <sstream>
#include <string>

#include "fixedpoint/dialogue.h"
#include "fuzz/fuzz_support.h"

namespace {

void runDialogue(const std::string& input, const char* rate) {
  const char* argv[] = {"pexal", rate, nullptr};
  std::istringstream in(input);
  std::ostringstream out;
  const int status = fixedpoint::run(rate ? 2 : 1, argv, in, out);
  if (status != 0) fuzz::finding("non-zero status");
  const std::string text = out.str();
  const bool help = rate && std::string(rate) == "--help";
  static const std::string prompt = "\n Please enter the real number? : ";
  if (!help && (text.size() < prompt.size() ||
                text.compare(text.size() - prompt.size(), prompt.size(), prompt) != 0))
    fuzz::finding("the dialogue did not end at a prompt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  runDialogue(input, nullptr);
  std::string rate = input.substr(0, input.find('\n'));
  rate = rate.substr(0, rate.find('\0'));
  runDialogue(input, rate.c_str());
  return 0;
}
