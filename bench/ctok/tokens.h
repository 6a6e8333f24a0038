/* The token categories of the benchmark's C tokenizer, shared by its gorm,
   re2c and Ragel versions, and the report that all three print: the
   benchmark compares the reports, so the three must agree token by token
   in every category. */
#ifndef BENCH_TOKENS_H
#define BENCH_TOKENS_H

#include <stdio.h>
#include <stdlib.h>

enum token_category {
  T_KEYWORD, T_IDENTIFIER, T_INTEGER, T_FLOAT, T_STRING, T_CHARACTER,
  T_COMMENT, T_OPERATOR, T_PUNCTUATOR, T_BLANKS, T_NEWLINE, T_OTHER,
  T_CATEGORIES
};

static long token_counts[T_CATEGORIES];

static void print_token_counts(void) {
  static const char *const names[T_CATEGORIES] = {
    "keyword", "identifier", "integer", "float", "string", "character",
    "comment", "operator", "punctuator", "blanks", "newline", "other"
  };
  long total = 0;
  int i;
  for (i = 0; i < T_CATEGORIES; ++i) {
    printf("%-11s %ld\n", names[i], token_counts[i]);
    total += token_counts[i];
  }
  printf("%-11s %ld\n", "total", total);
}

#ifdef TOKENS_WHOLE_FILE
/* The whole file in memory, followed by two NULs: the re2c and Ragel
   versions scan it there, and gorm's preloaded variant scans it in place
   through yy_scan_buffer (which takes the two NULs as its end). */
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

#endif
