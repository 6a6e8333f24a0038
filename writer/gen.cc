// The matcher code fragments and the assembly of the code file after the
// read-in. Interface: assemble_output, the indented line writers (code_indent,
// write_indent, indent_line, indent_line_with_arg) and the fragment writers
// emit_backtrack_check .. emit_initial_state.
#include "gormdefs.h"

int template_uses = 0;
int empty_table_entries = 0;
int code_indent = 0;

namespace {

constexpr int SHORT_OFFSET_LIMIT = 32766;  // largest offset a short fast-table member holds
constexpr int NUMBER_TEXT_SIZE = 64;       // room for an expression around one decimal number

bool full_table() { return options.opt_full_table != 0; }
bool fast_table() { return !full_table() && options.opt_fast_table != 0; }
bool compressed_table() { return !full_table() && !fast_table(); }

// Backtracking code exists when some state may have to back up and REJECT,
// which keeps a state stack instead, is not in force.
bool backtracking_needed() { return backtrack_state_count > 0 && !options.uses_reject; }

const char* current_char_expr() { return options.opt_equiv_classes ? "yy_ec[*yy_cp]" : "*yy_cp"; }
const char* next_char_expr() { return options.opt_equiv_classes ? "yy_ec[*++yy_cp]" : "*++yy_cp"; }

void put_line(const char* text) {
  fputs(text, files.code_file);
  fputc('\n', files.code_file);
}

void empty_line() { fputc('\n', files.code_file); }

}  // namespace

// ---------------------------------------------------------- line writers

// note [Indentation]
// A level is four columns and every eight columns are written as one tab, so
// level n is n / 2 tabs followed by four blanks when n is odd.
void write_indent() {
  for (int i = 0; i < code_indent / 2; ++i) fputc('\t', files.code_file);
  if (code_indent > 0 && code_indent % 2 != 0) fputs("    ", files.code_file);
}

void indent_line(const char* text) {
  write_indent();
  put_line(text);
}

void indent_line_with_arg(const char* format, const char* text) {
  write_indent();
  fprintf(files.code_file, format, text);
  fputc('\n', files.code_file);
}

// ------------------------------------------------------- matcher fragments

// Remembers the last accepting state and position, for the back-up action.
void emit_backtrack_check() {
  if (!backtracking_needed()) return;
  indent_line(fast_table() ? "if ( yy_current_state[-1].yy_nxt )"
                           : "if ( yy_accept[yy_current_state] )");
  ++code_indent;
  indent_line("{");
  indent_line("yy_last_accepting_state = yy_current_state;");
  indent_line("yy_last_accepting_cpos = yy_cp;");
  indent_line("}");
  --code_indent;
}

// The "case 0" action that returns to the last accepting state. It leaves the
// level at 0 when it writes anything, so the actions that follow start at
// column 0.
void emit_backtrack_action() {
  if (!backtracking_needed()) return;
  code_indent = 3;
  indent_line("case 0: /* must backtrack */");
  indent_line("/* undo the effects of YY_DO_BEFORE_ACTION */");
  indent_line("*yy_cp = yy_hold_char;");
  // The full and fast matchers record the last character of the accepting
  // match, the compressed one the position after it.
  indent_line(compressed_table() ? "yy_cp = yy_last_accepting_cpos;"
                                 : "yy_cp = yy_last_accepting_cpos + 1;");
  indent_line("yy_current_state = yy_last_accepting_state;");
  indent_line("goto yy_find_action;");
  empty_line();
  code_indent = 0;
}

