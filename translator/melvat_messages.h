// melvat's numbered message table (11 rows and the end row).
#pragma once

#include "common/messages.h"

// The table in id order, ending with the kEndOfTable row.
extern const msg::MessageRow kMelvatMessages[];

// Number of rows before the end row.
inline constexpr int kMelvatMessageCount = 11;

// The table handed to msg::installMessages at start-up.
const msg::MessageRow* melvatMessageTable();
