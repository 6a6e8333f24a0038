/* hello.c - greets
   #include <not/this.h> */
#include <stdio.h>
#include<stdlib.h>
#include "greet.h"
  #  include <sys/types.h>
#include <multi
line.h>
static const char *s = "#include <in_string.h>"; // #include <no.h>
int c = '"';
#include "after.h"
int main(void) { return greet(); }
