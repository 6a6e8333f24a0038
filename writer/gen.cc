// The matcher code fragments and the assembly of the code file after the
// read-in, written through the CodeWriter from the finished stores of the
// ScannerSource. Interface: assemble_output, the indented line writers
// (write_indent, indent_line, indent_line_with_arg) and the fragment writers
// emit_backtrack_check .. emit_initial_state.
#include "writer/writer.h"

#include <algorithm>

namespace {

constexpr int SHORT_OFFSET_LIMIT = 32766;  // largest offset a short fast-table member holds
constexpr int NUMBER_TEXT_SIZE = 64;       // room for an expression around one decimal number

bool full_table(const Switches& switches) { return switches.opt_full_table != 0; }
bool fast_table(const Switches& switches) {
  return !full_table(switches) && switches.opt_fast_table != 0;
}
bool compressed_table(const Switches& switches) {
  return !full_table(switches) && !fast_table(switches);
}

// The matcher's work variables live in the scanner object, not in the file.
bool state_in_object(const ScannerSource& source) {
  return source.switches.class_scanner != 0 || source.switches.opt_reentrant != 0;
}

// Backtracking code exists when some state may have to back up and REJECT,
// which keeps a state stack instead, is not in force.
bool backtracking_needed(const ScannerSource& source) {
  return source.dfa.backtrack_state_count > 0 && !source.switches.uses_reject;
}

const char* current_char_expr(const Switches& switches) {
  return switches.opt_equiv_classes ? "yy_ec[*yy_cp]" : "*yy_cp";
}
const char* next_char_expr(const Switches& switches) {
  return switches.opt_equiv_classes ? "yy_ec[*++yy_cp]" : "*++yy_cp";
}

void put_line(FILE* out, const char* text) {
  fputs(text, out);
  fputc('\n', out);
}

void empty_line(FILE* out) { fputc('\n', out); }

}  // namespace

// ---------------------------------------------------------- line writers

// note [Indentation]
// A level is four columns and every eight columns are written as one tab, so
// level n is n / 2 tabs followed by four blanks when n is odd.
void write_indent(CodeWriter& code) {
  for (int i = 0; i < code.code_indent / 2; ++i) fputc('\t', code.out);
  if (code.code_indent > 0 && code.code_indent % 2 != 0) fputs("    ", code.out);
}

void indent_line(CodeWriter& code, const char* text) {
  write_indent(code);
  put_line(code.out, text);
}

void indent_line_with_arg(CodeWriter& code, const char* format, const char* text) {
  write_indent(code);
  fprintf(code.out, format, text);
  fputc('\n', code.out);
}

// ------------------------------------------------------- matcher fragments

// Remembers the last accepting state and position, for the back-up action.
void emit_backtrack_check(const ScannerSource& source, CodeWriter& code) {
  if (!backtracking_needed(source)) return;
  const Switches& switches = source.switches;
  indent_line(code, fast_table(switches) ? "if ( yy_current_state[-1].yy_nxt )"
                                         : "if ( yy_accept[yy_current_state] )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_last_accepting_state = yy_current_state;");
  indent_line(code, "yy_last_accepting_cpos = yy_cp;");
  indent_line(code, "}");
  --code.code_indent;
}

// The "case 0" action that returns to the last accepting state. It leaves the
// level at 0 when it writes anything, so the actions that follow start at
// column 0.
void emit_backtrack_action(const ScannerSource& source, CodeWriter& code) {
  if (!backtracking_needed(source)) return;
  const Switches& switches = source.switches;
  code.code_indent = 3;
  indent_line(code, "case 0: /* must backtrack */");
  indent_line(code, "/* undo the effects of YY_DO_BEFORE_ACTION */");
  indent_line(code, "*yy_cp = yy_hold_char;");
  // The full and fast matchers record the last character of the accepting
  // match, the compressed one the position after it.
  indent_line(code, compressed_table(switches) ? "yy_cp = yy_last_accepting_cpos;"
                                               : "yy_cp = yy_last_accepting_cpos + 1;");
  indent_line(code, "yy_current_state = yy_last_accepting_state;");
  indent_line(code, "goto yy_find_action;");
  empty_line(code.out);
  code.code_indent = 0;
}

