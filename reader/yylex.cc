// The token reader between the specification scanner and the grammar: it
// turns the end of the input into the tokens the grammar expects for the
// section it ended in, and with -T traces every token on the error stream.
// Interface: read_token, spec_token_source.
#include <cstring>

#include "gormdefs.h"

int (*spec_token_source)() = next_spec_token;
int input_exhausted = 0;
int trace_at_rule_start = 0;

namespace {

// Single characters that are tokens of their own, and the pattern operators
// that a character token is written escaped as.
const char* const OPERATOR_CHARS = "\"$()*+,-./<>?[\\]^{|}";

bool is_operator_char(int c) { return c > 0 && c < 128 && strchr(OPERATOR_CHARS, c) != nullptr; }

// The end of section 2 and the end of input both end the grammar's input; an
// end inside the definitions section first supplies the missing "%%".
int settle_end_of_input() {
  input_exhausted = 1;
  if (section_number == 1) {
    report_syntax_error("premature EOF");
    section_number = 2;
    return TOK_SECTION_END;
  }
  section_number = 3;
  return 0;
}

void trace_char_value(FILE* out, int c) {
  if (is_operator_char(c))
    fprintf(out, "\\%c", c);
  else if (c >= 32 && c <= 126)
    fputc(c, out);
  else
    fprintf(out, "\\%.3o", static_cast<unsigned>(c));
}

// Writes one token in a form close to the specification text.
void trace_token(int t) {
  FILE* out = error_stream;
  if (trace_at_rule_start) {
    fprintf(out, "%d\t", rule_count + 1);
    trace_at_rule_start = 0;
  }
  switch (t) {
    case '\n':
      fputc('\n', out);
      if (section_number == 2) trace_at_rule_start = 1;
      return;
    case 0: fputs("End Marker", out); return;
    case TOK_SECTION_END:
      fputs("%%\n", out);  // the section line as the specification has it
      if (section_number == 2) trace_at_rule_start = 1;
      return;
    case TOK_INCLUSIVE_DECL: fputs("%s", out); return;
    case TOK_EXCLUSIVE_DECL: fputs("%x", out); return;
    case TOK_BLANKS: fputc(' ', out); return;
    case TOK_NAME: fprintf(out, "'%s'", token_name_text); return;
    case TOK_CHAR: trace_char_value(out, token_value); return;
    case TOK_NUMBER: fprintf(out, "%d", token_value); return;
    case TOK_CACHED_CLASS: fprintf(out, "[%d]", token_value); return;
    case TOK_EOF_RULE: fputs("<<EOF>>", out); return;
    default:
      if (is_operator_char(t))
        fputc(t, out);
      else
        fprintf(out, "*Something Weird* - tok: %d val: %d\n", t, token_value);
  }
}

}  // namespace

int read_token() {
  int t = input_exhausted ? -1 : spec_token_source();
  if (t == -1 || t == 0) t = settle_end_of_input();
  if (options.opt_trace) trace_token(t);
  return t;
}

// The token reader as before a run: reading from the specification scanner.
void reset_token_reader() {
  spec_token_source = next_spec_token;
  input_exhausted = 0;
  trace_at_rule_start = 0;
}
