# 1 "design.c"
# 1 "<built-in>"
# 1 "<command-line>"
# 1 "design.c"
# 1 "design.h" 1
typedef unsigned char u8;
extern int shared_value;
# 2 "design.c" 2
/* a comment kept by the preprocessor */
int shared_value = 4;

u8 mix(u8 a, u8 b)
{
  // plain line comment
  return (u8)(a ^ b);
}
# 20 "design.c"
int tail(void) { return shared_value; }
