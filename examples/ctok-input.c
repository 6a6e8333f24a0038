#include <stdio.h>
/* A comment over
   two lines, with * and / inside. */
static const char *greeting = "hello, \"world\"\n";
int printf(const char *format, ...);

unsigned long count(const char *s) {  // counts up to the first 'x'
  unsigned long n = 0UL;
  while (*s && *s != 'x') { ++n; s++; }
  return n >= 0x1F ? n : n << 2;
}

int main(void) {
  double ratio = 3.5e-2 + .25f + 1.;
  return count(greeting) > 10 && ratio != 0;
}
/* an unterminated comment
