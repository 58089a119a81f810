// The hand-over of directive comment text from the scanner to the directive
// recognisers. The scanner collects the text after a prefix word
// ("synthesis", "zemblar", "vexa_c" or "fpfix") up to the end of the comment
// and hands it to the recogniser of that word's family.
#pragma once

namespace scan {

enum class DirectiveFamily { kSynthesis, kFixedPoint };

class DirectiveRecogniser {
 public:
  virtual ~DirectiveRecogniser() = default;
  // `text` is the captured text (at most 4095 characters, NUL-terminated).
  virtual void recognise(DirectiveFamily family, const char* text) = 0;
};

// Installs the recogniser the scanner calls; nullptr drops captured text.
void setDirectiveRecogniser(DirectiveRecogniser* recogniser);
DirectiveRecogniser* directiveRecogniser();

}  // namespace scan
