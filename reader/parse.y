/* Grammar of the specification language: declares the start conditions,
   builds one NFA machine per rule as its pieces are recognised, completes
   each rule, hangs it under the start machines of its conditions, writes the
   case labels of end-of-file rules and finally adds the default rule.
   Interface: parse_specification, ~GrammarState. */

%code requires {
#include "reader/reader.h"
}

%code {
#include <cstring>

#include "driver/misc.h"
#include "reader/utf8_patterns.h"
#include "writer/writer.h"

// The parser's stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMALLOC(bytes) allocate_parser_stack(ctx.reader.grammar, bytes)
#define YYFREE(block) free_parser_stack(ctx.reader.grammar, block)
#define YYMAXDEPTH 10000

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
static_assert(Y_TOK_POSIX_CLASS == TOK_POSIX_CLASS, "token code of TOK_POSIX_CLASS");
static_assert(Y_TOK_SCOPE_OPEN == TOK_SCOPE_OPEN, "token code of TOK_SCOPE_OPEN");
static_assert(Y_TOK_SCOPE_CLOSE == TOK_SCOPE_CLOSE, "token code of TOK_SCOPE_CLOSE");
static_assert(Y_TOK_CODE_POINT_SET == TOK_CODE_POINT_SET, "token code of TOK_CODE_POINT_SET");

namespace {

// The stacks' blocks once they outgrew their first entries are kept in the
// grammar's state, so that a run ended inside the parser (a report thrown
// from a rule action) can release them: the parser frees them only when it
// returns.
void* allocate_parser_stack(GrammarState& grammar, size_t bytes) {
  void* block = malloc(bytes);
  for (void*& slot : grammar.grown_stacks)
    if (block != nullptr && slot == nullptr) {
      slot = block;
      break;
    }
  return block;
}

void free_parser_stack(GrammarState& grammar, void* block) {
  for (void*& slot : grammar.grown_stacks)
    if (slot == block) slot = nullptr;
  free(block);
}

// note [Rule lengths]
//
// While a rule is read the grammar counts the single-character units of the
// current part of its pattern (each character, class and dot counts one) and
// notes whether an operator lets that part vary in length. The units are
// bytes: in UTF-8 mode a code point counts the bytes of its encoding, and a
// class, "." or property whose members take different numbers of bytes lets
// the part vary (reader/utf8_patterns.cc). At the "/" the
// count becomes the head length if the head is fixed; at the end of the
// trailing part it becomes the trail length if the trail is fixed (or if the
// head already is). A rule whose head and trail both vary is a variable
// trailing-context rule: its head's final state accepts with
// HEAD_ACCEPT_FLAG added. A "$" is a trailing part of one character, the
// newline. A rule sharing the action of the rule before it ("|") cannot give
// back a fixed amount in that shared action, so its trailing context is
// always made variable. complete_rule then writes the give-back code. The
// counts are the grammar state's RuleLengthState, with whether the head can
// match the empty string (see note [Trailing-context give-back]) and the
// line of the "/" or "$": the parser reduces right after either without
// reading on, so that line is the rule's even when the rule line's end has
// been read by the time the rule is completed.

// The parser's messages are not shown; the error rules report instead.
void yyerror(ReadContext&, const char* message) {
  ignore_parser_message(strcmp(message, "memory exhausted") == 0 ? "parser stack overflow"
                                                                 : "parse error");
}

int yylex(YYSTYPE* value, ReadContext& ctx) {
  int t = read_token(ctx);
  *value = ctx.reader.scanner.token_value;
  return t;
}

RuleLengthState& lengths_of(ReadContext& ctx) { return ctx.reader.grammar.lengths; }

int fold_char(const ReadContext& ctx, int c) {
  return ctx.command_line.opt_case_insensitive && c >= 'A' && c <= 'Z' ? lowercase_char(c) : c;
}

// A new state on one character sets that character apart from every other
// one in the equivalence classes.
int refine_ecs_for_char(ReadContext& ctx, int c) {
  int s = new_nfa_state(ctx.machines.nfa, c);
  if (c >= 0 && c < CHAR_SET_SIZE && ctx.command_line.opt_equiv_classes) {
    EquivalenceClasses& ecs = ctx.machines.ecs;
    update_ecs_for_char(c == 0 ? CHAR_SET_SIZE : c, ecs.ec_next, ecs.ec_prev);
  }
  return s;
}

// ------------------------------------------------------------ start conditions

// A condition listed twice in one prefix is kept once, so the list never holds
// more entries than there are conditions.
void add_condition(StartConditionTable& conditions, int n) {
  for (int i = 1; i <= conditions.rule_condition_count; ++i)
    if (conditions.rule_conditions[i] == n) return;
  conditions.rule_conditions[++conditions.rule_condition_count] = n;
}

void add_rule_condition(ReadContext& ctx) {
  const char* name = ctx.reader.scanner.token_name_text.c_str();
  int n = find_start_condition(ctx.reader.symbols, name);
  if (n == 0) {
    // The rule would silently lose the condition, so the run must fail.
    report_located_str(ctx.diag, ctx.reader.position, "undeclared start condition %s", name);
    ctx.reader.syntax_error_seen = 1;
    return;
  }
  add_condition(ctx.reader.conditions, n);
}

// "*": every condition, inclusive and exclusive.
void add_every_condition(ReadContext& ctx) {
  StartConditionTable& conditions = ctx.reader.conditions;
  for (int c = 1; c <= conditions.condition_count; ++c) add_condition(conditions, c);
}

// A rule's list starts with the conditions of the scopes it stands in; see
// note [Condition scopes] in reader/scan_rules.cc.
void begin_condition_list(ReadContext& ctx) {
  StartConditionTable& conditions = ctx.reader.conditions;
  conditions.rule_condition_count = 0;
  const GrammarState& grammar = ctx.reader.grammar;
  if (grammar.scope_conditions.empty()) return;
  for (int c : grammar.scope_conditions.back()) add_condition(conditions, c);
}

bool in_scope(const ReadContext& ctx) { return !ctx.reader.grammar.scope_conditions.empty(); }

// A located message at `line`, which the reader may have read past.
void syntax_error_at(ReadContext& ctx, int line, const char* message) {
  SpecPosition at = ctx.reader.position;
  at.input_line_number = line;
  report_located(ctx.diag, at, message);
  ctx.reader.syntax_error_seen = 1;
}

// A scope's line is read where a rule may begin, so the grammar has opened a
// rule for it (it does so before it reads the line's first token); the rule
// is taken back.
void take_back_rule(ReadContext& ctx) {
  RuleTable& rules = ctx.machines.rules;
  --rules.rule_count;
  ctx.machines.nfa.current_rule = rules.rule_count;
}

void open_scope(ReadContext& ctx, int line) {
  take_back_rule(ctx);
  const StartConditionTable& conditions = ctx.reader.conditions;
  GrammarState& grammar = ctx.reader.grammar;
  grammar.scope_conditions.emplace_back(conditions.rule_conditions + 1,
                                        conditions.rule_conditions + 1 +
                                            conditions.rule_condition_count);
  grammar.scope_lines.push_back(line);
}

void close_scope(ReadContext& ctx, int line) {
  take_back_rule(ctx);
  GrammarState& grammar = ctx.reader.grammar;
  if (grammar.scope_conditions.empty()) {
    syntax_error_at(ctx, line, "'}' closes no start condition scope");
    return;
  }
  grammar.scope_conditions.pop_back();
  grammar.scope_lines.pop_back();
}

// Section 2 ended: a scope still open is reported at the line that opened it.
void check_scopes_closed(ReadContext& ctx) {
  GrammarState& grammar = ctx.reader.grammar;
  for (int line : grammar.scope_lines) syntax_error_at(ctx, line, "start condition scope not closed");
  grammar.scope_conditions.clear();
  grammar.scope_lines.clear();
}

void write_eof_cases(ReadContext& ctx) {
  StartConditionTable& conditions = ctx.reader.conditions;
  for (int i = 1; i <= conditions.rule_condition_count; ++i) {
    int c = conditions.rule_conditions[i];
    if (conditions.has_eof_rule[c]) {
      report_located_str(ctx.diag, ctx.reader.position,
                         "multiple <<EOF>> rules for start condition %s",
                         conditions.condition_name[c]);
      continue;
    }
    conditions.has_eof_rule[c] = 1;
    note_eof_label(ctx.machines.rules, ctx.outputs.action_file);
    fprintf(ctx.outputs.action_file, "case YY_STATE_EOF(%s):\n", conditions.condition_name[c]);
  }
  emit_line_directive(ctx.outputs.action_file, ctx.command_line, ctx.reader.position);
}

// An <<EOF>> rule without a prefix applies to the conditions of its scope, or
// outside one to every condition that has none yet.
void write_default_eof_cases(ReadContext& ctx) {
  if (in_scope(ctx)) {
    begin_condition_list(ctx);
    write_eof_cases(ctx);
    return;
  }
  StartConditionTable& conditions = ctx.reader.conditions;
  conditions.rule_condition_count = 0;
  for (int c = 1; c <= conditions.condition_count; ++c)
    if (!conditions.has_eof_rule[c])
      conditions.rule_conditions[++conditions.rule_condition_count] = c;
  if (conditions.rule_condition_count == 0)
    report_located(ctx.diag, ctx.reader.position,
                   "warning - all start conditions already have <<EOF>> rules");
  else
    write_eof_cases(ctx);
}

// ------------------------------------------------------------ rules

void begin_rule(ReadContext& ctx) {
  RuleLengthState& lengths = lengths_of(ctx);
  lengths = RuleLengthState{};
  NfaStore& nfa = ctx.machines.nfa;
  nfa.current_state_kind = STATE_NORMAL;
  lengths.follows_bar_action = ctx.reader.scanner.bar_action_seen;
  nfa.current_rule = start_new_rule(ctx.machines.rules, ctx.reader.position.input_line_number);
  ctx.reader.grammar.rule_first_state = nfa.state_count;
}

// Whether the rule just completed can consume a newline, for the line count.
void note_rule_newline(ReadContext& ctx) {
  const RuleLengthState& lengths = lengths_of(ctx);
  const NfaStore& nfa = ctx.machines.nfa;
  bool trail_consumed = lengths.head_matches_empty != 0;
  ctx.machines.rules.rule_newline[ctx.machines.rules.rule_count] =
      can_take_newline(nfa, ctx.machines.classes, ctx.reader.grammar.rule_first_state + 1,
                       nfa.state_count, trail_consumed,
                       trail_consumed ? 0 : lengths.end_of_line_state);
}

// Completes the rule and joins machine m under the start machines (or, when
// anchored, the line-start machines) of the listed conditions, or of every
// inclusive condition when the rule has no prefix and stands in no scope.
void finish_rule(ReadContext& ctx, int m, bool listed, bool anchored) {
  const RuleLengthState& lengths = lengths_of(ctx);
  complete_rule(ctx, m, lengths.variable_trailing_rule, lengths.head_length,
                lengths.trail_length,
                lengths.head_matches_empty ? lengths.trailing_context_line : 0);
  note_rule_newline(ctx);
  if (!listed && in_scope(ctx)) {
    begin_condition_list(ctx);
    listed = true;
  }
  StartConditionTable& conditions = ctx.reader.conditions;
  NfaStore& nfa = ctx.machines.nfa;
  int* machines = anchored ? conditions.bol_start_machine : conditions.start_machine;
  if (listed) {
    for (int i = 1; i <= conditions.rule_condition_count; ++i) {
      int c = conditions.rule_conditions[i];
      machines[c] = make_branch(nfa, machines[c], m);
    }
  } else {
    for (int c = 1; c <= conditions.condition_count; ++c)
      if (!conditions.is_exclusive[c]) machines[c] = make_branch(nfa, machines[c], m);
  }
  if (anchored && !ctx.facts.beginning_of_line_used) {
    ctx.facts.beginning_of_line_used = 1;
    if (ctx.command_line.opt_performance_report)
      report_located(ctx.diag, ctx.reader.position,
                     "'^' operator results in sub-optimal performance");
  }
}

// The last rule matches any one character: ECHO it, or stop with -s.
void add_default_rule(ReadContext& ctx) {
  CharClassTable& classes = ctx.machines.classes;
  NfaStore& nfa = ctx.machines.nfa;
  int k = new_class(classes);
  negate_class(classes, k);
  int m = new_nfa_state(nfa, -k);
  complete_rule(ctx, m, 0, 0, 0, 0);
  note_rule_newline(ctx);
  StartConditionTable& conditions = ctx.reader.conditions;
  for (int c = 1; c <= conditions.condition_count; ++c)
    conditions.start_machine[c] = make_branch(nfa, conditions.start_machine[c], m);
  fprintf(ctx.outputs.action_file, "%s;\n\tYY_BREAK\n",
          ctx.command_line.opt_suppress_default_echo ? "YY_FATAL_ERROR( \"gorm scanner jammed\" )"
                                                     : "ECHO");
}

// ------------------------------------------------------------ trailing context

// See note [Rule lengths].
void trailing_context_operator(ReadContext& ctx) {
  RuleLengthState& lengths = lengths_of(ctx);
  if (lengths.trailing_context_seen)
    report_syntax_error(ctx.reader, ctx.diag, "trailing context used twice");
  else
    lengths.trailing_context_seen = 1;
  if (lengths.variable_length)
    lengths.variable_length = 0;
  else
    lengths.head_length = lengths.unit_count;
  lengths.unit_count = 0;
  lengths.trailing_context_line = ctx.reader.position.input_line_number;
  ctx.machines.nfa.current_state_kind = STATE_TRAILING;
}

bool both_parts_variable(const RuleLengthState& lengths) {
  return lengths.variable_length && lengths.head_length == 0;
}

// A rule sharing the action of the rule before it gets variable trailing context.
void apply_bar_action(ReadContext& ctx) {
  RuleLengthState& lengths = lengths_of(ctx);
  if (!lengths.follows_bar_action) return;
  if (!both_parts_variable(lengths)) {
    fprintf(ctx.diag.stream,
            "%s: warning - trailing context rule at line %d made variable because\n",
            ctx.diag.program_name, ctx.reader.position.input_line_number);
    fprintf(ctx.diag.stream, "      of preceding '|' action\n");
  }
  lengths.variable_length = 1;
  lengths.head_length = 0;
}

void mark_variable_head(ReadContext& ctx, int head) {
  add_accepting_rule(ctx.machines.nfa, head, ctx.machines.rules.rule_count + HEAD_ACCEPT_FLAG);
  lengths_of(ctx).variable_trailing_rule = 1;
}

// See note [Rule lengths].
int end_trailing_part(ReadContext& ctx, int head, int trail) {
  NfaStore& nfa = ctx.machines.nfa;
  lengths_of(ctx).head_matches_empty = matches_empty(nfa, head);
  if (nfa.transition_symbol[nfa.highest_state[trail]] != EPSILON_SYMBOL)
    trail = concat_machines(nfa, trail, new_nfa_state(nfa, EPSILON_SYMBOL));
  mark_beginning_as_normal(nfa, trail);
  nfa.current_state_kind = STATE_NORMAL;
  apply_bar_action(ctx);
  RuleLengthState& lengths = lengths_of(ctx);
  if (both_parts_variable(lengths))
    mark_variable_head(ctx, head);
  else
    lengths.trail_length = lengths.unit_count;
  return concat_machines(nfa, head, trail);
}

// r$ is r with the trailing context newline. See note [Rule lengths]. The
// trail is always the one newline, so it is given back even when r varies:
// finding the end of a varying r at run time would take the last position
// where r matched, and r may match the newline itself. Only a rule sharing
// the action of the rule before it must find the end at run time.
int end_of_line_anchor(ReadContext& ctx, int r) {
  RuleLengthState& lengths = lengths_of(ctx);
  NfaStore& nfa = ctx.machines.nfa;
  lengths.head_matches_empty = matches_empty(nfa, r);
  lengths.trailing_context_line = ctx.reader.position.input_line_number;
  if (lengths.trailing_context_seen) {
    report_syntax_error(ctx.reader, ctx.diag, "trailing context used twice");
    new_nfa_state(nfa, EPSILON_SYMBOL);
  } else {
    apply_bar_action(ctx);
  }
  if (lengths.follows_bar_action && both_parts_variable(lengths)) {
    mark_variable_head(ctx, r);
  } else {
    if (!lengths.variable_length) lengths.head_length = lengths.unit_count;
    ++lengths.unit_count;
    lengths.trail_length = 1;
  }
  lengths.trailing_context_seen = 1;
  int eps = new_nfa_state(nfa, EPSILON_SYMBOL);
  int newline = refine_ecs_for_char(ctx, '\n');
  lengths.end_of_line_state = newline;
  return concat_machines(nfa, r, concat_machines(nfa, eps, newline));
}

void end_of_pattern(ReadContext& ctx) {
  RuleLengthState& lengths = lengths_of(ctx);
  if (!lengths.trailing_context_seen) return;
  if (both_parts_variable(lengths))
    lengths.variable_trailing_rule = 1;
  else
    lengths.trail_length = lengths.unit_count;
}

// ------------------------------------------------------------ pattern units

// An operator that lets the part of the pattern vary in length, on machine m.
int varying(ReadContext& ctx, int m) {
  lengths_of(ctx).variable_length = 1;
  return m;
}

// r{n,m}; r{0,m} is an optional r{1,m}.
int bounded_repeat(ReadContext& ctx, int r, int n, int m) {
  lengths_of(ctx).variable_length = 1;
  if (n > m || n < 0 || (n == 0 && m <= 0)) {
    report_syntax_error(ctx.reader, ctx.diag, "bad iteration values");
    return r;
  }
  NfaStore& nfa = ctx.machines.nfa;
  if (n == 0) return make_optional(nfa, make_repeat(nfa, r, 1, m));
  return make_repeat(nfa, r, n, m);
}

int open_repeat(ReadContext& ctx, int r, int n) {
  lengths_of(ctx).variable_length = 1;
  if (n <= 0) {
    report_syntax_error(ctx.reader, ctx.diag, "iteration value must be positive");
    return r;
  }
  return make_repeat(ctx.machines.nfa, r, n, -1);
}

int exact_repeat(ReadContext& ctx, int r, int n) {
  lengths_of(ctx).variable_length = 1;
  if (n <= 0) {
    report_syntax_error(ctx.reader, ctx.diag, "iteration value must be positive");
    return r;
  }
  NfaStore& nfa = ctx.machines.nfa;
  return concat_machines(nfa, r, copy_single_machine(nfa, r, n - 1));
}

void refine_ecs_for_class(ReadContext& ctx, int k) {
  if (!ctx.command_line.opt_equiv_classes) return;
  const CharClassTable& classes = ctx.machines.classes;
  EquivalenceClasses& ecs = ctx.machines.ecs;
  update_ecs_for_class(classes.class_pool + classes.class_start[k], classes.class_length[k],
                       ecs.ec_next, ecs.ec_prev, CHAR_SET_SIZE, CHAR_SET_SIZE,
                       ecs.position_marks);
}

bool utf8_mode(const ReadContext& ctx) { return ctx.command_line.opt_utf8 != 0; }

int dot_state(ReadContext& ctx) {
  if (utf8_mode(ctx)) return utf8_dot_machine(ctx);
  GrammarState& grammar = ctx.reader.grammar;
  CharClassTable& classes = ctx.machines.classes;
  if (!grammar.dot_class_created) {
    grammar.dot_class = new_class(classes);
    add_to_class(classes, grammar.dot_class, '\n');
    negate_class(classes, grammar.dot_class);
    refine_ecs_for_class(ctx, grammar.dot_class);
    grammar.dot_class_created = 1;
  }
  ++grammar.lengths.unit_count;
  return new_nfa_state(ctx.machines.nfa, -grammar.dot_class);
}

// The equivalence classes need the members ascending with NUL last.
int finish_class(ReadContext& ctx, int k, bool negated) {
  if (utf8_mode(ctx)) return utf8_finish_class(ctx, negated);
  CharClassTable& classes = ctx.machines.classes;
  if (negated) negate_class(classes, k);
  if (!ctx.reader.grammar.class_in_order)
    sort_chars(classes.class_pool + classes.class_start[k], classes.class_length[k], 1);
  refine_ecs_for_class(ctx, k);
  ++lengths_of(ctx).unit_count;
  return new_nfa_state(ctx.machines.nfa, -k);
}

int cached_class_state(ReadContext& ctx, int k) {
  ++lengths_of(ctx).unit_count;
  return new_nfa_state(ctx.machines.nfa, -k);
}

int start_class(ReadContext& ctx) {
  if (utf8_mode(ctx)) {
    utf8_start_class(ctx);
    return 0;
  }
  ctx.reader.grammar.class_in_order = 1;
  ctx.reader.grammar.last_class_char = 0;
  return new_class(ctx.machines.classes);
}

void add_class_char(ReadContext& ctx, int k, int c) {
  if (utf8_mode(ctx)) return utf8_add_class_char(ctx, c);
  GrammarState& grammar = ctx.reader.grammar;
  c = fold_char(ctx, c);
  add_to_class(ctx.machines.classes, k, c);
  grammar.class_in_order = grammar.class_in_order && c > grammar.last_class_char;
  grammar.last_class_char = c;
}

void add_class_range(ReadContext& ctx, int k, int lo, int hi) {
  if (utf8_mode(ctx)) return utf8_add_class_range(ctx, lo, hi);
  if (hi < lo) {
    report_syntax_error(ctx.reader, ctx.diag, "negative range in character class");
    return;
  }
  GrammarState& grammar = ctx.reader.grammar;
  lo = fold_char(ctx, lo);
  hi = fold_char(ctx, hi);
  for (int c = lo; c <= hi; ++c) add_to_class(ctx.machines.classes, k, c);
  grammar.class_in_order = grammar.class_in_order && lo > grammar.last_class_char;
  grammar.last_class_char = hi;
}

// With -i the upper-case members fold like any others, so [:upper:] and
// [:lower:] then take both cases.
void add_posix_class(ReadContext& ctx, int k, int number) {
  if (utf8_mode(ctx)) return utf8_add_posix_class(ctx, number);
  const int* ranges = posix_class_ranges(number);
  for (int i = 0; ranges[i] >= 0; i += 2) {
    if (ranges[i] == ranges[i + 1])
      add_class_char(ctx, k, ranges[i]);
    else
      add_class_range(ctx, k, ranges[i], ranges[i + 1]);
  }
}

void posix_class_range(ReadContext& ctx, int number) {
  report_located_str(ctx.diag, ctx.reader.position, "[:%s:] cannot be an end of a range",
                     posix_class_name(number));
  ctx.reader.syntax_error_seen = 1;
}

int char_state(ReadContext& ctx, int c) {
  if (utf8_mode(ctx)) return utf8_char_machine(ctx, c);
  ++lengths_of(ctx).unit_count;
  return refine_ecs_for_char(ctx, fold_char(ctx, c));
}

// One more character of a quoted string, after the machine of those before.
int quoted_char(ReadContext& ctx, int before, int c) {
  if (utf8_mode(ctx)) return concat_machines(ctx.machines.nfa, before, utf8_char_machine(ctx, c));
  c = fold_char(ctx, c);
  ++lengths_of(ctx).unit_count;
  NfaStore& nfa = ctx.machines.nfa;
  return concat_machines(nfa, before, refine_ecs_for_char(ctx, c));
}

// \p{...} and \P{...}, UTF-8 mode only.
const GrammarState::NamedSet& token_set(const ReadContext& ctx, int index) {
  return ctx.reader.grammar.token_sets[static_cast<size_t>(index)];
}

void property_range(ReadContext& ctx, int index) {
  report_located_str(ctx.diag, ctx.reader.position, "%s cannot be an end of a range",
                     token_set(ctx, index).text.c_str());
  ctx.reader.syntax_error_seen = 1;
}

}  // namespace
}

