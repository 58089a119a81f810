/* Synthesis and fixed-point directive comments on declarations, functions,
   loops, branches, calls and operators. */
int sample_in;  //synthesis input:16:signed
int result_out; //synthesis output:16:signed
int clk;        //synthesis pclk:1
int rst;        //synthesis anrst:1
int acc; // fpfix fixedP S 16:8
int gain; // fpfix fixedP U 16:15 s.r
int coeffs[4]; //synthesis map_to_resource rom
int wide; //synthesis bit size:12:unsigned
int r1; //synthesis signal reg:4
int p_in; //synthesis alias p_port
int fx; //synthesis fixedP S:16%s:8%t

//synthesis define W 16

int mul(int a, int b) //synthesis map_to_module mul input a 8 output y 16
{
  return a * b;
}

int filter(int x)
{
  int i;
  int sum = 0;
  for (i = 0; i < 4; i++) { //synthesis unroll 4
    sum = sum + coeffs[i] * x;
  }
  for (i = 0; i < 4; i++) { //synthesis pipe 2
    sum = sum + mul(i, x); //synthesis module
  }
  while (sum > 1000) { //synthesis do_loop 3" pipe_blk p" stall
    sum = sum >> 1;
  }
  if (x) { //synthesis label L1
    sum = sum * x; //synthesis tag m1" adjust_bits 4
  }
  switch (x) { //synthesis case_style full_case
    case 0: sum = 1; break;
    default: break;
  }
  /* synthesis time begin */
  sum = sum + 1;
  //synthesis time end
  return sum;
}

int scale(int a, int b)
{
  int x;
  int i;
  x = a * b; //synthesis tag m2
  x = a - b; // fpfix scale 2
  for (i = 0; i < b; i++) // fpfix roll r1:expand
    x = x + i;
  mul(a, b); // fpfix module prefix=m1 evfunc=e1
  return x;
}

int grouped(int n)
{ //synthesis begin
  while (n) {
    n = n - 1;
  }
  //synthesis end
  return n;
}
