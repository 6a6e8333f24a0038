// The NFA store and the rule table: one constructor per pattern operator, each
// taking machines and returning a machine, plus the per-rule records.
// Interface: new_nfa_state, mkxtion, concat_machines, make_branch,
// make_alternation, make_optional, make_positive_closure, make_closure,
// make_repeat, copy_single_machine, dupmachine, add_accepting_rule,
// mark_beginning_as_normal, start_new_rule, dump_nfa, and complete_rule,
// which finishes each rule with its case label and trailing-context code.
#include <vector>

#include "gormdefs.h"

int state_count = 0;
int state_capacity = 0;
int* lowest_state = nullptr;
int* highest_state = nullptr;
int* final_state = nullptr;
int* transition_symbol = nullptr;
int* out1 = nullptr;
int* out2 = nullptr;
int* accept_number = nullptr;
int* rule_of_state = nullptr;
int* state_kind = nullptr;
int epsilon_states = 0;
int double_epsilon_transitions = 0;
int current_state_kind = STATE_NORMAL;

int rule_count = 0;
int rule_capacity = 0;
int* rule_kind = nullptr;
int* rule_line = nullptr;

// note [Machine ranges]
//
// A machine is named by its start state; lowest_state, highest_state and
// final_state are kept only at that start state. Every constructor makes its
// new states after those of its operands, and the grammar builds operands in
// textual order, so a machine's states always fill the contiguous range
// lowest_state .. highest_state and every transition of the machine stays
// inside it. Combining two machines therefore only takes the smaller lowest
// and the larger highest, and dupmachine copies a machine by walking its
// range in order: the copy of state i is i + offset, so each transition
// target t becomes t + offset without any search of the graph.
//
// The constructors reuse a final state that is an epsilon state without
// transitions (and, for alternation, not accepting) instead of appending a
// new one, which keeps the store and the later epsilon closures small.

namespace {

// Capacities above this are refused; the message names the refused capacity.
constexpr int STATE_CAPACITY_LIMIT = MAX_NFA_STATES - 2;

int is_epsilon(int s) { return transition_symbol[s] == EPSILON_SYMBOL; }

// A final state that a constructor may take over as its own end.
int is_free_epsilon(int s) { return is_epsilon(s) && out1[s] == 0; }

void reserve_state_slot() {
  if (state_count < state_capacity) return;
  if (state_capacity + STATE_GROWTH > STATE_CAPACITY_LIMIT) {
    state_capacity += STATE_GROWTH;
    report_error_int("input rules are too complicated (>= %d NFA states)", state_capacity);
  }
  grow_table(state_capacity, STATE_GROWTH, lowest_state, highest_state, final_state,
             transition_symbol, out1, out2, accept_number, rule_of_state, state_kind);
}

}  // namespace

int new_nfa_state(int sym) {
  ++state_count;
  reserve_state_slot();
  int s = state_count;
  lowest_state[s] = highest_state[s] = final_state[s] = s;
  transition_symbol[s] = sym;
  out1[s] = out2[s] = accept_number[s] = 0;
  rule_of_state[s] = rule_count;
  state_kind[s] = current_state_kind;

  if (sym == EPSILON_SYMBOL) {
    ++epsilon_states;
  } else if (sym >= 0 && sym < CHAR_SET_SIZE && options.opt_equiv_classes) {
    // A transition on one character sets it apart from every other one.
    update_ecs_for_char(sym == 0 ? CHAR_SET_SIZE : sym, ec_next, ec_prev);
  }
  return s;
}

void mkxtion(int from, int to) {
  if (out1[from] == 0) {
    out1[from] = to;
  } else if (is_epsilon(from) && out2[from] == 0) {
    ++double_epsilon_transitions;
    out2[from] = to;
  } else {
    report_fatal("found too many transitions in mkxtion()");
  }
}

// See note [Machine ranges].
int concat_machines(int first, int last) {
  if (first == 0) return last;
  if (last == 0) return first;
  mkxtion(final_state[first], last);
  final_state[first] = final_state[last];
  if (highest_state[last] > highest_state[first]) highest_state[first] = highest_state[last];
  if (lowest_state[last] < lowest_state[first]) lowest_state[first] = lowest_state[last];
  return first;
}