namespace {

// The trailing-context branches of the rule-list walk: a head of a variable
// trailing context waits for its trail, a trail entry starts the search for
// its head, any other entry is the match.
void emit_trailing_context_walk() {
  indent_line("if ( yy_act & YY_TRAILING_HEAD_MASK ||");
  indent_line("     yy_looking_for_trail_begin )");
  ++code_indent;
  indent_line("{");
  indent_line("if ( yy_act == yy_looking_for_trail_begin )");
  ++code_indent;
  indent_line("{");
  indent_line("yy_looking_for_trail_begin = 0;");
  indent_line("yy_act &= ~YY_TRAILING_HEAD_MASK;");
  indent_line("break;");
  indent_line("}");
  --code_indent;
  indent_line("}");
  --code_indent;
  indent_line("else if ( yy_act & YY_TRAILING_MASK )");
  ++code_indent;
  indent_line("{");
  indent_line("yy_looking_for_trail_begin = yy_act & ~YY_TRAILING_MASK;");
  indent_line("yy_looking_for_trail_begin |= YY_TRAILING_HEAD_MASK;");
  if (options.reject_in_actions) {
    indent_line("yy_full_match = yy_cp;");
    indent_line("yy_full_state = yy_state_ptr;");
    indent_line("yy_full_lp = yy_lp;");
  }
  indent_line("}");
  --code_indent;
  indent_line("else");
  ++code_indent;
  indent_line("{");
  indent_line("yy_full_match = yy_cp;");
  indent_line("yy_full_state = yy_state_ptr;");
  indent_line("yy_full_lp = yy_lp;");
  indent_line("break;");
  indent_line("}");
  --code_indent;
  indent_line("++yy_lp;");
  indent_line("goto find_rule;");
}

// With REJECT: walks the accepting lists of the states on the state stack,
// backing up one character and one state whenever a list is exhausted. The
// label find_rule is also where REJECT resumes the walk.
void emit_rule_list_walk() {
  indent_line("yy_current_state = *--yy_state_ptr;");
  indent_line("yy_lp = yy_accept[yy_current_state];");
  put_line("find_rule: /* we branch to this label when backtracking */");
  indent_line("for ( ; ; ) /* until we find what rule we matched */");
  ++code_indent;
  indent_line("{");
  indent_line("if ( yy_lp && yy_lp < yy_accept[yy_current_state + 1] )");
  ++code_indent;
  indent_line("{");
  indent_line("yy_act = yy_acclist[yy_lp];");
  if (options.has_variable_trailing_context) {
    emit_trailing_context_walk();
  } else {
    ++code_indent;
    indent_line("{");
    indent_line("yy_full_match = yy_cp;");
    indent_line("break;");
    indent_line("}");
    --code_indent;
  }
  indent_line("}");
  --code_indent;
  indent_line("--yy_cp;");
  indent_line("yy_current_state = *--yy_state_ptr;");
  indent_line("yy_lp = yy_accept[yy_current_state];");
  indent_line("}");
  --code_indent;
}

}  // namespace

// Computes yy_act, the action of the state the match loop stopped in.
void emit_action_lookup() {
  if (fast_table())
    indent_line("yy_act = yy_current_state[-1].yy_nxt;");
  else if (full_table() || !options.uses_reject)
    indent_line("yy_act = yy_accept[yy_current_state];");
  else
    emit_rule_list_walk();
}

// One transition of the compressed tables on the class `char_expr`: follow
// the default chain until the check entry names the state; once the chain
// reaches a template (the states after the jam state), the class becomes its
// meta-equivalence class, since templates are indexed by those.
void emit_compressed_step(const char* char_expr) {
  indent_line_with_arg("register YY_CHAR yy_c = %s;", char_expr);
  emit_backtrack_check();
  indent_line("while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )");
  ++code_indent;
  indent_line("{");
  indent_line("yy_current_state = yy_def[yy_current_state];");
  if (options.opt_meta_equiv_classes) {
    write_indent();
    fprintf(files.code_file, "if ( yy_current_state >= %d )\n", dfa_count + 2);
    ++code_indent;
    indent_line("yy_c = yy_meta[yy_c];");
    --code_indent;
  }
  indent_line("}");
  --code_indent;
  indent_line("yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];");
}

