// The NFA store and the rule table: one constructor per pattern operator, each
// taking machines and returning a machine, plus the per-rule records.
// Interface: the NfaStore and RuleTable stores, new_nfa_state, mkxtion,
// concat_machines, make_branch, make_alternation, make_optional,
// make_positive_closure, make_closure, make_repeat, copy_single_machine,
// dupmachine, add_accepting_rule, mark_beginning_as_normal, matches_empty,
// start_new_rule, can_take_newline, dump_nfa.
#include <cstring>
#include <vector>

#include "driver/report.h"
#include "machines/machines.h"

NfaStore::NfaStore() {
  state_capacity = INITIAL_STATE_CAPACITY;
  allocate_table(lowest_state, state_capacity);
  allocate_table(highest_state, state_capacity);
  allocate_table(final_state, state_capacity);
  allocate_table(transition_symbol, state_capacity);
  allocate_table(out1, state_capacity);
  allocate_table(out2, state_capacity);
  allocate_table(accept_number, state_capacity);
  allocate_table(rule_of_state, state_capacity);
  allocate_table(state_kind, state_capacity);
}

NfaStore::~NfaStore() {
  release_tables(lowest_state, highest_state, final_state, transition_symbol, out1, out2,
                 accept_number, rule_of_state, state_kind);
}

RuleTable::RuleTable() {
  rule_capacity = INITIAL_RULE_CAPACITY;
  allocate_table(rule_kind, rule_capacity);
  allocate_table(rule_line, rule_capacity);
  allocate_table(rule_newline, rule_capacity);
}

RuleTable::~RuleTable() { release_tables(rule_kind, rule_line, rule_newline); }

ActionLabels::~ActionLabels() { release_tables(offset, kind); }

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

// note [State growth]
//
// The arrays grow by STATE_GROWTH entries up to LINEAR_GROWTH_END entries
// (the capacities the -v report shows for ordinary specifications) and by
// half their capacity beyond, so that a machine of millions of states is
// not copied a thousand times over. A growth that would pass max_states - 2
// stops there, and a full store at that capacity ends the run naming
// max_states.

constexpr int LINEAR_GROWTH_END = 32000;

int state_growth(const NfaStore& nfa) {
  if (nfa.state_capacity < LINEAR_GROWTH_END) return STATE_GROWTH;
  return nfa.state_capacity / 2 / STATE_GROWTH * STATE_GROWTH;
}

int is_epsilon(const NfaStore& nfa, int s) { return nfa.transition_symbol[s] == EPSILON_SYMBOL; }

// A final state that a constructor may take over as its own end.
int is_free_epsilon(const NfaStore& nfa, int s) { return is_epsilon(nfa, s) && nfa.out1[s] == 0; }

// See note [State growth].
void reserve_state_slot(NfaStore& nfa) {
  if (nfa.state_count < nfa.state_capacity) return;
  int capacity_limit = nfa.max_states - 2;
  int increment = state_growth(nfa);
  if (nfa.state_capacity >= capacity_limit)
    report_error_int("input rules are too complicated (>= %d NFA states)", nfa.max_states);
  if (increment > capacity_limit - nfa.state_capacity)
    increment = capacity_limit - nfa.state_capacity;
  grow_table(nfa.state_capacity, increment, nfa.growths, nfa.lowest_state, nfa.highest_state,
             nfa.final_state, nfa.transition_symbol, nfa.out1, nfa.out2, nfa.accept_number,
             nfa.rule_of_state, nfa.state_kind);
}

}  // namespace

// A transition on one character sets it apart from every other one; the
// reader makes that split (update_ecs_for_char) right after it makes such a
// state. A copy made by dupmachine needs none: its character was split off
// when the original was made, and a split-off slot stays alone in its class.
int new_nfa_state(NfaStore& nfa, int sym) {
  ++nfa.state_count;
  reserve_state_slot(nfa);
  int s = nfa.state_count;
  nfa.lowest_state[s] = nfa.highest_state[s] = nfa.final_state[s] = s;
  nfa.transition_symbol[s] = sym;
  nfa.out1[s] = nfa.out2[s] = nfa.accept_number[s] = 0;
  nfa.rule_of_state[s] = nfa.current_rule;
  nfa.state_kind[s] = nfa.current_state_kind;
  if (sym == EPSILON_SYMBOL) ++nfa.epsilon_states;
  return s;
}

