/* Grammar of the specification language: declares the start conditions,
   builds one NFA machine per rule as its pieces are recognised, completes
   each rule, hangs it under the start machines of its conditions, writes the
   case labels of end-of-file rules and finally adds the default rule.
   Interface: parse_specification. */

%code requires {
#include "gormdefs.h"
}

%code {
#include <cstring>

// The parser's stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

// The stacks' blocks once they outgrew their first entries are known here, so
// that a run ended inside the parser (a user error in a rule action) can
// release them: the parser frees them only when it returns.
namespace {
void* grown_stacks[2];  // the parser holds at most two at a time, while it moves them

void* allocate_parser_stack(size_t bytes) {
  void* block = malloc(bytes);
  for (void*& slot : grown_stacks)
    if (block != nullptr && slot == nullptr) {
      slot = block;
      break;
    }
  return block;
}

void free_parser_stack(void* block) {
  for (void*& slot : grown_stacks)
    if (slot == block) slot = nullptr;
  free(block);
}
}  // namespace
#define YYMALLOC allocate_parser_stack
#define YYFREE free_parser_stack

// Bison's token numbers must be the scanner's codes.
static_assert(Y_TOK_CHAR == TOK_CHAR, "token code of TOK_CHAR");
static_assert(Y_TOK_NUMBER == TOK_NUMBER, "token code of TOK_NUMBER");
static_assert(Y_TOK_SECTION_END == TOK_SECTION_END, "token code of TOK_SECTION_END");
static_assert(Y_TOK_INCLUSIVE_DECL == TOK_INCLUSIVE_DECL, "token code of TOK_INCLUSIVE_DECL");
static_assert(Y_TOK_EXCLUSIVE_DECL == TOK_EXCLUSIVE_DECL, "token code of TOK_EXCLUSIVE_DECL");
static_assert(Y_TOK_BLANKS == TOK_BLANKS, "token code of TOK_BLANKS");
static_assert(Y_TOK_NAME == TOK_NAME, "token code of TOK_NAME");
static_assert(Y_TOK_CACHED_CLASS == TOK_CACHED_CLASS, "token code of TOK_CACHED_CLASS");
static_assert(Y_TOK_EOF_RULE == TOK_EOF_RULE, "token code of TOK_EOF_RULE");

namespace {

// note [Rule lengths]
//
// While a rule is read the grammar counts the single-character units of the
// current part of its pattern (each character, class and dot counts one) and
// notes whether an operator lets that part vary in length. At the "/" the
// count becomes the head length if the head is fixed; at the end of the
// trailing part it becomes the trail length if the trail is fixed (or if the
// head already is). A rule whose head and trail both vary is a variable
// trailing-context rule: its head's final state accepts with
// YY_TRAILING_HEAD_MASK added. A "$" is a trailing part of one character, the
// newline. A rule sharing the action of the rule before it ("|") cannot give
// back a fixed amount in that shared action, so its trailing context is
// always made variable. complete_rule then writes the give-back code.
struct RuleLengthState {
  int unit_count = 0;       // units of the current part of the pattern
  int variable_length = 0;  // the current part can match different lengths
  int head_length = 0;      // fixed length of the head, 0 if variable or unknown
  int trail_length = 0;     // fixed length of the trail, 0 otherwise
  int variable_trailing_rule = 0;
  int trailing_context_seen = 0;
  int follows_bar_action = 0;  // the previous rule's action was "|"
};
RuleLengthState lengths;

int declare_exclusive = 0;  // the "%s"/"%x" line being read declares exclusive conditions
int dot_class = 0;          // class of every character but newline, for "."
int dot_class_created = 0;
int class_in_order = 0;   // members of the class being read arrived ascending
int last_class_char = 0;  // last member (or range end) added to that class

void reset_grammar_state() {
  lengths = RuleLengthState{};
  declare_exclusive = dot_class = dot_class_created = 0;
  class_in_order = last_class_char = 0;
}

// The parser's messages are not shown; the error rules report instead.
void yyerror(const char* message) {
  ignore_parser_message(strcmp(message, "memory exhausted") == 0 ? "parser stack overflow"
                                                                 : "parse error");
}

int yylex(YYSTYPE* value) {
  int t = read_token();
  *value = token_value;
  return t;
}

int fold_char(int c) {
  return options.opt_case_insensitive && c >= 'A' && c <= 'Z' ? lowercase_char(c) : c;
}

// ------------------------------------------------------------ start conditions

// A condition listed twice in one prefix is kept once, so the list never holds
// more entries than there are conditions.
void add_rule_condition() {
  int n = find_start_condition(token_name_text);
  if (n == 0) {
    // The rule would silently lose the condition, so the run must fail.
    report_located_str("undeclared start condition %s", token_name_text);
    syntax_error_seen = 1;
    return;
  }
  for (int i = 1; i <= rule_condition_count; ++i)
    if (rule_conditions[i] == n) return;
  rule_conditions[++rule_condition_count] = n;
}

void write_eof_cases() {
  for (int i = 1; i <= rule_condition_count; ++i) {
    int c = rule_conditions[i];
    if (has_eof_rule[c]) {
      report_located_str("multiple <<EOF>> rules for start condition %s", condition_name[c]);
      continue;
    }
    has_eof_rule[c] = 1;
    fprintf(files.action_file, "case YY_STATE_EOF(%s):\n", condition_name[c]);
  }
  emit_line_directive(files.action_file);
}

// An <<EOF>> rule without a prefix applies to every condition that has none yet.
void write_default_eof_cases() {
  rule_condition_count = 0;
  for (int c = 1; c <= condition_count; ++c)
    if (!has_eof_rule[c]) rule_conditions[++rule_condition_count] = c;
  if (rule_condition_count == 0)
    report_located("warning - all start conditions already have <<EOF>> rules");
  else
    write_eof_cases();
}

// ------------------------------------------------------------ rules

void begin_rule() {
  lengths = RuleLengthState{};
  current_state_kind = STATE_NORMAL;
  lengths.follows_bar_action = bar_action_seen;
  start_new_rule();
}

// Completes the rule and joins machine m under the start machines (or, when
// anchored, the line-start machines) of the listed conditions, or of every
// inclusive condition when the rule has no prefix.
void finish_rule(int m, bool listed, bool anchored) {
  complete_rule(m, lengths.variable_trailing_rule, lengths.head_length, lengths.trail_length);
  int* machines = anchored ? bol_start_machine : start_machine;
  if (listed) {
    for (int i = 1; i <= rule_condition_count; ++i) {
      int c = rule_conditions[i];
      machines[c] = make_branch(machines[c], m);
    }
  } else {
    for (int c = 1; c <= condition_count; ++c)
      if (!is_exclusive[c]) machines[c] = make_branch(machines[c], m);
  }
  if (anchored && !options.beginning_of_line_used) {
    options.beginning_of_line_used = 1;
    if (options.opt_performance_report)
      report_located("'^' operator results in sub-optimal performance");
  }
}

// The last rule matches any one character: ECHO it, or stop with -s.
void add_default_rule() {
  int k = new_class();
  negate_class(k);
  int m = new_nfa_state(-k);
  complete_rule(m, 0, 0, 0);
  for (int c = 1; c <= condition_count; ++c) start_machine[c] = make_branch(start_machine[c], m);
  fprintf(files.action_file, "%s;\n\tYY_BREAK\n",
          options.opt_suppress_default_echo ? "YY_FATAL_ERROR( \"gorm scanner jammed\" )"
                                            : "ECHO");
}

// ------------------------------------------------------------ trailing context

// See note [Rule lengths].
void trailing_context_operator() {
  if (lengths.trailing_context_seen)
    report_syntax_error("trailing context used twice");
  else
    lengths.trailing_context_seen = 1;
  if (lengths.variable_length)
    lengths.variable_length = 0;
  else
    lengths.head_length = lengths.unit_count;
  lengths.unit_count = 0;
  current_state_kind = STATE_TRAILING;
}

bool both_parts_variable() { return lengths.variable_length && lengths.head_length == 0; }

// A rule sharing the action of the rule before it gets variable trailing context.
void apply_bar_action() {
  if (!lengths.follows_bar_action) return;
  if (!both_parts_variable()) {
    fprintf(error_stream, "%s: warning - trailing context rule at line %d made variable because\n",
            invoked_name, input_line_number);
    fprintf(error_stream, "      of preceding '|' action\n");
  }
  lengths.variable_length = 1;
  lengths.head_length = 0;
}

void mark_variable_head(int head) {
  add_accepting_rule(head, rule_count + YY_TRAILING_HEAD_MASK);
  lengths.variable_trailing_rule = 1;
}

// See note [Rule lengths].
int end_trailing_part(int head, int trail) {
  if (transition_symbol[highest_state[trail]] != EPSILON_SYMBOL)
    trail = concat_machines(trail, new_nfa_state(EPSILON_SYMBOL));
  mark_beginning_as_normal(trail);
  current_state_kind = STATE_NORMAL;
  apply_bar_action();
  if (both_parts_variable())
    mark_variable_head(head);
  else
    lengths.trail_length = lengths.unit_count;
  return concat_machines(head, trail);
}

// r$ is r with the trailing context newline. See note [Rule lengths]. The
// trail is always the one newline, so it is given back even when r varies:
// finding the end of a varying r at run time would take the last position
// where r matched, and r may match the newline itself. Only a rule sharing
// the action of the rule before it must find the end at run time.
int end_of_line_anchor(int r) {
  if (lengths.trailing_context_seen) {
    report_syntax_error("trailing context used twice");
    new_nfa_state(EPSILON_SYMBOL);
  } else {
    apply_bar_action();
  }
  if (lengths.follows_bar_action && both_parts_variable()) {
    mark_variable_head(r);
  } else {
    if (!lengths.variable_length) lengths.head_length = lengths.unit_count;
    ++lengths.unit_count;
    lengths.trail_length = 1;
  }
  lengths.trailing_context_seen = 1;
  int eps = new_nfa_state(EPSILON_SYMBOL);
  int newline = new_nfa_state('\n');
  return concat_machines(r, concat_machines(eps, newline));
}

void end_of_pattern() {
  if (!lengths.trailing_context_seen) return;
  if (both_parts_variable())
    lengths.variable_trailing_rule = 1;
  else
    lengths.trail_length = lengths.unit_count;
}

// ------------------------------------------------------------ pattern units

// r{n,m}; r{0,m} is an optional r{1,m}.
int bounded_repeat(int r, int n, int m) {
  lengths.variable_length = 1;
  if (n > m || n < 0 || (n == 0 && m <= 0)) {
    report_syntax_error("bad iteration values");
    return r;
  }
  if (n == 0) return make_optional(make_repeat(r, 1, m));
  return make_repeat(r, n, m);
}

int open_repeat(int r, int n) {
  lengths.variable_length = 1;
  if (n <= 0) {
    report_syntax_error("iteration value must be positive");
    return r;
  }
  return make_repeat(r, n, -1);
}

int exact_repeat(int r, int n) {
  lengths.variable_length = 1;
  if (n <= 0) {
    report_syntax_error("iteration value must be positive");
    return r;
  }
  return concat_machines(r, copy_single_machine(r, n - 1));
}

void refine_ecs_for_class(int k) {
  if (options.opt_equiv_classes)
    update_ecs_for_class(class_pool + class_start[k], class_length[k], ec_next, ec_prev,
                         CHAR_SET_SIZE, CHAR_SET_SIZE);
}

int dot_state() {
  if (!dot_class_created) {
    dot_class = new_class();
    add_to_class(dot_class, '\n');
    negate_class(dot_class);
    refine_ecs_for_class(dot_class);
    dot_class_created = 1;
  }
  ++lengths.unit_count;
  return new_nfa_state(-dot_class);
}

// The equivalence classes need the members ascending with NUL last.
int finish_class(int k) {
  if (!class_in_order) sort_chars(class_pool + class_start[k], class_length[k], 1);
  refine_ecs_for_class(k);
  ++lengths.unit_count;
  return new_nfa_state(-k);
}

int start_class() {
  class_in_order = 1;
  last_class_char = 0;
  return new_class();
}

void add_class_char(int k, int c) {
  c = fold_char(c);
  add_to_class(k, c);
  class_in_order = class_in_order && c > last_class_char;
  last_class_char = c;
}

void add_class_range(int k, int lo, int hi) {
  if (hi < lo) {
    report_syntax_error("negative range in character class");
    return;
  }
  lo = fold_char(lo);
  hi = fold_char(hi);
  for (int c = lo; c <= hi; ++c) add_to_class(k, c);
  class_in_order = class_in_order && lo > last_class_char;
  last_class_char = hi;
}

int char_state(int c) {
  ++lengths.unit_count;
  return new_nfa_state(fold_char(c));
}

}  // namespace
}