// Hangs two machines under one epsilon state without joining their ends; the
// grammar uses it to collect the rules of a start condition.
int make_branch(int first, int second) {
  if (first == 0) return second;
  if (second == 0) return first;
  int e = new_nfa_state(EPSILON_SYMBOL);
  mkxtion(e, first);
  mkxtion(e, second);
  return e;
}

int make_alternation(int first, int second) {
  if (first == 0) return second;
  if (second == 0) return first;
  first = concat_machines(new_nfa_state(EPSILON_SYMBOL), first);
  mkxtion(first, second);

  // The common end: a free, non-accepting final epsilon state of either
  // operand, else a new epsilon state. See note [Machine ranges].
  int first_end = final_state[first];
  int second_end = final_state[second];
  int end;
  if (is_free_epsilon(first_end) && accept_number[first_end] == 0) {
    end = first_end;
    mkxtion(second_end, end);
  } else if (is_free_epsilon(second_end) && accept_number[second_end] == 0) {
    end = second_end;
    mkxtion(first_end, end);
  } else {
    end = new_nfa_state(EPSILON_SYMBOL);
    first = concat_machines(first, end);
    mkxtion(second_end, end);
  }
  final_state[first] = end;
  return first;
}

int make_optional(int mach) {
  if (mach == 0) return 0;  // the empty machine is already optional
  if (!is_free_epsilon(final_state[mach]))
    mach = concat_machines(mach, new_nfa_state(EPSILON_SYMBOL));
  mach = concat_machines(new_nfa_state(EPSILON_SYMBOL), mach);
  mkxtion(mach, final_state[mach]);  // the skip
  return mach;
}

int make_positive_closure(int mach) {
  if (mach == 0) return 0;  // repeating nothing matches nothing more
  int f = final_state[mach];
  if (is_free_epsilon(f)) {
    mkxtion(f, mach);
    return mach;
  }
  int e = new_nfa_state(EPSILON_SYMBOL);
  mkxtion(e, mach);
  return concat_machines(mach, e);
}

int make_closure(int mach) { return make_optional(make_positive_closure(mach)); }

// An epsilon state followed by n copies of mach; n <= 0 leaves the lone
// epsilon state.
int copy_single_machine(int mach, int n) {
  int c = new_nfa_state(EPSILON_SYMBOL);
  for (int i = 0; i < n; ++i) c = concat_machines(c, dupmachine(mach));
  return c;
}

// mach repeated lb to ub times (ub = -1: no upper bound), lb >= 1. The copies
// beyond lb are nested optionals, so copy k + 1 can only follow copy k.
int make_repeat(int mach, int lb, int ub) {
  if (mach == 0) return 0;
  int base = copy_single_machine(mach, lb - 1);
  int tail;
  if (ub == -1) {
    tail = make_closure(dupmachine(mach));
  } else {
    tail = new_nfa_state(EPSILON_SYMBOL);
    for (int i = lb; i < ub; ++i) tail = make_optional(concat_machines(dupmachine(mach), tail));
  }
  return concat_machines(mach, concat_machines(base, tail));
}

// A copy of mach in new states, with the current rule and kind; see note
// [Machine ranges]. The empty machine 0 keeps no range entries and counts as
// an empty range.
int dupmachine(int mach) {
  int low = mach == 0 ? 1 : lowest_state[mach];
  int high = mach == 0 ? 0 : highest_state[mach];
  int last = 0;
  for (int i = low; i <= high; ++i) {
    int s = new_nfa_state(transition_symbol[i]);
    if (out1[i] != 0) mkxtion(s, out1[i] + s - i);
    if (is_epsilon(i) && out2[i] != 0) mkxtion(s, out2[i] + s - i);
    accept_number[s] = accept_number[i];
    last = s;
  }
  if (last == 0) report_fatal("empty machine in dupmachine()");

  int offset = last - high;
  int copy = mach + offset;
  lowest_state[copy] = low + offset;
  final_state[copy] = final_state[mach] + offset;
  highest_state[copy] = high + offset;
  return copy;
}

// The final state of mach accepts `number`; mach keeps its start state.
void add_accepting_rule(int mach, int number) {
  int f = final_state[mach];
  if (is_epsilon(f)) {
    accept_number[f] = number;
    return;
  }
  int a = new_nfa_state(EPSILON_SYMBOL);
  accept_number[a] = number;
  concat_machines(mach, a);
}