%define api.pure full
%define api.token.prefix {Y_}
%parse-param {ReadContext& ctx}
%lex-param {ReadContext& ctx}

%token TOK_CHAR 258
%token TOK_NUMBER 259
%token TOK_SECTION_END 260
%token TOK_INCLUSIVE_DECL 261
%token TOK_EXCLUSIVE_DECL 262
%token TOK_BLANKS 263
%token TOK_NAME 264
%token TOK_CACHED_CLASS 265
%token TOK_EOF_RULE 266
%token TOK_POSIX_CLASS 267
%token TOK_SCOPE_OPEN 268
%token TOK_SCOPE_CLOSE 269
%token TOK_CODE_POINT_SET 270

%%

spec_document
  : declare_initial definition_lines definitions_end rule_lines rule_start
      {
        check_scopes_closed(ctx);
        add_default_rule(ctx);
      }
  ;

declare_initial
  : %empty { declare_start_condition(ctx, "INITIAL", 0); }
  ;

definition_lines
  : definition_lines condition_kind TOK_BLANKS declared_names '\n'
  | %empty
  | error '\n' { report_syntax_error(ctx.reader, ctx.diag, "unknown error processing section 1"); }
  ;

definitions_end
  : TOK_SECTION_END
  ;

condition_kind
  : TOK_INCLUSIVE_DECL { ctx.reader.grammar.declare_exclusive = 0; }
  | TOK_EXCLUSIVE_DECL { ctx.reader.grammar.declare_exclusive = 1; }
  ;

