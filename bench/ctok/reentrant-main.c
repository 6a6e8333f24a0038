/* The program of the benchmark's C tokenizer when its scanner is generated
   reentrant: build-tokenizer.sh writes "%option reentrant", then the
   definitions and rules of ctok.l, then this in place of ctok.l's own user
   code. It does what ctok.l's main does, with a scanner object (yyscan_t)
   that every call of the interface takes: reads the file named on the
   command line through the scanner's yyin or, compiled with
   CTOK_SCAN_BUFFER, the whole file preloaded into memory in place through
   yy_scan_buffer. */
int main(int argc, char **argv) {
  yyscan_t scanner;
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  if (yylex_init(&scanner) != 0) {
    perror("yylex_init");
    return 2;
  }
#ifdef CTOK_SCAN_BUFFER
  {
    size_t size;
    unsigned char *text = read_whole_file(argv[1], &size);
    if (yy_scan_buffer((char *) text, size + 2, scanner) == NULL) {
      fprintf(stderr, "%s: yy_scan_buffer refused the text\n", argv[1]);
      return 2;
    }
    while (yylex(scanner) != 0) {
    }
    yylex_destroy(scanner);
    free(text);
  }
#else
  {
    FILE *in = fopen(argv[1], "rb");
    if (in == NULL) {
      perror(argv[1]);
      return 2;
    }
    yyset_in(in, scanner);
    while (yylex(scanner) != 0) {
    }
    yylex_destroy(scanner);
  }
#endif
  print_token_counts();
  return 0;
}
