// The token reader between the specification scanner and the grammar: it
// turns the end of the input into the tokens the grammar expects for the
// section it ended in, and with -T traces every token on the message stream.
// Its state is the reader's TokenReader. Interface: read_token.
#include <cstring>

#include "gormdefs.h"
#include "reader/reader.h"

namespace {

// Single characters that are tokens of their own, and the pattern operators
// that a character token is written escaped as.
const char* const OPERATOR_CHARS = "\"$()*+,-./<>?[\\]^{|}";

bool is_operator_char(int c) { return c > 0 && c < 128 && strchr(OPERATOR_CHARS, c) != nullptr; }

// The end of section 2 and the end of input both end the grammar's input; an
// end inside the definitions section first supplies the missing "%%".
int settle_end_of_input(ReadContext& ctx) {
  ctx.reader.tokens.input_exhausted = 1;
  SpecPosition& position = ctx.reader.position;
  if (position.section_number == 1) {
    report_syntax_error(ctx.reader, ctx.diag, "premature EOF");
    position.section_number = 2;
    return TOK_SECTION_END;
  }
  position.section_number = 3;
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
void trace_token(ReadContext& ctx, int t) {
  FILE* out = ctx.diag.stream;
  TokenReader& tokens = ctx.reader.tokens;
  const SpecScanner& scanner = ctx.reader.scanner;
  int token_value = scanner.token_value;
  if (tokens.trace_at_rule_start) {
    fprintf(out, "%d\t", ctx.machines.rules.rule_count + 1);
    tokens.trace_at_rule_start = 0;
  }
  int section_number = ctx.reader.position.section_number;
  switch (t) {
    case '\n':
      fputc('\n', out);
      if (section_number == 2) tokens.trace_at_rule_start = 1;
      return;
    case 0: fputs("End Marker", out); return;
    case TOK_SECTION_END:
      fputs("%%\n", out);  // the section line as the specification has it
      if (section_number == 2) tokens.trace_at_rule_start = 1;
      return;
    case TOK_INCLUSIVE_DECL: fputs("%s", out); return;
    case TOK_EXCLUSIVE_DECL: fputs("%x", out); return;
    case TOK_BLANKS: fputc(' ', out); return;
    case TOK_NAME: fprintf(out, "'%s'", scanner.token_name_text.c_str()); return;
    case TOK_CHAR:
      if (scanner.utf8 && token_value >= RAW_BYTE_TOKEN)
        fprintf(out, "\\x%02X", static_cast<unsigned>(token_value - RAW_BYTE_TOKEN));
      else if (scanner.utf8 && token_value >= 0x80)
        fprintf(out, "\\u{%X}", static_cast<unsigned>(token_value));
      else
        trace_char_value(out, token_value);
      return;
    case TOK_CODE_POINT_SET:
      fputs(ctx.reader.grammar.token_sets[static_cast<size_t>(token_value)].text.c_str(), out);
      return;
    case TOK_NUMBER: fprintf(out, "%d", token_value); return;
    case TOK_CACHED_CLASS: fprintf(out, "[%d]", token_value); return;
    case TOK_EOF_RULE: fputs("<<EOF>>", out); return;
    case TOK_POSIX_CLASS: fprintf(out, "[:%s:]", posix_class_name(token_value)); return;
    case TOK_SCOPE_OPEN: fputc('<', out); return;
    case TOK_SCOPE_CLOSE:
      fputs("}\n", out);
      tokens.trace_at_rule_start = 1;
      return;
    default:
      if (is_operator_char(t))
        fputc(t, out);
      else
        fprintf(out, "*Something Weird* - tok: %d val: %d\n", t, token_value);
  }
}

}  // namespace

int read_token(ReadContext& ctx) {
  TokenReader& tokens = ctx.reader.tokens;
  int t = tokens.input_exhausted ? -1 : tokens.token_source(ctx);
  if (t == -1 || t == 0) t = settle_end_of_input(ctx);
  if (ctx.command_line.opt_trace) trace_token(ctx, t);
  return t;
}