declared_names
  : declared_names TOK_BLANKS TOK_NAME
      {
        declare_start_condition(ctx, ctx.reader.scanner.token_name_text.c_str(),
                                ctx.reader.grammar.declare_exclusive);
      }
  | TOK_NAME
      {
        declare_start_condition(ctx, ctx.reader.scanner.token_name_text.c_str(),
                                ctx.reader.grammar.declare_exclusive);
      }
  | error { report_syntax_error(ctx.reader, ctx.diag, "bad start condition list"); }
  ;

rule_lines
  : rule_lines rule_start rule_entry '\n'
  | rule_lines rule_start TOK_SCOPE_OPEN condition_list '>' '\n' { open_scope(ctx, $6); }
  | rule_lines rule_start TOK_SCOPE_CLOSE { close_scope(ctx, $3); }
  | %empty
  ;

rule_start
  : %empty { begin_rule(ctx); }
  ;

rule_entry
  : condition_prefix '^' pattern { finish_rule(ctx, $3, true, true); }
  | condition_prefix pattern { finish_rule(ctx, $2, true, false); }
  | '^' pattern { finish_rule(ctx, $2, false, true); }
  | pattern { finish_rule(ctx, $1, false, false); }
  | condition_prefix TOK_EOF_RULE { write_eof_cases(ctx); }
  | TOK_EOF_RULE { write_default_eof_cases(ctx); }
  | error { report_syntax_error(ctx.reader, ctx.diag, "unrecognized rule"); }
  ;

