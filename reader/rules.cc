// Rule completion: the accepting number of each rule's machine, its case
// label and the code that gives trailing context back to the input, written
// into the action file before the rule's action text. Interface:
// complete_rule.
#include <cstdio>

#include "gormdefs.h"
#include "reader/reader.h"
#include "writer/writer.h"

// note [Trailing-context give-back]
//
// A rule r/s must hand the text matched by s back to the input before its
// action runs. When the head r has a fixed length the action cuts the match
// at yy_bp + head_length; otherwise, when the trail s has a fixed length, it
// backs up trail_length characters from the end. A fixed head wins when both
// are fixed. When neither is fixed the rule is a variable trailing-context
// rule: its head's final state already accepts with HEAD_ACCEPT_FLAG
// added, and the generated matcher finds the end of the head at run time, so
// the action gets no give-back code.
//
// A head that can match the empty string would leave an empty text once the
// trail is given back (at run time too, when the matcher finds the head's
// end at the match's start), and a scanner that consumes nothing matches the
// same text again for ever. Such a rule is warned about, and after any
// give-back code and before its action the rule keeps the first character of
// the trailing context in the text when the text is empty. A whole match is
// never empty, so every match then consumes at least one character. Other
// rules get no such code.

namespace {

void write_give_back(FILE* out, int head_length, int trail_length) {
  fprintf(out, "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */\n");
  if (head_length > 0)
    fprintf(out, "%s = %s + %d;\n", "yy_c_buf_p = yy_cp", "yy_bp", head_length);
  else
    fprintf(out, "%s -= %d;\n", "yy_c_buf_p = yy_cp", trail_length);
  fprintf(out, "YY_DO_BEFORE_ACTION; /* set up yytext again */\n");
}

void write_keep_one_character(FILE* out) {
  fprintf(out, "if ( yy_cp == yy_bp ) /* empty text: keep one character of the trail */\n");
  fprintf(out, "{\n");
  fprintf(out, "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */\n");
  fprintf(out, "yy_c_buf_p = ++yy_cp;\n");
  fprintf(out, "YY_DO_BEFORE_ACTION; /* set up yytext again */\n");
  fprintf(out, "}\n");
}

// A located message at `line`, which the reader may have read past.
void report_at_line(ReadContext& ctx, int line, const char* message) {
  SpecPosition at = ctx.reader.position;
  at.input_line_number = line;
  report_located(ctx.diag, at, message);
}

}  // namespace

// See note [Trailing-context give-back]. The rule's action text follows what
// this writes into the action file.
void complete_rule(ReadContext& ctx, int machine, int variable_trailing, int head_length,
                   int trail_length, int empty_text_line) {
  RuleTable& rules = ctx.machines.rules;
  int rule = rules.rule_count;
  int line = ctx.reader.position.input_line_number;
  add_accepting_rule(ctx.machines.nfa, machine, rule);
  // A "|" action has already consumed the rule's line end.
  rules.rule_line[rule] = ctx.reader.scanner.bar_action_seen ? line - 1 : line;
  FILE* out = ctx.outputs.action_file;
  note_rule_label(rules, out, rule, ctx.reader.scanner.bar_action_seen != 0);
  fprintf(out, "case %d:\n", rule);

  if (variable_trailing) {
    rules.rule_kind[rule] = RULE_VARIABLE_TRAILING;
    if (ctx.command_line.opt_performance_report)
      fprintf(ctx.diag.stream, "Variable trailing context rule at line %d\n",
              rules.rule_line[rule]);
    ctx.facts.has_variable_trailing_context = 1;
  } else {
    rules.rule_kind[rule] = RULE_NORMAL;
    if (head_length > 0 || trail_length > 0) write_give_back(out, head_length, trail_length);
  }
  // Only a rule that gives its trailing context back can be left empty.
  bool gives_back = variable_trailing || (head_length == 0 && trail_length > 0);
  if (empty_text_line > 0 && gives_back) {
    report_at_line(ctx, empty_text_line,
                   "warning - trailing context can leave the rule's text empty; the text then "
                   "keeps the first character of the trailing context");
    write_keep_one_character(out);
  }
  emit_line_directive(out, ctx.command_line, ctx.reader.position);
}