namespace {

// The full table's rows hold minus the state itself where there is no move.
void emit_full_match_loop() {
  bool braces = backtrack_state_count > 0;
  indent_line_with_arg("while ( (yy_current_state = yy_nxt[yy_current_state][%s]) > 0 )",
                       current_char_expr());
  ++code_indent;
  if (braces) {
    indent_line("{");
    emit_backtrack_check();
    empty_line();
  }
  indent_line("++yy_cp;");
  if (braces) indent_line("}");
  --code_indent;
  empty_line();
  indent_line("yy_current_state = -yy_current_state;");
}

// The fast table's records are taken while their verify value is the class.
void emit_fast_match_loop() {
  bool braces = backtrack_state_count > 0;
  indent_line("{");
  indent_line("register const struct yy_trans_info *yy_trans_info;\n");
  indent_line("register YY_CHAR yy_c;\n");
  indent_line_with_arg("for ( yy_c = %s;", current_char_expr());
  indent_line("      (yy_trans_info = &yy_current_state[yy_c])->yy_verify == yy_c;");
  indent_line_with_arg("      yy_c = %s )", next_char_expr());
  ++code_indent;
  if (braces) indent_line("{");
  indent_line("yy_current_state += yy_trans_info->yy_nxt;");
  if (braces) {
    empty_line();
    emit_backtrack_check();
    indent_line("}");
  }
  --code_indent;
  indent_line("}");
}

// The compressed matcher runs until the jam state (an interactive scanner:
// until a state whose base is the jam base, so it stops without reading
// ahead), then returns to the last accepting state.
void emit_compressed_match_loop() {
  indent_line("do");
  ++code_indent;
  indent_line("{");
  emit_state_step(0);
  indent_line("++yy_cp;");
  indent_line("}");
  --code_indent;
  write_indent();
  if (options.opt_interactive)
    fprintf(files.code_file, "while ( yy_base[yy_current_state] != %d );\n", jam_base);
  else
    fprintf(files.code_file, "while ( yy_current_state != %d );\n", jam_state);
  if (!options.uses_reject && !options.opt_interactive) {
    indent_line("yy_cp = yy_last_accepting_cpos;");
    indent_line("yy_current_state = yy_last_accepting_state;");
  }
}

}  // namespace

// The loop that consumes characters until the scanner jams.
void emit_match_loop() {
  if (full_table())
    emit_full_match_loop();
  else if (fast_table())
    emit_fast_match_loop();
  else
    emit_compressed_match_loop();
}

// One transition on the character at yy_cp. NUL-aware (when the current state
// is recomputed over the matched text, where NUL is a real character), NUL
// takes its own table when there is one, and its class otherwise.
void emit_state_step(int nul_aware) {
  bool nul_table = nul_target != nullptr;
  bool split = nul_aware && nul_table;
  char nul_expr[NUMBER_TEXT_SIZE];
  const char* char_expr = current_char_expr();
  if (nul_aware && !nul_table) {
    snprintf(nul_expr, sizeof nul_expr,
             options.opt_equiv_classes ? "(*yy_cp ? yy_ec[*yy_cp] : %d)" : "(*yy_cp ? *yy_cp : %d)",
             nul_class);
    char_expr = nul_expr;
  }
  if (split) {
    if (compressed_table()) emit_backtrack_check();
    indent_line("if ( *yy_cp )");
    ++code_indent;
    indent_line("{");
  }
  if (full_table())
    indent_line_with_arg("yy_current_state = yy_nxt[yy_current_state][%s];", char_expr);
  else if (fast_table())
    indent_line_with_arg("yy_current_state += yy_current_state[%s].yy_nxt;", char_expr);
  else
    emit_compressed_step(char_expr);
  if (split) {
    indent_line("}");
    --code_indent;
    indent_line("else");
    ++code_indent;
    indent_line("yy_current_state = yy_NUL_trans[yy_current_state];");
    --code_indent;
  }
  if (!compressed_table()) emit_backtrack_check();
  if (options.uses_reject) indent_line("*yy_state_ptr++ = yy_current_state;");
}