%define api.pure full
%define api.token.prefix {Y_}

%token TOK_CHAR 258
%token TOK_NUMBER 259
%token TOK_SECTION_END 260
%token TOK_INCLUSIVE_DECL 261
%token TOK_EXCLUSIVE_DECL 262
%token TOK_BLANKS 263
%token TOK_NAME 264
%token TOK_CACHED_CLASS 265
%token TOK_EOF_RULE 266

%%

spec_document
  : declare_initial definition_lines definitions_end rule_lines rule_start
      { add_default_rule(); }
  ;

declare_initial
  : %empty { declare_start_condition("INITIAL", 0); }
  ;

definition_lines
  : definition_lines condition_kind TOK_BLANKS declared_names '\n'
  | %empty
  | error '\n' { report_syntax_error("unknown error processing section 1"); }
  ;

definitions_end
  : TOK_SECTION_END
  ;

condition_kind
  : TOK_INCLUSIVE_DECL { declare_exclusive = 0; }
  | TOK_EXCLUSIVE_DECL { declare_exclusive = 1; }
  ;

declared_names
  : declared_names TOK_BLANKS TOK_NAME
      { declare_start_condition(token_name_text, declare_exclusive); }
  | TOK_NAME { declare_start_condition(token_name_text, declare_exclusive); }
  | error { report_syntax_error("bad start condition list"); }
  ;

