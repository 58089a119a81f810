/*
 * fir.c - 8-tap FIR filter.
 *
 * A transposed delay line and a multiply-accumulate over constant
 * coefficients.  The top function fir() is mapped onto a module with one
 * 16-bit input and one 16-bit output port; the delay-line shift is unrolled
 * and the sample and result registers are the design's interface.
 */
#include <stdio.h>
#include <stdint.h>

#define TAPS 8

typedef int16_t sample_t;

static const int coeff[TAPS] = {3, -7, 12, 40, 40, 12, -7, 3};
static sample_t delay_line[TAPS];

sample_t sample_in;  //synthesis input:16:signed
sample_t result_out; //synthesis output:16:signed

struct filter_state {
  int acc;
  int count;
};

int fir(sample_t x) //synthesis map_to_module fir_core input x 16 output y 16
{
  struct filter_state st;
  int i;
  st.acc = 0;
  for (i = TAPS - 1; i > 0; i--) { //synthesis unroll 4
    delay_line[i] = delay_line[i - 1];
  }
  delay_line[0] = x;
  for (i = 0; i < TAPS; i++) { //synthesis unroll
    st.acc += coeff[i] * delay_line[i]; // accumulate
  }
  st.count = TAPS;
  return st.acc >> 6;
}

/* One clock of the filter: read the input register, write the output. */
void fir_top(void)
{
  result_out = (sample_t)fir(sample_in);
}

int main(void)
{
  int n;
  for (n = 0; n < 16; n++) {
    sample_in = (sample_t)(n == 0 ? 100 : 0);
    fir_top();
    printf("%d\n", result_out);
  }
  return 0;
}
