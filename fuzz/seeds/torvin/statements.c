/* Every statement kind. */
int data[16];

int statements(int n) {
  int i;
  int sum = 0;
  int k = 0;

  ;
  {
    int inner = n;
    sum = inner;
  }
  if (n > 0)
    sum = sum + 1;
  if (n < 0) {
    sum = sum - 1;
  } else if (n == 0) {
    sum = 0;
  } else {
    sum = sum * 2;
  }
  /* Stores 0 to 11 except index 3, which continue skips; break ends the loop at 12. */
  for (i = 0; i < 16; i++) {
    if (i == 3) continue;
    if (i == 12) break;
    data[i] = i;
  }
  for (;;) {
    k++;
    if (k > 4) break;
  }
  while (k > 0) {
    k--;
  }
  do {
    k = k + 2;
  } while (k < 10);
  switch (n) {
    case 0:
      sum = 1;
      break;
    case 1:
    case 2:
      /* No break here: n of 1 or 2 falls into default and leaves sum at 2 + 3 = 5. */
      sum = 2;
    default:
      sum = sum + 3;
      break;
  }
  if (sum > 100) goto done;
  sum = sum + n;
done:
  return sum;
}

void no_result(int *p) {
  if (!p) return;
  *p = 0;
}