void mkxtion(NfaStore& nfa, int from, int to) {
  if (nfa.out1[from] == 0) {
    nfa.out1[from] = to;
  } else if (is_epsilon(nfa, from) && nfa.out2[from] == 0) {
    ++nfa.double_epsilon_transitions;
    nfa.out2[from] = to;
  } else {
    report_fatal("found too many transitions in mkxtion()");
  }
}

// See note [Machine ranges].
int concat_machines(NfaStore& nfa, int first, int last) {
  if (first == 0) return last;
  if (last == 0) return first;
  mkxtion(nfa, nfa.final_state[first], last);
  nfa.final_state[first] = nfa.final_state[last];
  if (nfa.highest_state[last] > nfa.highest_state[first])
    nfa.highest_state[first] = nfa.highest_state[last];
  if (nfa.lowest_state[last] < nfa.lowest_state[first])
    nfa.lowest_state[first] = nfa.lowest_state[last];
  return first;
}

// Hangs two machines under one epsilon state without joining their ends; the
// grammar uses it to collect the rules of a start condition.
int make_branch(NfaStore& nfa, int first, int second) {
  if (first == 0) return second;
  if (second == 0) return first;
  int e = new_nfa_state(nfa, EPSILON_SYMBOL);
  mkxtion(nfa, e, first);
  mkxtion(nfa, e, second);
  return e;
}

int make_alternation(NfaStore& nfa, int first, int second) {
  if (first == 0) return second;
  if (second == 0) return first;
  first = concat_machines(nfa, new_nfa_state(nfa, EPSILON_SYMBOL), first);
  mkxtion(nfa, first, second);

  // The common end: a free, non-accepting final epsilon state of either
  // operand, else a new epsilon state. See note [Machine ranges].
  int first_end = nfa.final_state[first];
  int second_end = nfa.final_state[second];
  int end;
  if (is_free_epsilon(nfa, first_end) && nfa.accept_number[first_end] == 0) {
    end = first_end;
    mkxtion(nfa, second_end, end);
  } else if (is_free_epsilon(nfa, second_end) && nfa.accept_number[second_end] == 0) {
    end = second_end;
    mkxtion(nfa, first_end, end);
  } else {
    end = new_nfa_state(nfa, EPSILON_SYMBOL);
    first = concat_machines(nfa, first, end);
    mkxtion(nfa, second_end, end);
  }
  nfa.final_state[first] = end;
  return first;
}

int make_optional(NfaStore& nfa, int mach) {
  if (mach == 0) return 0;  // the empty machine is already optional
  if (!is_free_epsilon(nfa, nfa.final_state[mach]))
    mach = concat_machines(nfa, mach, new_nfa_state(nfa, EPSILON_SYMBOL));
  mach = concat_machines(nfa, new_nfa_state(nfa, EPSILON_SYMBOL), mach);
  mkxtion(nfa, mach, nfa.final_state[mach]);  // the skip
  return mach;
}

int make_positive_closure(NfaStore& nfa, int mach) {
  if (mach == 0) return 0;  // repeating nothing matches nothing more
  int f = nfa.final_state[mach];
  if (is_free_epsilon(nfa, f)) {
    mkxtion(nfa, f, mach);
    return mach;
  }
  int e = new_nfa_state(nfa, EPSILON_SYMBOL);
  mkxtion(nfa, e, mach);
  return concat_machines(nfa, mach, e);
}

int make_closure(NfaStore& nfa, int mach) {
  return make_optional(nfa, make_positive_closure(nfa, mach));
}

// An epsilon state followed by n copies of mach; n <= 0 leaves the lone
// epsilon state.
int copy_single_machine(NfaStore& nfa, int mach, int n) {
  int c = new_nfa_state(nfa, EPSILON_SYMBOL);
  for (int i = 0; i < n; ++i) c = concat_machines(nfa, c, dupmachine(nfa, mach));
  return c;
}

