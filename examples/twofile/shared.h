/*
 * shared.h - what the two sources of the moving-average filter share.
 *
 * The coefficient table and the last result are defined once, in
 * filter.c and main.c; frame_count is defined right here, so every source
 * that includes the header gets its own copy of it (the linker merges
 * such common definitions, and so does the design flow).
 */
#ifndef SHARED_H
#define SHARED_H

#include <stdint.h>

#define NTAPS 4

extern int16_t coef[NTAPS];  /* defined in filter.c */
extern int32_t last_result;  /* defined in main.c */

int frame_count;             /* samples processed so far */

void filter_reset(void);
int32_t filter_sample(int16_t x);

#endif
