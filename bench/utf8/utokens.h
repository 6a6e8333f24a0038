/* The token categories of the benchmark's UTF-8 tokenizer, shared by its
   gorm and re2c versions, and the report both print: the benchmark compares
   the reports, so the versions must agree token by token. */
#ifndef BENCH_UTOKENS_H
#define BENCH_UTOKENS_H

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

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

/* Phase times: with UTOK_PHASES set in the environment, each program writes
   "read S scan S" to stderr, the seconds spent loading the file into memory
   (0 when the scanner reads it through yyin) and the seconds of the scan
   itself, so the benchmark can compare the same phase of every program. */
static double utok_clock(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

static double utok_phase_marks[3];

/* Marks the start (0), the end of the read (1) and the end of the scan (2). */
static void utok_mark(int phase) {
  utok_phase_marks[phase] = utok_clock();
}

static void print_utok_phases(void) {
  if (getenv("UTOK_PHASES") != NULL)
    fprintf(stderr, "read %.4f scan %.4f\n", utok_phase_marks[1] - utok_phase_marks[0],
            utok_phase_marks[2] - utok_phase_marks[1]);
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