// Gives the states that begin machine s back to the normal kind: s, and
// through epsilon states everything they reach, up to and including the first
// character or class states and stopping at states already normal. The walk
// keeps its own stack, so a long chain of epsilon states cannot exhaust the
// call stack.
void mark_beginning_as_normal(int s) {
  if (s == 0) return;
  std::vector<int> pending{s};
  while (!pending.empty()) {
    int t = pending.back();
    pending.pop_back();
    if (state_kind[t] == STATE_NORMAL) continue;
    if (state_kind[t] != STATE_TRAILING)
      report_error("bad state type in mark_beginning_as_normal()");
    state_kind[t] = STATE_NORMAL;
    if (!is_epsilon(t)) continue;
    if (out2[t] != 0) pending.push_back(out2[t]);
    if (out1[t] != 0) pending.push_back(out1[t]);
  }
}

void start_new_rule() {
  ++rule_count;
  if (rule_count >= rule_capacity) grow_table(rule_capacity, RULE_GROWTH, rule_kind, rule_line);
  if (rule_count > MAX_RULES) report_error_int("too many rules (> %d)!", MAX_RULES);
  rule_kind[rule_count] = RULE_NORMAL;  // until the rule's completion says otherwise
  rule_line[rule_count] = input_line_number;
}

// Lists every state of the store, whatever machine `start` heads.
void dump_nfa(int start) {
  FILE* out = error_stream;
  fprintf(out, "\n\n********** beginning dump of nfa with start state %d\n", start);
  for (int s = 1; s <= state_count; ++s) {
    fprintf(out, "state # %4d\t", s);
    fprintf(out, "%3d:  %4d, %4d", transition_symbol[s], out1[s], out2[s]);
    if (accept_number[s] != 0) fprintf(out, "  [%d]", accept_number[s]);
    fprintf(out, "\n");
  }
  fprintf(out, "********** end of dump\n");
}

// ------------------------------------------------------------ rule completion

// note [Trailing-context give-back]
//
// A rule r/s must hand the text matched by s back to the input before its
// action runs. When the head r has a fixed length the action cuts the match
// at yy_bp + head_length; otherwise, when the trail s has a fixed length, it
// backs up trail_length characters from the end. A fixed head wins when both
// are fixed. When neither is fixed the rule is a variable trailing-context
// rule: its head's final state already accepts with YY_TRAILING_HEAD_MASK
// added, and the generated matcher finds the end of the head at run time, so
// the action gets no give-back code.

namespace {

void write_give_back(FILE* out, int head_length, int trail_length) {
  fprintf(out, "*yy_cp = yy_hold_char; /* undo effects of setting up yytext */\n");
  if (head_length > 0)
    fprintf(out, "%s = %s + %d;\n", "yy_c_buf_p = yy_cp", "yy_bp", head_length);
  else
    fprintf(out, "%s -= %d;\n", "yy_c_buf_p = yy_cp", trail_length);
  fprintf(out, "YY_DO_BEFORE_ACTION; /* set up yytext again */\n");
}

}  // namespace

// See note [Trailing-context give-back]. The rule's action text follows what
// this writes into the action file.
void complete_rule(int machine, int variable_trailing, int head_length, int trail_length) {
  add_accepting_rule(machine, rule_count);
  // A "|" action has already consumed the rule's line end.
  rule_line[rule_count] = bar_action_seen ? input_line_number - 1 : input_line_number;
  FILE* out = files.action_file;
  fprintf(out, "case %d:\n", rule_count);

  if (variable_trailing) {
    rule_kind[rule_count] = RULE_VARIABLE_TRAILING;
    if (options.opt_performance_report)
      fprintf(error_stream, "Variable trailing context rule at line %d\n", rule_line[rule_count]);
    options.has_variable_trailing_context = 1;
  } else {
    rule_kind[rule_count] = RULE_NORMAL;
    if (head_length > 0 || trail_length > 0) write_give_back(out, head_length, trail_length);
  }
  emit_line_directive(out);
}

// The NFA and rule stores as before a run, their arrays released.
void reset_nfa_store() {
  release_tables(lowest_state, highest_state, final_state, transition_symbol, out1, out2,
                 accept_number, rule_of_state, state_kind);
  state_count = state_capacity = 0;
  epsilon_states = double_epsilon_transitions = 0;
  current_state_kind = STATE_NORMAL;
  release_tables(rule_kind, rule_line);
  rule_count = rule_capacity = 0;
}
