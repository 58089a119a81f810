// torvin's numbered message table (88 rows and the end row).
#pragma once

#include "common/messages.h"

// The table in id order, ending with the kEndOfTable row.
extern const msg::MessageRow kTorvinMessages[];

// Number of rows before the end row.
inline constexpr int kTorvinMessageCount = 88;

// Static assertions (_Static_assert, static_assert).
inline constexpr int kStaticAssertionFailed = 122;
inline constexpr int kStaticAssertionNotConstant = 123;

// The table handed to msg::installMessages at start-up.
const msg::MessageRow* torvinMessageTable();