namespace {

// The trailing-context branches of the rule-list walk: a head of a variable
// trailing context waits for its trail, a trail entry starts the search for
// its head, any other entry is the match.
void emit_trailing_context_walk(const Switches& switches, CodeWriter& code) {
  indent_line(code, "if ( yy_act & YY_TRAILING_HEAD_MASK ||");
  indent_line(code, "     yy_looking_for_trail_begin )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "if ( yy_act == yy_looking_for_trail_begin )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_looking_for_trail_begin = 0;");
  indent_line(code, "yy_act &= ~YY_TRAILING_HEAD_MASK;");
  indent_line(code, "break;");
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "else if ( yy_act & YY_TRAILING_MASK )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_looking_for_trail_begin = yy_act & ~YY_TRAILING_MASK;");
  indent_line(code, "yy_looking_for_trail_begin |= YY_TRAILING_HEAD_MASK;");
  if (switches.reject_in_actions) {
    indent_line(code, "yy_full_match = yy_cp;");
    indent_line(code, "yy_full_state = yy_state_ptr;");
    indent_line(code, "yy_full_lp = yy_lp;");
  }
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "else");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_full_match = yy_cp;");
  indent_line(code, "yy_full_state = yy_state_ptr;");
  indent_line(code, "yy_full_lp = yy_lp;");
  indent_line(code, "break;");
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "++yy_lp;");
  indent_line(code, "goto find_rule;");
}

// With REJECT: walks the accepting lists of the states on the state stack,
// backing up one character and one state whenever a list is exhausted. The
// label find_rule is also where REJECT resumes the walk.
void emit_rule_list_walk(const Switches& switches, CodeWriter& code) {
  indent_line(code, "yy_current_state = *--yy_state_ptr;");
  indent_line(code, "yy_lp = yy_accept[yy_current_state];");
  put_line(code.out, "find_rule: /* we branch to this label when backtracking */");
  indent_line(code, "for ( ; ; ) /* until we find what rule we matched */");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "if ( yy_lp && yy_lp < yy_accept[yy_current_state + 1] )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_act = yy_acclist[yy_lp];");
  if (switches.has_variable_trailing_context) {
    emit_trailing_context_walk(switches, code);
  } else {
    ++code.code_indent;
    indent_line(code, "{");
    indent_line(code, "yy_full_match = yy_cp;");
    indent_line(code, "break;");
    indent_line(code, "}");
    --code.code_indent;
  }
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "--yy_cp;");
  indent_line(code, "yy_current_state = *--yy_state_ptr;");
  indent_line(code, "yy_lp = yy_accept[yy_current_state];");
  indent_line(code, "}");
  --code.code_indent;
}

}  // namespace

// Computes yy_act, the action of the state the match loop stopped in.
void emit_action_lookup(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  if (fast_table(switches))
    indent_line(code, "yy_act = yy_current_state[-1].yy_nxt;");
  else if (full_table(switches) || !switches.uses_reject)
    indent_line(code, "yy_act = yy_accept[yy_current_state];");
  else
    emit_rule_list_walk(switches, code);
}

// One transition of the compressed tables on the class `char_expr`: follow
// the default chain until the check entry names the state; once the chain
// reaches a template (the states after the jam state), the class becomes its
// meta-equivalence class, since templates are indexed by those.
void emit_compressed_step(const ScannerSource& source, CodeWriter& code, const char* char_expr) {
  indent_line_with_arg(code, "register YY_CHAR yy_c = %s;", char_expr);
  emit_backtrack_check(source, code);
  indent_line(code, "while ( yy_chk[yy_base[yy_current_state] + yy_c] != yy_current_state )");
  ++code.code_indent;
  indent_line(code, "{");
  indent_line(code, "yy_current_state = yy_def[yy_current_state];");
  if (source.switches.opt_meta_equiv_classes) {
    write_indent(code);
    fprintf(code.out, "if ( yy_current_state >= %d )\n", source.dfa.dfa_count + 2);
    ++code.code_indent;
    indent_line(code, "yy_c = yy_meta[yy_c];");
    --code.code_indent;
  }
  indent_line(code, "}");
  --code.code_indent;
  indent_line(code, "yy_current_state = yy_nxt[yy_base[yy_current_state] + yy_c];");
}

