/*
 * matmul.c - 4x4 integer matrix multiply.
 *
 * C = A * B over three nested loops.  The row and column loops carry
 * labels for the scheduler's reports, the inner multiply-accumulate loop is
 * a pipelined block, and the whole function is pipelined with an initiation
 * interval of 2.  The operand matrices live in RAM.
 */
#include <stdio.h>
#include <stdint.h>
#include <string.h>

#define N 4

typedef int32_t elem_t;

elem_t mat_a[N][N]; //synthesis map_to_resource ram
elem_t mat_b[N][N]; //synthesis map_to_resource ram
elem_t mat_c[N][N];

void matmul(void) //synthesis pipe 2
{
  int i, j, k;
  elem_t acc;
  for (i = 0; i < N; i++) { //synthesis label row_loop
    for (j = 0; j < N; j++) { //synthesis label col_loop
      acc = 0;
      for (k = 0; k < N; k++) { //synthesis pipe_blk mac_loop
        acc += mat_a[i][k] * mat_b[k][j]; //synthesis tag mac
      }
      mat_c[i][j] = acc;
    }
  }
}

/* Test bench: A is a ramp, B the identity, so C must equal A. */
int main(void)
{
  int i, j;
  int errors = 0;
  memset(mat_b, 0, sizeof(mat_b));
  for (i = 0; i < N; i++) {
    for (j = 0; j < N; j++) {
      mat_a[i][j] = i * N + j;
    }
    mat_b[i][i] = 1;
  }
  matmul();
  for (i = 0; i < N; i++) {
    for (j = 0; j < N; j++) {
      if (mat_c[i][j] != mat_a[i][j]) {
        errors++;
      }
    }
  }
  printf("%d errors\n", errors);
  return errors != 0;
}
