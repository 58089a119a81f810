/*
 * Holds the run's single settings object; a reset assigns defaults in place, so references handed
 * out earlier stay valid.
 */
#include "frontend/driver/run_settings.h"

namespace driver {
namespace {
RunSettings settings;
}

RunSettings& runSettings() { return settings; }
void resetRunSettings() { settings = RunSettings{}; }

}  // namespace driver
