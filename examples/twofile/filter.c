/*
 * filter.c - the 4-tap moving-average filter of the two-file design.
 */
#include <string.h>
#include "shared.h"

int16_t coef[NTAPS] = {1, 1, 1, 1};

static int16_t taps[NTAPS];

void filter_reset(void)
{
  memset(taps, 0, sizeof(taps));
  frame_count = 0;
}

int32_t filter_sample(int16_t x)
{
  int32_t acc = 0;
  int i;
  for (i = NTAPS - 1; i > 0; i--) { //synthesis unroll
    taps[i] = taps[i - 1];
  }
  taps[0] = x;
  for (i = 0; i < NTAPS; i++) { //synthesis unroll
    acc += coef[i] * taps[i];
  }
  frame_count++;
  return acc / NTAPS;
}