condition_prefix
  : '<' condition_list '>'
  ;

condition_list
  : list_start condition_names
  ;

list_start
  : %empty { begin_condition_list(ctx); }
  ;

condition_names
  : condition_names ',' condition_name
  | condition_name
  | error { report_syntax_error(ctx.reader, ctx.diag, "bad start condition list"); }
  ;

condition_name
  : TOK_NAME { add_rule_condition(ctx); }
  | '*' { add_every_condition(ctx); }
  ;

pattern
  : head_part alternation { $$ = end_trailing_part(ctx, $1, $2); }
  | head_part alternation '$'
      {
        report_syntax_error(ctx.reader, ctx.diag, "trailing context used twice");
        $$ = $1;
      }
  | alternation '$' { $$ = end_of_line_anchor(ctx, $1); }
  | alternation
      {
        end_of_pattern(ctx);
        $$ = $1;
      }
  ;

alternation
  : alternation '|' sequence { $$ = varying(ctx, make_alternation(ctx.machines.nfa, $1, $3)); }
  | sequence
  ;

head_part
  : alternation '/'
      {
        trailing_context_operator(ctx);
        $$ = $1;
      }
  ;

sequence
  : sequence unit { $$ = concat_machines(ctx.machines.nfa, $1, $2); }
  | unit
  ;

