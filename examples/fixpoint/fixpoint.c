/*
 * fixpoint.c - first-order IIR low-pass filter for fixed-point conversion.
 *
 * Written in floating point as the algorithm is designed; the converter
 * directives give the value ranges of the inputs and outputs and the
 * fixed-point formats of the state and coefficients:
 *   y[n] = y[n-1] + alpha * (x[n] - y[n-1])
 */
#include <stdio.h>

#define BLOCK 8

double alpha = 0.125;          // fpfix fixedP U 16:15 s.r
double state_y;                // fpfix fixedP S 24:20 s.r
int sample_count;              // fpfix int U 16 s

double x_in;   // fpfix input varname=x drang=-1.0:1.0 rate 0.01
double y_out;  // fpfix output varname=y drang=-1.0:1.0

/* One filter step. */
double iir_step(double x)
{
  double diff; // fpfix fixedP S 18:16 s.r
  diff = x - state_y;
  state_y = state_y + alpha * diff; // fpfix scale 2
  return state_y;
}

/* A block of samples; the loop is unrolled by two. */
void iir_block(const double *in, double *out)
{
  int i;
  for (i = 0; i < BLOCK; i++) { // fpfix unroll 2
    out[i] = iir_step(in[i]); // fpfix module prefix=iir evfunc=iir_eval
  }
  sample_count = sample_count + BLOCK;
}

int main(void)
{
  double in[BLOCK];
  double out[BLOCK];
  int i;
  for (i = 0; i < BLOCK; i++) {
    in[i] = (i < BLOCK / 2) ? 1.0 : -1.0;
  }
  x_in = in[0];
  iir_block(in, out);
  y_out = out[BLOCK - 1];
  { // fpfix translate_off
    for (i = 0; i < BLOCK; i++) {
      printf("%f -> %f\n", in[i], out[i]);
    }
  } // fpfix translate_on
  return 0;
}