namespace {

void emit_compressed_nul_step() {
  char class_text[NUMBER_TEXT_SIZE];
  snprintf(class_text, sizeof class_text, "%d", nul_class);
  emit_compressed_step(class_text);
  if (options.uses_reject) indent_line("*yy_state_ptr++ = yy_current_state;");
  write_indent();
  fprintf(files.code_file, "yy_is_jam = (yy_current_state == %d);\n", jam_state);
}

void emit_fast_nul_step() {
  write_indent();
  fprintf(files.code_file, "register int yy_c = %d;\n", nul_class);
  indent_line("register const struct yy_trans_info *yy_trans_info;\n");
  indent_line("yy_trans_info = &yy_current_state[yy_c];");
  indent_line("yy_current_state += yy_trans_info->yy_nxt;");
  indent_line("yy_is_jam = (yy_trans_info->yy_verify != yy_c);");
}

}  // namespace

// The transition on NUL and the jam test. The compressed step records the
// backtracking information itself; the full and fast tables record it here.
void emit_nul_step() {
  bool backtracking = backtracking_needed();
  if (backtracking) indent_line("register YY_CHAR *yy_cp = yy_c_buf_p;");
  empty_line();
  if (nul_target != nullptr) {
    // A compressed matcher records a backing-up state before it leaves it;
    // REJECT stacks the state (0 for the jam) as every other step does.
    if (compressed_table()) emit_backtrack_check();
    indent_line("yy_current_state = yy_NUL_trans[yy_current_state];");
    indent_line("yy_is_jam = (yy_current_state == 0);");
    if (options.uses_reject) indent_line("*yy_state_ptr++ = yy_current_state;");
  } else if (full_table()) {
    write_indent();
    fprintf(files.code_file, "yy_current_state = yy_nxt[yy_current_state][%d];\n", nul_class);
    indent_line("yy_is_jam = (yy_current_state <= 0);");
  } else if (fast_table()) {
    emit_fast_nul_step();
  } else {
    emit_compressed_nul_step();
  }
  if (backtracking && !compressed_table()) {
    empty_line();
    indent_line("if ( ! yy_is_jam )");
    ++code_indent;
    indent_line("{");
    emit_backtrack_check();
    indent_line("}");
    --code_indent;
  }
}

// Sets the start state; start states come in pairs, the second used after a
// newline. With REJECT the state stack starts with it.
void emit_initial_state() {
  if (fast_table()) {
    indent_line_with_arg("yy_current_state = yy_start_state_list[yy_start%s];",
                         options.beginning_of_line_used ? " + (yy_bp[-1] == '\\n' ? 1 : 0)" : "");
    return;
  }
  indent_line("yy_current_state = yy_start;");
  if (options.beginning_of_line_used) {
    indent_line("if ( yy_bp[-1] == '\\n' )");
    ++code_indent;
    indent_line("++yy_current_state;");
    --code_indent;
  }
  if (options.uses_reject) {
    indent_line("yy_state_ptr = yy_state_buf;");
    indent_line("*yy_state_ptr++ = yy_current_state;");
  }
}

// ------------------------------------------------------------ assembly

