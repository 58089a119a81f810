/* Operators, casts, sizeof, calls and pointer arithmetic. */
int values[8];

int twice(int x) { return x * 2; }
int pair(int a, int b) { return a - b; }

int operators(int a, int b, unsigned int u) {
  int r;
  int *p = &values[0];
  char c = (char)a;
  long l = (long)b;
  /* The set low bit keeps the divisor from being zero; *, / and % group from the left, so the
     product is divided before the remainder is taken. */
  r = a + b - a * b / (b | 1) % 7;
  r = a << 2 | b >> 1;
  r = (a & b) ^ (a | b) ^ ~a;
  r = !a || (b && a);
  r = a < b, r = a <= b, r = a > b, r = a >= b, r = a == b, r = a != b;
  r += 1; r -= 2; r *= 3; r /= 4; r %= 5;
  r <<= 1; r >>= 1; r &= 0xff; r |= 0x10; r ^= 0x3;
  r = a > b ? a : b;
  r = -a + +b;
  r = ++a + b++ - --a - b--;
  r = *p + p[1] + *(p + 2);
  p++;
  r = sizeof(int) + sizeof r + sizeof(values) / sizeof(values[0]);
  r = twice(a) + pair(twice(b), 3);
  r = (int)(u >> 3) + c + (int)l;
  /* 7 + 31 + 10 + 65 + 1000000 = 1000113 where 'A' is 65. */
  r = 07 + 0x1F + 10u + 'A' + 1000000L;
  return r;
}
