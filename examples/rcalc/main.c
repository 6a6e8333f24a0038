/* The threaded calculator: parses several inputs at once, each in a thread
   of its own with a scanner and a parse of its own, and then prints each
   input's results in the order of the inputs.

     rcalc FILE...   each FILE is one input, read by its scanner from the file
     rcalc           standard input holds the inputs, separated by lines
                     "%%", each scanned from memory

   The parser's header comes first: the scanner's header declares the
   routines that take YYSTYPE and YYLTYPE. */
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "rcalc.tab.h"
#include "rcalc_scan.h"

/* One input: its file or its text, its session and its thread. */
struct job {
  struct session session;
  FILE *file;       /* read through the scanner's yyin, or 0 */
  const char *text; /* else scanned from memory */
  int size;
  int status;       /* yyparse's, or -1 when the scanner was not made */
  pthread_t thread;
};

static void *parse(void *argument)
{
  struct job *job = argument;
  yyscan_t scanner;
  job->status = -1;
  if (yylex_init_extra(&job->session, &scanner) != 0)
    return NULL;
  if (job->file != NULL)
    yyset_in(job->file, scanner);
  else
    yy_scan_bytes(job->text, job->size, scanner);
  job->status = yyparse(scanner);
  yylex_destroy(scanner);
  return NULL;
}

/* All of standard input, with a NUL after it. */
static char *read_all(FILE *file, size_t *size)
{
  size_t room = 4096, got;
  char *text = malloc(room);
  *size = 0;
  while (text != NULL && (got = fread(text + *size, 1, room - *size - 1, file)) > 0) {
    *size += got;
    if (room - *size < 2) {
      char *more = realloc(text, 2 * room);
      if (more == NULL)
        free(text);
      text = more;
      room *= 2;
    }
  }
  if (text != NULL)
    text[*size] = '\0';
  return text;
}

/* Splits text into jobs at the lines "%%"; returns their number, or -1
   when there are more than most. */
static int split(const char *text, struct job *jobs, int most)
{
  int count = 0;
  const char *start = text, *line = text, *end;
  for (;;) {
    end = line + strcspn(line, "\n");
    if (end - line == 2 && strncmp(line, "%%", 2) == 0) {
      if (count == most)
        return -1;
      jobs[count].text = start;
      jobs[count++].size = (int)(line - start);
      start = *end == '\0' ? end : end + 1;
    }
    if (*end == '\0')
      break;
    line = end + 1;
  }
  if (count == most)
    return -1;
  jobs[count].text = start;
  jobs[count++].size = (int)(end - start);
  return count;
}

enum { MOST_INPUTS = 64 };

int main(int argc, char **argv)
{
  static struct job jobs[MOST_INPUTS];
  static char names[MOST_INPUTS][16];
  char *text = NULL;
  int count, i, status = 0;

  if (argc > MOST_INPUTS + 1) {
    fprintf(stderr, "%s: at most %d inputs\n", argv[0], MOST_INPUTS);
    return 2;
  }
  if (argc > 1) {
    count = argc - 1;
    for (i = 0; i < count; ++i) {
      jobs[i].session.name = argv[i + 1];
      jobs[i].file = fopen(argv[i + 1], "r");
      if (jobs[i].file == NULL) {
        perror(argv[i + 1]);
        return 2;
      }
    }
  } else {
    size_t size;
    text = read_all(stdin, &size);
    if (text == NULL) {
      fprintf(stderr, "%s: out of memory\n", argv[0]);
      return 2;
    }
    if (size > INT_MAX) {
      fprintf(stderr, "%s: the input is too long\n", argv[0]);
      return 2;
    }
    count = split(text, jobs, MOST_INPUTS);
    if (count < 0) {
      fprintf(stderr, "%s: at most %d inputs\n", argv[0], MOST_INPUTS);
      return 2;
    }
    for (i = 0; i < count; ++i) {
      snprintf(names[i], sizeof names[i], "input %d", i + 1);
      jobs[i].session.name = names[i];
    }
  }

  for (i = 0; i < count; ++i)
    if (pthread_create(&jobs[i].thread, NULL, parse, &jobs[i]) != 0) {
      fprintf(stderr, "%s: cannot start a thread\n", argv[0]);
      return 2;
    }
  for (i = 0; i < count; ++i)
    pthread_join(jobs[i].thread, NULL);

  for (i = 0; i < count; ++i) {
    struct job *job = &jobs[i];
    printf("== %s\n%s", job->session.name, job->session.output ? job->session.output : "");
    if (job->status != 0 || job->session.failed) {
      printf("(the parse of %s failed)\n", job->session.name);
      status = 1;
    }
    free(job->session.output);
    if (job->file != NULL)
      fclose(job->file);
  }
  free(text);
  return status;
}