namespace {

// The full table's rows hold minus the state itself where there is no move.
void emit_full_match_loop(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  bool braces = source.dfa.backtrack_state_count > 0;
  indent_line_with_arg(code, "while ( (yy_current_state = yy_nxt[yy_current_state][%s]) > 0 )",
                       current_char_expr(switches));
  ++code.code_indent;
  if (braces) {
    indent_line(code, "{");
    emit_backtrack_check(source, code);
    empty_line(code.out);
  }
  indent_line(code, "++yy_cp;");
  if (braces) indent_line(code, "}");
  --code.code_indent;
  empty_line(code.out);
  indent_line(code, "yy_current_state = -yy_current_state;");
}

// The fast table's records are taken while their verify value is the class.
void emit_fast_match_loop(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  bool braces = source.dfa.backtrack_state_count > 0;
  indent_line(code, "{");
  indent_line(code, "register const struct yy_trans_info *yy_trans_info;\n");
  indent_line(code, "register YY_CHAR yy_c;\n");
  indent_line_with_arg(code, "for ( yy_c = %s;", current_char_expr(switches));
  indent_line(code, "      (yy_trans_info = &yy_current_state[yy_c])->yy_verify == yy_c;");
  indent_line_with_arg(code, "      yy_c = %s )", next_char_expr(switches));
  ++code.code_indent;
  if (braces) indent_line(code, "{");
  indent_line(code, "yy_current_state += yy_trans_info->yy_nxt;");
  if (braces) {
    empty_line(code.out);
    emit_backtrack_check(source, code);
    indent_line(code, "}");
  }
  --code.code_indent;
  indent_line(code, "}");
}

// The compressed matcher runs until the jam state (an interactive scanner:
// until a state whose base is the jam base, so it stops without reading
// ahead), then returns to the last accepting state.
void emit_compressed_match_loop(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  indent_line(code, "do");
  ++code.code_indent;
  indent_line(code, "{");
  emit_state_step(source, code, 0);
  indent_line(code, "++yy_cp;");
  indent_line(code, "}");
  --code.code_indent;
  write_indent(code);
  if (switches.opt_interactive)
    fprintf(code.out, "while ( yy_base[yy_current_state] != %d );\n", source.tables.jam_base);
  else
    fprintf(code.out, "while ( yy_current_state != %d );\n", source.tables.jam_state);
  if (!switches.uses_reject && !switches.opt_interactive) {
    indent_line(code, "yy_cp = yy_last_accepting_cpos;");
    indent_line(code, "yy_current_state = yy_last_accepting_state;");
  }
}

}  // namespace

// The loop that consumes characters until the scanner jams.
void emit_match_loop(const ScannerSource& source, CodeWriter& code) {
  if (full_table(source.switches))
    emit_full_match_loop(source, code);
  else if (fast_table(source.switches))
    emit_fast_match_loop(source, code);
  else
    emit_compressed_match_loop(source, code);
}