namespace {

// The end of the text-setup macro that the second skeleton section leaves open.
void emit_text_setup() {
  code_indent = 2;
  if (options.uses_yymore) {
    indent_line("yy___text -= yy_more_len; \\");
    indent_line("yy___leng = yy_cp - yy___text; \\");
  } else {
    indent_line("yy___leng = yy_cp - yy_bp; \\");
  }
  code_indent = 0;
}

void emit_state_type() {
  code_indent = 0;
  if (!fast_table()) {
    indent_line("typedef int yy_state_type;");
    return;
  }
  // The fast table's offsets span the whole transition table.
  bool long_offsets = table_end + ec_count + 1 > SHORT_OFFSET_LIMIT;
  indent_line("struct yy_trans_info");
  code_indent = 1;
  indent_line("{");
  indent_line("short yy_verify;");
  indent_line_with_arg("%s yy_nxt;", long_offsets ? "long" : "short");
  indent_line("};");
  code_indent = 0;
  indent_line("typedef const struct yy_trans_info *yy_state_type;");
}

void emit_tables() {
  if (fast_table())
    emit_fast_tables();
  else if (full_table())
    emit_full_accept_table();
  else
    emit_compressed_tables();
}

void emit_nul_table() {
  if (nul_target == nullptr) return;
  fprintf(files.code_file, STATE_ARRAY_HEADER, "yy_NUL_trans", dfa_count + 1);
  for (int s = 1; s <= dfa_count; ++s) emit_entry(nul_target[s]);
  end_table();
}

// The specification line of each user rule, for the debugging scanner; the
// default rule, added last, has none.
void emit_rule_line_table() {
  fprintf(files.code_file, "#if YY_%s_DEBUG != 0\n", scanner_name);
  fprintf(files.code_file, SHORT_ARRAY_HEADER, "yy_rule_linenum", rule_count);
  for (int r = 1; r < rule_count; ++r) emit_entry(rule_line[r]);
  end_table();
  put_line("#endif");
}

void emit_reject_definitions() {
  if (!options.uses_reject) {
    put_line("/* the intent behind this definition is that it'll catch");
    put_line(" * any uses of REJECT which gorm missed");
    put_line(" */");
    put_line("#define REJECT reject_used_but_not_detected");
    return;
  }
  bool trailing = options.has_variable_trailing_context != 0;
  put_line("static yy_state_type yy_state_buf[YY_BUF_SIZE + 2], *yy_state_ptr;");
  put_line("static YY_CHAR *yy_full_match;");
  put_line("static int yy_lp;");
  if (trailing) {
    put_line("static int yy_looking_for_trail_begin = 0;");
    put_line("static int yy_full_lp;");
    put_line("static int *yy_full_state;");
    fprintf(files.code_file, "#define YY_TRAILING_MASK 0x%x\n", YY_TRAILING_MASK);
    fprintf(files.code_file, "#define YY_TRAILING_HEAD_MASK 0x%x\n", YY_TRAILING_HEAD_MASK);
  }
  put_line("#define REJECT \\");
  put_line("{ \\");
  put_line("*yy_cp = yy_hold_char; /* undo effects of setting up yytext */ \\");
  put_line("yy_cp = yy_full_match; /* restore poss. backed-over text */ \\");
  if (trailing) {
    put_line("yy_lp = yy_full_lp; /* restore orig. accepting pos. */ \\");
    put_line("yy_state_ptr = yy_full_state; /* restore orig. state */ \\");
    put_line("yy_current_state = *yy_state_ptr; /* restore curr. state */ \\");
  }
  put_line("++yy_lp; \\");
  put_line("goto find_rule; \\");
  put_line("}");
}

void emit_yymore_definitions() {
  code_indent = 0;
  if (options.uses_yymore) {
    indent_line("static int yy_more_flag = 0;");
    indent_line("static int yy_doing_yy_more = 0;");
    indent_line("static int yy_more_len = 0;");
    indent_line("#define yymore() { yy_more_flag = 1; }");
    indent_line("#define YY_MORE_ADJ (yy_doing_yy_more ? yy_more_len : 0)");
  } else {
    indent_line("#define yymore() yymore_used_but_not_detected");
    indent_line("#define YY_MORE_ADJ 0");
  }
}

// Everything between the third and fourth skeleton sections: the definitions
// and tables the scanner routine uses.
void emit_definitions() {
  fprintf(files.code_file, "#define YY_END_OF_BUFFER %d\n", rule_count + 1);
  emit_state_type();
  emit_tables();
  if (backtrack_state_count > 0) {
    code_indent = 0;
    indent_line("static yy_state_type yy_last_accepting_state;");
    indent_line("static YY_CHAR *yy_last_accepting_cpos;\n");
  }
  emit_nul_table();
  emit_rule_line_table();
  emit_reject_definitions();
  emit_yymore_definitions();
}

// The reader has written the action file; from here on it is read back.
void reopen_action_file_for_reading() {
  FILE* written = files.action_file;
  if (fflush(written) != 0 || ferror(written))
    report_fatal("error occurred when writing temporary action file");
  files.action_file = nullptr;
  if (fclose(written) != 0) report_fatal("error occurred when closing temporary action file");
  files.action_file = fopen(files.action_file_path, "r");
  if (files.action_file == nullptr) report_fatal("could not re-open temporary action file");
}

void emit_yymore_bookkeeping() {
  code_indent = 2;
  if (!options.uses_yymore) return;
  indent_line("yy_more_len = 0;");
  indent_line("yy_doing_yy_more = yy_more_flag;");
  indent_line("if ( yy_doing_yy_more )");
  code_indent = 3;
  indent_line("{");
  indent_line("yy_more_len = yy___leng;");
  indent_line("yy_more_flag = 0;");
  indent_line("}");
  code_indent = 2;
}

// Case labels for the end of file in every start condition without an
// end-of-file rule of its own, all running yyterminate(). They are written
// at the level the back-up action left.
void emit_default_eof_cases() {
  bool label_written = false;
  for (int c = 1; c <= condition_count; ++c) {
    if (has_eof_rule[c]) continue;
    write_indent();
    fprintf(files.code_file, "case YY_STATE_EOF(%s):\n", condition_name[c]);
    label_written = true;
  }
  if (!label_written) return;
  ++code_indent;
  indent_line("yyterminate();");
  --code_indent;
}

// After the end of the buffer is reached: where matching resumes.
void emit_buffer_end_position() {
  code_indent = 7;
  if (!compressed_table()) {
    indent_line("yy_cp = yy_c_buf_p;");
  } else if (!options.uses_reject && !options.opt_interactive) {
    indent_line("yy_cp = yy_last_accepting_cpos;");
    indent_line("yy_current_state = yy_last_accepting_state;");
  }
}

}  // namespace