rule_lines
  : rule_lines rule_start rule_entry '\n'
  | %empty
  ;

rule_start
  : %empty { begin_rule(); }
  ;

rule_entry
  : condition_prefix '^' pattern { finish_rule($3, true, true); }
  | condition_prefix pattern { finish_rule($2, true, false); }
  | '^' pattern { finish_rule($2, false, true); }
  | pattern { finish_rule($1, false, false); }
  | condition_prefix TOK_EOF_RULE { write_eof_cases(); }
  | TOK_EOF_RULE { write_default_eof_cases(); }
  | error { report_syntax_error("unrecognized rule"); }
  ;

condition_prefix
  : '<' condition_names '>'
  ;

condition_names
  : condition_names ',' TOK_NAME { add_rule_condition(); }
  | TOK_NAME
      {
        rule_condition_count = 0;
        add_rule_condition();
      }
  | error { report_syntax_error("bad start condition list"); }
  ;

pattern
  : head_part alternation { $$ = end_trailing_part($1, $2); }
  | head_part alternation '$'
      {
        report_syntax_error("trailing context used twice");
        $$ = $1;
      }
  | alternation '$' { $$ = end_of_line_anchor($1); }
  | alternation
      {
        end_of_pattern();
        $$ = $1;
      }
  ;

alternation
  : alternation '|' sequence
      {
        lengths.variable_length = 1;
        $$ = make_alternation($1, $3);
      }
  | sequence
  ;

