/* Structures, unions, bit-fields, enumerations and typedefs. */
struct point {
  int x;
  int y;
};

struct flags {
  unsigned int ready : 1;
  unsigned int mode : 3;
  /* An unnamed field only takes up room: 1 + 3 + 4 bits come before count. */
  unsigned int : 4;
  unsigned int count : 8;
};

union word {
  int whole;
  short halves[2];
  char bytes[4];
};

/* RED is 0, BLUE follows GREEN as 6, and ALPHA is 5 + 10 = 15. */
enum colour { RED, GREEN = 5, BLUE, ALPHA = GREEN + 10 };

typedef struct point point_t;
typedef union word word_t;
typedef enum { OFF, ON } switch_t;
typedef int int32;
typedef int32 vector_t[4];
typedef struct node {
  int value;
  /* The tag is needed here, since the name node_t exists only after the whole declaration has been
     read. */
  struct node *next;
} node_t;

struct point origin = {0, 0};
point_t corners[2] = {{1, 2}, {3, 4}};
vector_t v;
switch_t power = ON;
enum colour paint;

int length(node_t *list) {
  int n = 0;
  while (list) {
    n = n + 1;
    list = list->next;
  }
  return n;
}

int area(struct point a, struct point b) {
  struct flags f;
  word_t w;
  f.ready = 1;
  f.mode = 2;
  w.whole = a.x;
  return (b.x - a.x) * (b.y - a.y) + f.mode + w.halves[0];
}

int pick(int c) {
  switch (c) {
    case RED: return 1;
    case GREEN: return 2;
    default: return 3;
  }
}