// note [Output assembly]
// The code skeleton's sections 2 to 13 are copied in order, each followed by
// the generated piece that belongs there: the end of the text-setup macro,
// the definitions and tables, the rules-section prolog from the action file,
// the yymore bookkeeping, the start state and match loop, the action lookup,
// the back-up action with the rule actions and the end-of-file cases, the
// resumption after the end of the buffer, the recomputation of the current
// state over the matched text, the NUL transition, and last the user code,
// which the specification scanner copies in its final call.
void assemble_output() {
  copy_code_skeleton_section();  // 2
  emit_text_setup();
  copy_code_skeleton_section();  // 3
  emit_definitions();
  copy_code_skeleton_section();  // 4
  reopen_action_file_for_reading();
  copy_action_section();
  copy_code_skeleton_section();  // 5
  emit_yymore_bookkeeping();
  copy_code_skeleton_section();  // 6
  code_indent = 2;
  emit_initial_state();
  put_line("yy_match:");
  emit_match_loop();
  copy_code_skeleton_section();  // 7
  code_indent = 2;
  emit_action_lookup();
  copy_code_skeleton_section();  // 8
  ++code_indent;
  emit_backtrack_action();
  copy_action_section();
  emit_default_eof_cases();
  copy_code_skeleton_section();  // 9
  emit_buffer_end_position();
  code_indent = 1;
  copy_code_skeleton_section();  // 10
  // The match began after any yymore() text; the line-start test looks at
  // the character before the match.
  if (options.beginning_of_line_used)
    indent_line("register YY_CHAR *yy_bp = yy___text + YY_MORE_ADJ;\n");
  emit_initial_state();
  code_indent = 2;
  copy_code_skeleton_section();  // 11
  emit_state_step(1);
  code_indent = 1;
  copy_code_skeleton_section();  // 12
  emit_nul_step();
  copy_code_skeleton_section();  // 13
  emit_line_directive(files.code_file);
  next_spec_token();
}

// The counters and indentation of the code writer as before a run.
void reset_code_writer() { template_uses = empty_table_entries = code_indent = 0; }
