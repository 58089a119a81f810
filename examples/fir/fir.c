/* 8-tap FIR filter: the bundled example design. */
#include <stdio.h>
#include <stdint.h>

#define TAPS 8

typedef int16_t sample_t;

static const int coeff[TAPS] = {3, -7, 12, 40, 40, 12, -7, 3};
static sample_t delay_line[TAPS];

struct filter_state {
  int acc;
  int count;
};

int fir(sample_t x) //synthesis map_to_module fir_core
{
  struct filter_state st;
  int i;
  st.acc = 0;
  for (i = TAPS - 1; i > 0; i--) { //synthesis unroll 4
    delay_line[i] = delay_line[i - 1];
  }
  delay_line[0] = x;
  for (i = 0; i < TAPS; i++) {
    st.acc += coeff[i] * delay_line[i]; // accumulate
  }
  st.count = TAPS;
  return st.acc >> 6;
}

int main(void)
{
  int n;
  for (n = 0; n < 16; n++) {
    printf("%d\n", fir((sample_t)(n == 0 ? 100 : 0)));
  }
  return 0;
}
