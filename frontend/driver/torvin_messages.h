// torvin's numbered message table (90 rows and the end row).
#pragma once

#include "common/messages.h"

// The table in id order, ending with the kEndOfTable row.
extern const msg::MessageRow kTorvinMessages[];

// Number of rows before the end row.
inline constexpr int kTorvinMessageCount = 90;

// The table handed to msg::installMessages at start-up.
const msg::MessageRow* torvinMessageTable();