// mach repeated lb to ub times (ub = -1: no upper bound), lb >= 1. The copies
// beyond lb are nested optionals, so copy k + 1 can only follow copy k.
int make_repeat(NfaStore& nfa, int mach, int lb, int ub) {
  if (mach == 0) return 0;
  int base = copy_single_machine(nfa, mach, lb - 1);
  int tail;
  if (ub == -1) {
    tail = make_closure(nfa, dupmachine(nfa, mach));
  } else {
    tail = new_nfa_state(nfa, EPSILON_SYMBOL);
    for (int i = lb; i < ub; ++i)
      tail = make_optional(nfa, concat_machines(nfa, dupmachine(nfa, mach), tail));
  }
  return concat_machines(nfa, mach, concat_machines(nfa, base, tail));
}

// A copy of mach in new states, with the current rule and kind; see note
// [Machine ranges]. The empty machine 0 keeps no range entries and counts as
// an empty range.
int dupmachine(NfaStore& nfa, int mach) {
  int low = mach == 0 ? 1 : nfa.lowest_state[mach];
  int high = mach == 0 ? 0 : nfa.highest_state[mach];
  int last = 0;
  for (int i = low; i <= high; ++i) {
    int s = new_nfa_state(nfa, nfa.transition_symbol[i]);
    if (nfa.out1[i] != 0) mkxtion(nfa, s, nfa.out1[i] + s - i);
    if (is_epsilon(nfa, i) && nfa.out2[i] != 0) mkxtion(nfa, s, nfa.out2[i] + s - i);
    nfa.accept_number[s] = nfa.accept_number[i];
    last = s;
  }
  if (last == 0) report_fatal("empty machine in dupmachine()");

  int offset = last - high;
  int copy = mach + offset;
  nfa.lowest_state[copy] = low + offset;
  nfa.final_state[copy] = nfa.final_state[mach] + offset;
  nfa.highest_state[copy] = high + offset;
  return copy;
}

// The final state of mach accepts `number`; mach keeps its start state.
void add_accepting_rule(NfaStore& nfa, int mach, int number) {
  int f = nfa.final_state[mach];
  if (is_epsilon(nfa, f)) {
    nfa.accept_number[f] = number;
    return;
  }
  int a = new_nfa_state(nfa, EPSILON_SYMBOL);
  nfa.accept_number[a] = number;
  concat_machines(nfa, mach, a);
}

// Gives the states that begin machine s back to the normal kind: s, and
// through epsilon states everything they reach, up to and including the first
// character or class states and stopping at states already normal. The walk
// keeps its own stack, so a long chain of epsilon states cannot exhaust the
// call stack.
// A state on a class takes a newline when the class holds one, or, written
// with a caret, does not. Only the states a match consumes matter: those of a
// trailing context are given back, unless the text may be empty and keeps
// the trail's first character; `given_back` is one more such state (the
// newline of "$"), 0 for none. A state marked normal at the start of a trail
// still counts, which at worst makes the rule count newlines it never holds.
bool can_take_newline(const NfaStore& nfa, const CharClassTable& classes, int first, int last,
                      bool trail_consumed, int given_back) {
  for (int s = first; s <= last; ++s) {
    if (s == given_back || (!trail_consumed && nfa.state_kind[s] == STATE_TRAILING)) continue;
    int sym = nfa.transition_symbol[s];
    if (sym == '\n') return true;
    if (sym >= 0) continue;
    // A class the cache promised but a syntax error kept from being made.
    if (-sym > classes.class_count) return true;
    const unsigned char* members = classes.class_pool + classes.class_start[-sym];
    bool holds = memchr(members, '\n', static_cast<size_t>(classes.class_length[-sym])) != nullptr;
    if (holds != (classes.class_negated[-sym] != 0)) return true;
  }
  return false;
}

void mark_beginning_as_normal(NfaStore& nfa, int s) {
  if (s == 0) return;
  std::vector<int> pending{s};
  while (!pending.empty()) {
    int t = pending.back();
    pending.pop_back();
    if (nfa.state_kind[t] == STATE_NORMAL) continue;
    if (nfa.state_kind[t] != STATE_TRAILING)
      report_error("bad state type in mark_beginning_as_normal()");
    nfa.state_kind[t] = STATE_NORMAL;
    if (!is_epsilon(nfa, t)) continue;
    if (nfa.out2[t] != 0) pending.push_back(nfa.out2[t]);
    if (nfa.out1[t] != 0) pending.push_back(nfa.out1[t]);
  }
}

