/*
 * main.c - test bench and top of the two-file moving-average design.
 *
 * Build: gcc main.c filter.c (the filter lives in filter.c, the shared
 * declarations in shared.h).
 */
#include <stdio.h>
#include "shared.h"

int32_t last_result;

/* Feeds one sample through the filter and keeps the result. */
static void step(int16_t sample)
{
  last_result = filter_sample(sample);
}

int main(void)
{
  int16_t input[8] = {4, 8, 12, 16, 16, 12, 8, 4};
  int n;
  filter_reset();
  for (n = 0; n < 8; n++) {
    step(input[n]);
    printf("%d: %d\n", frame_count, (int)last_result);
  }
  return 0;
}
