// Directive codes: the integer in slot 1 of every C_directive node. They are
// part of the AST file, so the translator reads the same numbers back.
// Codes 17, 27, 43, 44 and 48 are not used.
#pragma once

namespace directives {

enum DirectiveCode : int {
  kInputCode = 1,
  kOutputCode = 2,
  kPclkCode = 3,
  kNclkCode = 4,
  kSprstCode = 5,
  kSnrstCode = 6,
  kAprstCode = 7,
  kAnrstCode = 8,
  kProtocolCode = 9,
  kMapToResourceCode = 10,
  kInputportDelayCode = 11,
  kBitSizeCode = 12,
  kSignalRegCode = 13,
  kSignalWireCode = 14,
  kPipedCode = 15,
  kCombOutCode = 16,
  kVportCode = 18,
  kPlStallCode = 19,
  kPlEnableCode = 20,
  kRegUnrollCode = 21,
  kPipeRegCode = 22,
  kAliasCode = 23,
  kModuleCode = 24,
  kProcessCode = 25,
  kMapToModuleCode = 26,
  kUnrollCode = 28,
  kRollCode = 29,
  kParCode = 30,
  kPipeCode = 31,
  kLabelCode = 32,
  kCaseStyleCode = 33,
  kPipeBlkCode = 34,
  kStallCode = 35,
  kDoLoopCode = 36,
  kTagCode = 37,
  kAdjustBitsCode = 38,
  kBlockCode = 39,
  kCycleFixedCode = 40,
  kTimeBeginCode = 41,
  kTimeEndCode = 42,
  kTranslateOffCode = 45,
  kTranslateOnCode = 46,
  kSynthesisFixedPCode = 47,
  kFixedPointCode = 49,
};

// The directive a code stands for ("input", "signal reg", "time begin", ...),
// or nullptr for a number that is no directive code.
const char* directiveCodeName(int code);

}  // namespace directives