// Whether mach matches the empty string: its final state is an epsilon state
// that its start reaches through epsilon states alone. The walk stays inside
// the machine's range (see note [Machine ranges]) and keeps its own stack.
bool matches_empty(const NfaStore& nfa, int mach) {
  if (mach == 0) return true;
  int low = nfa.lowest_state[mach], high = nfa.highest_state[mach];
  int end = nfa.final_state[mach];
  std::vector<char> seen(static_cast<size_t>(high - low + 1), 0);
  std::vector<int> pending{mach};
  while (!pending.empty()) {
    int s = pending.back();
    pending.pop_back();
    if (s < low || s > high || seen[static_cast<size_t>(s - low)] || !is_epsilon(nfa, s)) continue;
    if (s == end) return true;
    seen[static_cast<size_t>(s - low)] = 1;
    if (nfa.out1[s] != 0) pending.push_back(nfa.out1[s]);
    if (nfa.out2[s] != 0) pending.push_back(nfa.out2[s]);
  }
  return false;
}

int start_new_rule(RuleTable& rules, int line) {
  int r = ++rules.rule_count;
  if (r >= rules.rule_capacity)
    grow_table(rules.rule_capacity, RULE_GROWTH, rules.growths, rules.rule_kind, rules.rule_line,
               rules.rule_newline);
  if (r > rules.rule_limit) report_error_int("too many rules (> %d)!", rules.rule_limit);
  rules.rule_kind[r] = RULE_NORMAL;  // until the rule's completion says otherwise
  rules.rule_line[r] = line;
  rules.rule_newline[r] = 0;
  return r;
}

namespace {

// The list doubles as it grows and is not counted among the growths of the
// stores: the statistics stay those of the tables.
void add_action_label(ActionLabels& labels, FILE* action_file, unsigned char kind) {
  long at = ftell(action_file);
  if (at < 0) labels.valid = false;
  if (!labels.valid) return;
  if (labels.count == labels.capacity) {
    // at most a label a rule and one a start condition, far below INT_MAX / 2
    labels.capacity = labels.capacity == 0 ? INITIAL_RULE_CAPACITY : labels.capacity * 2;
    labels.offset = static_cast<long*>(
        grow_array(labels.offset, labels.capacity, static_cast<int>(sizeof(long))));
    labels.kind = static_cast<unsigned char*>(grow_array(labels.kind, labels.capacity, 1));
  }
  labels.offset[labels.count] = at;
  labels.kind[labels.count++] = kind;
}

}  // namespace

// A block begins at the first label of a new block that no text runs into;
// a label of a later block that an earlier one runs into stays in the
// earlier block, to be jumped to. Only these labels are recorded (ftell
// costs a system call), and every end-of-file label, whose action may be
// "|" as well.
void note_rule_label(RuleTable& rules, FILE* action_file, int rule, bool bar_action) {
  ActionLabels& labels = rules.labels;
  bool starts_run = !labels.falls_through;
  labels.falls_through = bar_action;
  int block = rule >> ACTION_BLOCK_SHIFT;
  if (block == labels.block) return;
  if (starts_run) labels.block = block;
  add_action_label(labels, action_file, starts_run ? LABEL_OPENS_BLOCK : LABEL_JUMPED_TO);
}

void note_eof_label(RuleTable& rules, FILE* action_file) {
  rules.labels.falls_through = true;
  add_action_label(rules.labels, action_file, LABEL_OF_EOF);
}

// Lists every state of the store, whatever machine `start` heads.
void dump_nfa(FILE* out, const NfaStore& nfa, int start, int head_flag) {
  fprintf(out, "\n\n********** beginning dump of nfa with start state %d\n", start);
  for (int s = 1; s <= nfa.state_count; ++s) {
    fprintf(out, "state # %4d\t", s);
    fprintf(out, "%3d:  %4d, %4d", nfa.transition_symbol[s], nfa.out1[s], nfa.out2[s]);
    int number = nfa.accept_number[s];
    if ((number & HEAD_ACCEPT_FLAG) != 0) number = (number & ~HEAD_ACCEPT_FLAG) | head_flag;
    if (number != 0) fprintf(out, "  [%d]", number);
    fprintf(out, "\n");
  }
  fprintf(out, "********** end of dump\n");
}
