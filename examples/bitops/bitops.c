/*
 * bitops.c - a small bit-manipulation unit.
 *
 * One operation per call, selected by an opcode: the logic operations, a
 * rotate, population count, bit reversal and parity.  The opcode decoder is
 * a parallel, full case; the test bench prints are marked as not to be
 * turned into hardware.
 */
#include <stdio.h>
#include <stdint.h>

#define OP_AND 0
#define OP_OR 1
#define OP_XOR 2
#define OP_ROTL 3
#define OP_POPCNT 4
#define OP_REV 5
#define OP_PARITY 6

/* Number of bits set: clears the lowest set bit until none is left. */
static uint32_t popcount(uint32_t v)
{
  uint32_t n = 0;
  while (v != 0u) {
    v &= v - 1u;
    n++;
  }
  return n;
}

/* Bit order reversed: bit 0 becomes bit 31. */
static uint32_t bitrev(uint32_t v)
{
  uint32_t r = 0;
  int i;
  for (i = 0; i < 32; i++) { //synthesis unroll
    r = (r << 1) | (v & 1u);
    v >>= 1;
  }
  return r;
}

/* Even parity over the word, folded a nibble at a time. */
static uint32_t parity(uint32_t v)
{
  uint32_t p = 0;
  do {
    p ^= v & 0xFu;
    v >>= 4;
  } while (v != 0u);
  return (0x6996u >> p) & 1u;
}

uint32_t bitop(uint32_t a, uint32_t b, int op)
{
  uint32_t r;
  uint32_t s = b & 31u;
  uint32_t t;
  switch (op) { //synthesis case_style paralle_case full_case
  case OP_AND:
    r = a & b;
    break;
  case OP_OR:
    r = a | b;
    break;
  case OP_XOR:
    r = a ^ b;
    break;
  case OP_ROTL:
    t = a >> ((32u - s) & 31u);
    r = (a << s) | t; //synthesis adjust_bits 32
    break;
  case OP_POPCNT:
    r = popcount(a);
    break;
  case OP_REV:
    r = bitrev(a);
    break;
  case OP_PARITY:
    r = parity(a);
    break;
  default:
    r = ~a;
    break;
  }
  return r;
}

int main(void)
{
  int op;
  uint32_t r;
  for (op = 0; op < 8; op++) {
    r = bitop(0x12345678u, 0x0F0F0F0Fu, op);
    //synthesis translate_off
    printf("op %d: %08x\n", op, (unsigned)r);
    //synthesis translate_on
  }
  return 0;
}
