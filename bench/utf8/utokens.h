/* The token categories of the benchmark's UTF-8 tokenizer, shared by its
   gorm and re2c versions, and the report both print: the benchmark compares
   the reports, so the versions must agree token by token. */
#ifndef BENCH_UTOKENS_H
#define BENCH_UTOKENS_H

#include <stdio.h>
#include <stdlib.h>

enum utoken_category { U_IDENTIFIER, U_NUMBER, U_BLANKS, U_OTHER, U_MALFORMED, U_CATEGORIES };

static long utoken_counts[U_CATEGORIES];

static void print_utoken_counts(void) {
  static const char *const names[U_CATEGORIES] = {
    "identifier", "number", "blanks", "other", "malformed"
  };
  long total = 0;
  int i;
  for (i = 0; i < U_CATEGORIES; ++i) {
    printf("%-11s %ld\n", names[i], utoken_counts[i]);
    total += utoken_counts[i];
  }
  printf("%-11s %ld\n", "total", total);
}

/* The whole file in memory, followed by two NULs (the end for re2c's
   sentinel and for gorm's yy_scan_buffer). */
static unsigned char *read_whole_file(const char *path, size_t *size) {
  FILE *f = fopen(path, "rb");
  unsigned char *text;
  long length;
  if (f == NULL || fseek(f, 0, SEEK_END) != 0 || (length = ftell(f)) < 0 ||
      fseek(f, 0, SEEK_SET) != 0) {
    perror(path);
    exit(2);
  }
  text = (unsigned char *) malloc((size_t) length + 2);
  if (text == NULL || fread(text, 1, (size_t) length, f) != (size_t) length) {
    perror(path);
    exit(2);
  }
  fclose(f);
  text[length] = text[length + 1] = 0;
  *size = (size_t) length;
  return text;
}

#endif