head_part
  : alternation '/'
      {
        trailing_context_operator();
        $$ = $1;
      }
  ;

sequence
  : sequence unit { $$ = concat_machines($1, $2); }
  | unit
  ;

unit
  : unit '*'
      {
        lengths.variable_length = 1;
        $$ = make_closure($1);
      }
  | unit '+'
      {
        lengths.variable_length = 1;
        $$ = make_positive_closure($1);
      }
  | unit '?'
      {
        lengths.variable_length = 1;
        $$ = make_optional($1);
      }
  | unit '{' TOK_NUMBER ',' TOK_NUMBER '}' { $$ = bounded_repeat($1, $3, $5); }
  | unit '{' TOK_NUMBER ',' '}' { $$ = open_repeat($1, $3); }
  | unit '{' TOK_NUMBER '}' { $$ = exact_repeat($1, $3); }
  | '.' { $$ = dot_state(); }
  | bracket_class { $$ = finish_class($1); }
  | TOK_CACHED_CLASS
      {
        ++lengths.unit_count;
        $$ = new_nfa_state(-$1);
      }
  | '"' quoted_chars '"' { $$ = $2; }
  | '(' alternation ')' { $$ = $2; }
  | TOK_CHAR { $$ = char_state($1); }
  ;

bracket_class
  : '[' class_members ']' { $$ = $2; }
  | '[' '^' class_members ']'
      {
        negate_class($3);
        $$ = $3;
      }
  ;

class_members
  : class_members TOK_CHAR '-' TOK_CHAR { add_class_range($1, $2, $4); }
  | class_members TOK_CHAR { add_class_char($1, $2); }
  | %empty { $$ = start_class(); }
  ;

quoted_chars
  : quoted_chars TOK_CHAR
      {
        int c = fold_char($2);
        ++lengths.unit_count;
        $$ = concat_machines($1, new_nfa_state(c));
      }
  | %empty { $$ = new_nfa_state(EPSILON_SYMBOL); }
  ;

%%

// 0: the input was accepted; 1: parsing could not resume after a syntax
// error; 2: the stacks would have to grow beyond 10000 entries.
int parse_specification() {
  reset_grammar_state();
  return yyparse();
}

void reset_parser_state() {
  for (void*& block : grown_stacks) {
    free(block);
    block = nullptr;
  }
  reset_grammar_state();
}
