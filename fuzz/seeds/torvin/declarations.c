/* Global and local declarations: storage classes, qualifiers, pointers,
   arrays, initialisers, prototypes and an old-style definition. */
int counter;
static int hidden = 3;
extern int elsewhere;
const int limit = 10;
volatile unsigned int status_reg;
unsigned char bytes[4] = {1, 2, 3, 4};
short table[2][3] = {{1, 2, 3}, {4, 5, 6}};
long big = 123456789L;
unsigned long ubig = 0xFFFFFFFFUL;
float ratio = 0.5f;
double precise = 1.25e-3;
char letter = 'a';
char escaped = '\n';
char *name = "hello\tworld";
int *pointer;
int **pointer_to_pointer;
int (*function_pointer)(int, int);
signed int negative = -5;

int add(int a, int b);
void nothing(void);
static int helper(int x);

/* The parameter types stand between the parameter list and the brace, so the parser must read
   declarations there before the body. */
int old_style(a, b)
int a;
int b;
{
  return a + b;
}

int add(int a, int b) { return a + b; }

void nothing(void) {}

static int helper(int x) {
  register int r = x;
  auto int local = r * 2;
  int i, j = 1, k[3];
  /* Assignment groups from the right: j's 1 goes to i, then to k[0], so the result is x * 2 + 1. */
  k[0] = i = j;
  return local + k[0];
}