// One transition on the character at yy_cp. NUL-aware (when the current state
// is recomputed over the matched text, where NUL is a real character), NUL
// takes its own table when there is one, and its class otherwise.
void emit_state_step(const ScannerSource& source, CodeWriter& code, int nul_aware) {
  const Switches& switches = source.switches;
  bool nul_table = source.dfa.nul_target != nullptr;
  bool split = nul_aware && nul_table;
  char nul_expr[NUMBER_TEXT_SIZE];
  const char* char_expr = current_char_expr(switches);
  if (nul_aware && !nul_table) {
    snprintf(
        nul_expr, sizeof nul_expr,
        switches.opt_equiv_classes ? "(*yy_cp ? yy_ec[*yy_cp] : %d)" : "(*yy_cp ? *yy_cp : %d)",
        source.ecs.nul_class);
    char_expr = nul_expr;
  }
  if (split) {
    if (compressed_table(switches)) emit_backtrack_check(source, code);
    indent_line(code, "if ( *yy_cp )");
    ++code.code_indent;
    indent_line(code, "{");
  }
  if (full_table(switches))
    indent_line_with_arg(code, "yy_current_state = yy_nxt[yy_current_state][%s];", char_expr);
  else if (fast_table(switches))
    indent_line_with_arg(code, "yy_current_state += yy_current_state[%s].yy_nxt;", char_expr);
  else
    emit_compressed_step(source, code, char_expr);
  if (split) {
    indent_line(code, "}");
    --code.code_indent;
    indent_line(code, "else");
    ++code.code_indent;
    indent_line(code, "yy_current_state = yy_NUL_trans[yy_current_state];");
    --code.code_indent;
  }
  if (!compressed_table(switches)) emit_backtrack_check(source, code);
  if (switches.uses_reject) indent_line(code, "*yy_state_ptr++ = yy_current_state;");
}

namespace {

void emit_compressed_nul_step(const ScannerSource& source, CodeWriter& code) {
  char class_text[NUMBER_TEXT_SIZE];
  snprintf(class_text, sizeof class_text, "%d", source.ecs.nul_class);
  emit_compressed_step(source, code, class_text);
  if (source.switches.uses_reject) indent_line(code, "*yy_state_ptr++ = yy_current_state;");
  write_indent(code);
  fprintf(code.out, "yy_is_jam = (yy_current_state == %d);\n", source.tables.jam_state);
}

void emit_fast_nul_step(int nul_class, CodeWriter& code) {
  write_indent(code);
  fprintf(code.out, "register int yy_c = %d;\n", nul_class);
  indent_line(code, "register const struct yy_trans_info *yy_trans_info;\n");
  indent_line(code, "yy_trans_info = &yy_current_state[yy_c];");
  indent_line(code, "yy_current_state += yy_trans_info->yy_nxt;");
  indent_line(code, "yy_is_jam = (yy_trans_info->yy_verify != yy_c);");
}

}  // namespace

// The transition on NUL and the jam test. The compressed step records the
// backtracking information itself; the full and fast tables record it here.
void emit_nul_step(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  bool backtracking = backtracking_needed(source);
  if (backtracking) indent_line(code, "register YY_CHAR *yy_cp = yy_c_buf_p;");
  empty_line(code.out);
  if (source.dfa.nul_target != nullptr) {
    // A compressed matcher records a backing-up state before it leaves it;
    // REJECT stacks the state (0 for the jam) as every other step does.
    if (compressed_table(switches)) emit_backtrack_check(source, code);
    indent_line(code, "yy_current_state = yy_NUL_trans[yy_current_state];");
    indent_line(code, "yy_is_jam = (yy_current_state == 0);");
    if (switches.uses_reject) indent_line(code, "*yy_state_ptr++ = yy_current_state;");
  } else if (full_table(switches)) {
    write_indent(code);
    fprintf(code.out, "yy_current_state = yy_nxt[yy_current_state][%d];\n", source.ecs.nul_class);
    indent_line(code, "yy_is_jam = (yy_current_state <= 0);");
  } else if (fast_table(switches)) {
    emit_fast_nul_step(source.ecs.nul_class, code);
  } else {
    emit_compressed_nul_step(source, code);
  }
  if (backtracking && !compressed_table(switches)) {
    empty_line(code.out);
    indent_line(code, "if ( ! yy_is_jam )");
    ++code.code_indent;
    indent_line(code, "{");
    emit_backtrack_check(source, code);
    indent_line(code, "}");
    --code.code_indent;
  }
}