unit
  : unit '*' { $$ = varying(ctx, make_closure(ctx.machines.nfa, $1)); }
  | unit '+' { $$ = varying(ctx, make_positive_closure(ctx.machines.nfa, $1)); }
  | unit '?' { $$ = varying(ctx, make_optional(ctx.machines.nfa, $1)); }
  | unit '{' TOK_NUMBER ',' TOK_NUMBER '}' { $$ = bounded_repeat(ctx, $1, $3, $5); }
  | unit '{' TOK_NUMBER ',' '}' { $$ = open_repeat(ctx, $1, $3); }
  | unit '{' TOK_NUMBER '}' { $$ = exact_repeat(ctx, $1, $3); }
  | '.' { $$ = dot_state(ctx); }
  | bracket_class { $$ = $1; }
  | TOK_CODE_POINT_SET { $$ = utf8_property_machine(ctx, $1); }
  | TOK_CACHED_CLASS { $$ = cached_class_state(ctx, $1); }
  | '"' quoted_chars '"' { $$ = $2; }
  | '(' alternation ')' { $$ = $2; }
  | TOK_CHAR { $$ = char_state(ctx, $1); }
  ;

bracket_class
  : '[' class_members ']' { $$ = finish_class(ctx, $2, false); }
  | '[' '^' class_members ']' { $$ = finish_class(ctx, $3, true); }
  ;

