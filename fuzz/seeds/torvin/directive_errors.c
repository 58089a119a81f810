/* Directive comments that are refused: unknown keywords, missing or bad
   values, directives with nothing to govern. */
int a; //synthesis input:0
int b; //synthesis signal bus:8
int c; //synthesis fixedP X:16%s:8%t
int d; //synthesis inputport_delay -dly -3
int e; // fpfix int U
//synthesis bogus
//zemblar pipeline
//vexa_c x
int f(int n)
{
  while (n) { //synthesis do_loop 0
    n--;
  }
  for (;;) { //synthesis do_loop 3
    break;
  }
  /* synthesis */
  // fpfix scale x
  return n; //synthesis unroll 4
}
