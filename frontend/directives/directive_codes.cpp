/*
 * Turns a directive's numeric code into a readable name by searching a constant table from top to
 * bottom. The table is fixed at compile time, so lookups need no setup and a returned name stays
 * valid for the whole run.
 */
#include "frontend/directives/directive_codes.h"

namespace directives {
namespace {

struct CodeRow {
  int code;
  const char* name;
};

// Each DirectiveCode enumerator has one row; an enumerator added without a row would look up as
// nullptr. Row order does not affect the result.
constexpr CodeRow kCodeNames[] = {
    {kInputCode, "input"},
    {kOutputCode, "output"},
    {kPclkCode, "pclk"},
    {kNclkCode, "nclk"},
    {kSprstCode, "sprst"},
    {kSnrstCode, "snrst"},
    {kAprstCode, "aprst"},
    {kAnrstCode, "anrst"},
    {kProtocolCode, "protocol"},
    {kMapToResourceCode, "map_to_resource"},
    {kInputportDelayCode, "inputport_delay"},
    {kBitSizeCode, "bit size"},
    {kSignalRegCode, "signal reg"},
    {kSignalWireCode, "signal wire"},
    {kPipedCode, "piped"},
    {kCombOutCode, "comb_out"},
    {kVportCode, "vport"},
    {kPlStallCode, "pl_stall"},
    {kPlEnableCode, "pl_enable"},
    {kRegUnrollCode, "reg_unroll"},
    {kPipeRegCode, "pipe_reg"},
    {kAliasCode, "alias"},
    {kModuleCode, "module"},
    {kProcessCode, "process"},
    {kMapToModuleCode, "map_to_module"},
    {kUnrollCode, "unroll"},
    {kRollCode, "roll"},
    {kParCode, "par"},
    {kPipeCode, "pipe"},
    {kLabelCode, "label"},
    {kCaseStyleCode, "case_style"},
    {kPipeBlkCode, "pipe_blk"},
    {kStallCode, "stall"},
    {kDoLoopCode, "do_loop"},
    {kTagCode, "tag"},
    {kAdjustBitsCode, "adjust_bits"},
    {kBlockCode, "block"},
    {kCycleFixedCode, "cycle_fixed"},
    {kTimeBeginCode, "time begin"},
    {kTimeEndCode, "time end"},
    {kTranslateOffCode, "translate_off"},
    {kTranslateOnCode, "translate_on"},
    {kSynthesisFixedPCode, "fixedP"},
    {kFixedPointCode, "fpfix"},
};

}  // namespace

const char* directiveCodeName(int code) {
  // Codes have gaps, so they cannot serve as indexes: code 18 sits at index 16. Code 28 yields
  // "unroll", while 27 matches no row and yields nullptr, which callers must check before
  // printing.
  for (const CodeRow& row : kCodeNames)
    if (row.code == code) return row.name;
  return nullptr;
}

}  // namespace directives