// Sets the start state; start states come in pairs, the second used after a
// newline. With REJECT the state stack starts with it.
void emit_initial_state(const ScannerSource& source, CodeWriter& code) {
  const Switches& switches = source.switches;
  if (fast_table(switches)) {
    indent_line_with_arg(code, "yy_current_state = yy_start_state_list[yy_start%s];",
                         switches.beginning_of_line_used ? " + (yy_bp[-1] == '\\n' ? 1 : 0)" : "");
    return;
  }
  indent_line(code, "yy_current_state = yy_start;");
  if (switches.beginning_of_line_used) {
    indent_line(code, "if ( yy_bp[-1] == '\\n' )");
    ++code.code_indent;
    indent_line(code, "++yy_current_state;");
    --code.code_indent;
  }
  if (switches.uses_reject) {
    indent_line(code, "yy_state_ptr = yy_state_buf;");
    indent_line(code, "*yy_state_ptr++ = yy_current_state;");
  }
}

// ------------------------------------------------------------ assembly

namespace {

// The end of the text-setup macro that the second skeleton section leaves open.
void emit_text_setup(const Switches& switches, CodeWriter& code) {
  code.code_indent = 2;
  if (switches.uses_yymore) {
    indent_line(code, "yy___text -= yy_more_len; \\");
    indent_line(code, "yy___leng = yy_cp - yy___text; \\");
  } else {
    indent_line(code, "yy___leng = yy_cp - yy_bp; \\");
  }
  code.code_indent = 0;
}

void emit_state_type(const ScannerSource& source, CodeWriter& code) {
  code.code_indent = 0;
  if (!fast_table(source.switches)) {
    indent_line(code, "typedef int yy_state_type;");
    return;
  }
  // yy_nxt holds offsets, which span the whole transition table, and the
  // action numbers up to the end-of-buffer action.
  bool long_offsets = source.tables.table_end + source.ecs.ec_count + 1 > SHORT_OFFSET_LIMIT ||
                      source.rules.rule_count + 1 > SHORT_OFFSET_LIMIT;
  indent_line(code, "struct yy_trans_info");
  code.code_indent = 1;
  indent_line(code, "{");
  indent_line(code, "short yy_verify;");
  indent_line_with_arg(code, "%s yy_nxt;", long_offsets ? "long" : "short");
  indent_line(code, "};");
  code.code_indent = 0;
  indent_line(code, "typedef const struct yy_trans_info *yy_state_type;");
}

void emit_tables(const ScannerSource& source, const TrailingMasks& masks, ArrayWriter& arrays) {
  if (fast_table(source.switches))
    emit_fast_tables(source, arrays);
  else if (full_table(source.switches))
    emit_full_accept_table(source, arrays);
  else
    emit_compressed_tables(source, masks, arrays);
}

void emit_nul_table(const DfaStore& dfa, ArrayWriter& arrays) {
  if (dfa.nul_target == nullptr) return;
  fprintf(arrays.out, STATE_ARRAY_HEADER, "yy_NUL_trans", dfa.dfa_count + 1);
  for (int s = 1; s <= dfa.dfa_count; ++s) emit_entry(arrays, dfa.nul_target[s]);
  end_table(arrays);
}

// The specification line of each user rule, for the debugging scanner; the
// default rule, added last, has none.
void emit_rule_line_table(const RuleTable& rules, const char* scanner_name, ArrayWriter& arrays) {
  fprintf(arrays.out, "#if YY_%s_DEBUG != 0\n", scanner_name);
  int last_line = 0;
  for (int r = 1; r < rules.rule_count; ++r) last_line = std::max(last_line, rules.rule_line[r]);
  fprintf(arrays.out, TYPED_ARRAY_HEADER, short_element_type(last_line), "yy_rule_linenum",
          rules.rule_count);
  for (int r = 1; r < rules.rule_count; ++r) emit_entry(arrays, rules.rule_line[r]);
  end_table(arrays);
  put_line(arrays.out, "#endif");
}

// With yylineno counted: per action, 1 when its text can hold a newline
// (see note [Line counting] in the code skeleton). The default rule's can;
// the end-of-buffer action has no text.
void emit_rule_newline_table(const RuleTable& rules, ArrayWriter& arrays) {
  fprintf(arrays.out, CHAR_ARRAY_HEADER, "yy_rule_newline", rules.rule_count + 2);
  for (int r = 1; r < rules.rule_count; ++r) emit_entry(arrays, rules.rule_newline[r] != 0);
  emit_entry(arrays, 1);
  emit_entry(arrays, 0);
  end_table(arrays);
}

// The REJECT machinery; its variables are the object's when it has them.
void emit_reject_definitions(const ScannerSource& source, const TrailingMasks& masks, FILE* out) {
  const Switches& switches = source.switches;
  if (!switches.uses_reject) {
    put_line(out, "/* the intent behind this definition is that it'll catch");
    put_line(out, " * any uses of REJECT which gorm missed");
    put_line(out, " */");
    put_line(out, "#define REJECT reject_used_but_not_detected");
    return;
  }
  bool trailing = switches.has_variable_trailing_context != 0;
  bool in_file = !state_in_object(source);
  if (in_file) {
    put_line(out, "static yy_state_type yy_state_buf[YY_BUF_SIZE + 2], *yy_state_ptr;");
    put_line(out, "static YY_CHAR *yy_full_match;");
    put_line(out, "static int yy_lp;");
  }
  if (trailing) {
    if (in_file) {
      put_line(out, "static int yy_looking_for_trail_begin = 0;");
      put_line(out, "static int yy_full_lp;");
      put_line(out, "static int *yy_full_state;");
    }
    fprintf(out, "#define YY_TRAILING_MASK 0x%x\n", static_cast<unsigned>(masks.trailing));
    fprintf(out, "#define YY_TRAILING_HEAD_MASK 0x%x\n", static_cast<unsigned>(masks.head));
  }
  put_line(out, "#define REJECT \\");
  put_line(out, "{ \\");
  put_line(out, "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */ \\");
  put_line(out, "yy_cp = yy_full_match; /* restore poss. backed-over text */ \\");
  if (trailing) {
    put_line(out, "yy_lp = yy_full_lp; /* restore orig. accepting pos. */ \\");
    put_line(out, "yy_state_ptr = yy_full_state; /* restore orig. state */ \\");
    put_line(out, "yy_current_state = *yy_state_ptr; /* restore curr. state */ \\");
  }
  put_line(out, "++yy_lp; \\");
  put_line(out, "goto find_rule; \\");
  put_line(out, "}");
}

void emit_yymore_definitions(const ScannerSource& source, CodeWriter& code) {
  code.code_indent = 0;
  if (source.switches.uses_yymore) {
    if (!state_in_object(source)) {
      indent_line(code, "static int yy_more_flag = 0;");
      indent_line(code, "static int yy_doing_yy_more = 0;");
      indent_line(code, "static int yy_more_len = 0;");
    }
    indent_line(code, "#define yymore() { yy_more_flag = 1; }");
    indent_line(code, "#define YY_MORE_ADJ (yy_doing_yy_more ? yy_more_len : 0)");
  } else {
    indent_line(code, "#define yymore() yymore_used_but_not_detected");
    indent_line(code, "#define YY_MORE_ADJ 0");
  }
}

// Everything between the third and fourth skeleton sections: the definitions
// and tables the scanner routine uses.
void emit_definitions(const ScannerSource& source, Writer& writer) {
  CodeWriter& code = writer.code;
  TrailingMasks masks = choose_trailing_masks(source.rules);
  fprintf(code.out, "#define YY_END_OF_BUFFER %d\n", source.rules.rule_count + 1);
  emit_state_type(source, code);
  emit_tables(source, masks, writer.arrays);
  if (source.dfa.backtrack_state_count > 0 && !state_in_object(source)) {
    code.code_indent = 0;
    indent_line(code, "static yy_state_type yy_last_accepting_state;");
    indent_line(code, "static YY_CHAR *yy_last_accepting_cpos;\n");
  }
  emit_nul_table(source.dfa, writer.arrays);
  emit_rule_line_table(source.rules, writer.skeleton.scanner_name, writer.arrays);
  if (source.switches.opt_yylineno) emit_rule_newline_table(source.rules, writer.arrays);
  emit_reject_definitions(source, masks, code.out);
  emit_yymore_definitions(source, code);
}

void emit_yymore_bookkeeping(const Switches& switches, CodeWriter& code) {
  code.code_indent = 2;
  if (!switches.uses_yymore) return;
  indent_line(code, "yy_more_len = 0;");
  indent_line(code, "yy_doing_yy_more = yy_more_flag;");
  indent_line(code, "if ( yy_doing_yy_more )");
  code.code_indent = 3;
  indent_line(code, "{");
  indent_line(code, "yy_more_len = yy___leng;");
  indent_line(code, "yy_more_flag = 0;");
  indent_line(code, "}");
  code.code_indent = 2;
}

// Case labels for the end of file in every start condition without an
// end-of-file rule of its own, all running yyterminate(). They are written
// at the level the back-up action left.
void emit_default_eof_cases(const StartConditionTable& conditions, CodeWriter& code) {
  bool label_written = false;
  for (int c = 1; c <= conditions.condition_count; ++c) {
    if (conditions.has_eof_rule[c]) continue;
    write_indent(code);
    fprintf(code.out, "case YY_STATE_EOF(%s):\n", conditions.condition_name[c]);
    label_written = true;
  }
  if (!label_written) return;
  ++code.code_indent;
  indent_line(code, "yyterminate();");
  --code.code_indent;
}

// After the end of the buffer is reached: where matching resumes.
void emit_buffer_end_position(const Switches& switches, CodeWriter& code) {
  code.code_indent = 7;
  if (!compressed_table(switches)) {
    indent_line(code, "yy_cp = yy_c_buf_p;");
  } else if (!switches.uses_reject && !switches.opt_interactive) {
    indent_line(code, "yy_cp = yy_last_accepting_cpos;");
    indent_line(code, "yy_current_state = yy_last_accepting_state;");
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
// state over the matched text, the NUL transition, and a #line directive
// naming the specification again. The driver has reopened the action file
// for reading before, and has the specification scanner copy the user code
// (section 3) after.
void assemble_output(const ScannerSource& source, Writer& writer) {
  const Switches& switches = source.switches;
  const OutputFiles& outputs = source.outputs;
  SkeletonCopier& skeleton = writer.skeleton;
  CodeWriter& code = writer.code;
  code.out = writer.arrays.out = outputs.code_file;         // both write the code file
  copy_code_skeleton_section(skeleton, switches, outputs);  // 2
  emit_text_setup(switches, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 3
  emit_definitions(source, writer);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 4
  copy_action_section(skeleton, switches, outputs);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 5
  emit_yymore_bookkeeping(switches, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 6
  code.code_indent = 2;
  emit_initial_state(source, code);
  put_line(code.out, "yy_match:");
  emit_match_loop(source, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 7
  code.code_indent = 2;
  emit_action_lookup(source, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 8
  ++code.code_indent;
  emit_backtrack_action(source, code);
  copy_action_section(skeleton, switches, outputs);
  emit_default_eof_cases(source.conditions, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 9
  emit_buffer_end_position(switches, code);
  code.code_indent = 1;
  copy_code_skeleton_section(skeleton, switches, outputs);  // 10
  // The match began after any yymore() text; the line-start test looks at
  // the character before the match.
  if (switches.beginning_of_line_used)
    indent_line(code, "register YY_CHAR *yy_bp = yy___text + YY_MORE_ADJ;\n");
  emit_initial_state(source, code);
  code.code_indent = 2;
  copy_code_skeleton_section(skeleton, switches, outputs);  // 11
  emit_state_step(source, code, 1);
  code.code_indent = 1;
  copy_code_skeleton_section(skeleton, switches, outputs);  // 12
  emit_nul_step(source, code);
  copy_code_skeleton_section(skeleton, switches, outputs);  // 13
  emit_line_directive(outputs.code_file, switches, source.position);
}