class_members
  : class_members TOK_CHAR '-' TOK_CHAR { add_class_range(ctx, $1, $2, $4); }
  | class_members TOK_CHAR { add_class_char(ctx, $1, $2); }
  | class_members TOK_POSIX_CLASS { add_posix_class(ctx, $1, $2); }
  | class_members TOK_POSIX_CLASS '-' TOK_CHAR { posix_class_range(ctx, $2); }
  | class_members TOK_CHAR '-' TOK_POSIX_CLASS { posix_class_range(ctx, $4); }
  | class_members TOK_CODE_POINT_SET { utf8_add_class_property(ctx, $2); }
  | class_members TOK_CODE_POINT_SET '-' TOK_CHAR { property_range(ctx, $2); }
  | class_members TOK_CHAR '-' TOK_CODE_POINT_SET { property_range(ctx, $4); }
  | class_members TOK_CODE_POINT_SET '-' TOK_CODE_POINT_SET { property_range(ctx, $2); }
  | class_members TOK_CODE_POINT_SET '-' TOK_POSIX_CLASS { property_range(ctx, $2); }
  | class_members TOK_POSIX_CLASS '-' TOK_CODE_POINT_SET { posix_class_range(ctx, $2); }
  | %empty { $$ = start_class(ctx); }
  ;

quoted_chars
  : quoted_chars TOK_CHAR { $$ = quoted_char(ctx, $1, $2); }
  | %empty { $$ = new_nfa_state(ctx.machines.nfa, EPSILON_SYMBOL); }
  ;

%%

// 0: the input was accepted; 1: parsing could not resume after a syntax
// error; 2: the stacks would have to grow beyond 10000 entries.
int parse_specification(ReadContext& context) { return yyparse(context); }

GrammarState::~GrammarState() {
  for (void*& block : grown_stacks) {
    free(block);
    block = nullptr;
  }
}
