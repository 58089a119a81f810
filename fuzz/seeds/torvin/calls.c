/* Calls between functions, recursion, pointers to structures. */
struct acc { int total; int n; };

static void push(struct acc *a, int v) {
  a->total += v;
  a->n++;
}

static int mean(const struct acc *a) {
  return a->n ? a->total / a->n : 0;
}

int fact(int n) {
  if (n <= 1) return 1;
  return n * fact(n - 1);
}

int main(void) {
  struct acc a = {0, 0};
  int i;
  /* The sum is 1 + 2 + 6 + 24 + 120 = 153 over five pushes, so main returns 153 / 5 = 30. */
  for (i = 1; i <= 5; ++i) push(&a, fact(i));
  return mean(&a);
}
