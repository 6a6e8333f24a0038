// The DFA: the state store, the subset construction over equivalence classes,
// and the backtracking and trailing-context checks made on the states it
// creates. Interface: build_dfa and grow_dfa_store; epsclosure, snstods,
// symfollowset, sympartition and the checks are its steps.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gormdefs.h"

int dfa_count = 0;
int dfa_capacity = 0;
int** nfa_set = nullptr;
int* set_size = nullptr;
int* set_hash = nullptr;
AcceptData* accept = nullptr;
int* accept_count = nullptr;
int* row_base = nullptr;
int* row_default = nullptr;
int* nul_target = nullptr;
int end_buffer_state = 0;
int closure_capacity = 0;
int transition_pairs = 0, set_words = 0, unique_transitions = 0, duplicate_transitions = 0;
int hash_collisions = 0, hash_collisions_saved = 0, equal_dfas = 0, accept_entries = 0;
int backtrack_state_count = 0;
int dfa_state_limit = 0;
int dfa_set_word_limit = 0;

// ------------------------------------------------------------ the state store

// The jam state and the templates are numbered after the last DFA state, so
// the compressor grows the store too; nul_target, when it exists, keeps pace.
void grow_dfa_store() {
  grow_table(dfa_capacity, DFA_GROWTH, row_base, row_default, set_size, accept_count, set_hash,
             nfa_set, accept);
  if (nul_target != nullptr)
    nul_target = static_cast<int*>(grow_array(nul_target, dfa_capacity, sizeof(int)));
}

// ------------------------------------------------------------ epsilon closure

// note [Epsilon closure]
//
// The closure of a set of NFA states is found with an explicit stack walked
// from its bottom. A visited state is marked in the NFA store itself by
// adding CLOSURE_MARK to its out1, which makes out1 negative: NFA state
// numbers stay below 32000, so a marked out1 can never be mistaken for a
// target. The incoming states always stay in the set (duplicates included,
// each adding its accepting number and to the hash); a state reached through
// epsilon moves joins the set when it accepts or has a real transition, so a
// non-accepting epsilon state is walked through but never stored. This keeps
// the sets small and makes closures that differ only in such states equal.
// Every accepting number collected belongs to an entry of the set, so the
// accept collection never needs more room than the set; the set, the stack
// and the collection therefore grow together. All marks are removed before
// the closure returns.

namespace {

constexpr int CLOSURE_MARK = -32000;  // added to out1 of a state the closure has visited

int* closure_stack = nullptr;  // entries 1 .. top, closure_stack_capacity entries
int closure_stack_capacity = 0;

bool is_marked(int s) { return out1[s] < 0; }

// The first closure of a run gets a stack as large as the work set.
void prepare_closure_stack() {
  if (closure_stack_capacity == closure_capacity) return;
  allocate_table(closure_stack, closure_capacity);
  closure_stack_capacity = closure_capacity;
}

// Makes room for one more entry at position `next` of the stack or the set.
void reserve_closure_entry(int next, int*& set, int*& accepts) {
  if (next < closure_capacity) return;
  grow_table(closure_capacity, CLOSURE_GROWTH, set, closure_stack, accepts);
  closure_stack_capacity = closure_capacity;
}

}  // namespace

// See note [Epsilon closure]. The set grows in place at n + 1 ...; the hash
// is the sum of the collected states, kept modulo the word size.
int* epsclosure(int* set, int& n, int*& accepts, int& nacc, int& hash) {
  prepare_closure_stack();
  unsigned int sum = 0;
  int top = 0;
  nacc = 0;
  for (int i = 1; i <= n; ++i) {
    int s = set[i];
    if (!is_marked(s)) {
      reserve_closure_entry(top + 1, set, accepts);
      closure_stack[++top] = s;
      out1[s] += CLOSURE_MARK;
    }
    if (accept_number[s] != 0) accepts[++nacc] = accept_number[s];
    sum += static_cast<unsigned int>(s);
  }

  for (int bottom = 1; bottom <= top; ++bottom) {
    int s = closure_stack[bottom];
    if (transition_symbol[s] != EPSILON_SYMBOL) continue;
    const int targets[2] = {out1[s] - CLOSURE_MARK, out2[s]};
    for (int t : targets) {
      if (t == 0 || is_marked(t)) continue;
      reserve_closure_entry(top + 1, set, accepts);
      closure_stack[++top] = t;
      out1[t] += CLOSURE_MARK;
      if (accept_number[t] == 0 && transition_symbol[t] == EPSILON_SYMBOL) continue;
      reserve_closure_entry(n + 1, set, accepts);
      if (accept_number[t] != 0) accepts[++nacc] = accept_number[t];
      set[++n] = t;
      sum += static_cast<unsigned int>(t);
    }
  }

  for (int i = 1; i <= top; ++i) {
    int s = closure_stack[i];
    if (!is_marked(s)) report_fatal("consistency check failed in epsclosure()");
    out1[s] -= CLOSURE_MARK;
  }
  hash = static_cast<int>(sum);
  return set;
}

// ------------------------------------------------------------ state lookup

namespace {

// A 1-based copy of entries 1 .. n of `values`.
int* copy_list(const int* values, int n) {
  int* list = static_cast<int*>(malloc((static_cast<size_t>(n) + 1) * sizeof(int)));
  if (list == nullptr) report_fatal("dynamic memory failure in snstods()");
  memcpy(list + 1, values + 1, static_cast<size_t>(n) * sizeof(int));
  return list;
}

// With REJECT a state keeps every accepting number, ascending and each once
// (the closure collects a number again for every copy of a state that two
// moves reach, and a rule must not be tried twice on the same text); without,
// only the lowest, so that the rule written first wins.
void enter_accepting(int d, const int* accepts, int nacc) {
  accept[d].number = 0;
  accept[d].list = nullptr;
  accept_count[d] = 0;
  if (nacc == 0) return;
  if (options.uses_reject) {
    int* list = copy_list(accepts, nacc);
    std::sort(list + 1, list + nacc + 1);
    accept_count[d] = static_cast<int>(std::unique(list + 1, list + nacc + 1) - (list + 1));
    accept[d].list = list;
    return;
  }
  int lowest = rule_count + 1;
  for (int i = 1; i <= nacc; ++i) lowest = std::min(lowest, accepts[i]);
  accept[d].number = lowest;
}

}  // namespace

// note [State index]
//
// Looking a closed set up among all states one by one made the construction
// quadratic in the number of states. The states are therefore chained by the
// low bits of their hash: each bucket lists its states in ascending number,
// so a lookup meets the states of equal hash in the same order as a walk
// over the whole store would and keeps the collision counts the same. The
// index follows the store lazily: states numbered after the last indexed
// one are added before a lookup, and a store that shrank (a new run) is
// indexed afresh.

namespace {

std::vector<int> bucket_head, bucket_tail;  // per bucket: first and last state, 0 if none
std::vector<int> chain_next;                // per state: next state of its bucket, 0 if none
int indexed_states = 0;                     // states 1 .. indexed_states are in the index

size_t bucket_of(int hash) { return static_cast<unsigned>(hash) & (bucket_head.size() - 1); }

void index_state(int d) {
  if (static_cast<size_t>(d) >= chain_next.size()) chain_next.resize(2 * static_cast<size_t>(d) + 1);
  chain_next[d] = 0;
  size_t b = bucket_of(set_hash[d]);
  if (bucket_tail[b] == 0)
    bucket_head[b] = d;
  else
    chain_next[bucket_tail[b]] = d;
  bucket_tail[b] = d;
}

// Brings the index up to states 1 .. dfa_count, rebuilding it when the store
// shrank or the buckets grew too full.
void sync_index() {
  size_t wanted = bucket_head.empty() ? 1024 : bucket_head.size();
  while (wanted < 2 * static_cast<size_t>(dfa_count)) wanted *= 2;
  if (dfa_count < indexed_states || wanted != bucket_head.size()) {
    bucket_head.assign(wanted, 0);
    bucket_tail.assign(wanted, 0);
    indexed_states = 0;
  }
  while (indexed_states < dfa_count) index_state(++indexed_states);
}

}  // namespace

// Finds the DFA state of the closed set, creating it when no equal one
// exists; returns 1 for a new state. The set is sorted in place, at most once
// and only when a state with the same hash and size has to be compared.
// See note [State index].
int snstods(int* set, int n, const int* accepts, int nacc, int hash, int& state) {
  sync_index();
  bool sorted = false;
  for (int i = bucket_head[bucket_of(hash)]; i != 0; i = chain_next[i]) {
    if (set_hash[i] != hash) continue;
    if (set_size[i] != n) {
      ++hash_collisions_saved;
      continue;
    }
    if (!sorted) std::sort(set + 1, set + n + 1);
    sorted = true;
    if (std::equal(set + 1, set + n + 1, nfa_set[i] + 1)) {
      ++equal_dfas;
      state = i;
      return 0;
    }
    ++hash_collisions;
  }

  if (++dfa_count >= dfa_capacity) grow_dfa_store();
  int d = dfa_count;
  if (!sorted) std::sort(set + 1, set + n + 1);
  nfa_set[d] = copy_list(set, n);
  set_size[d] = n;
  set_hash[d] = hash;
  enter_accepting(d, accepts, nacc);
  state = d;
  return 1;
}

// ------------------------------------------------------------ moves on a symbol

namespace {

// The DFA symbol a class member stands for: a stored 0 is NUL.
int member_symbol(unsigned char member) { return member == 0 ? nul_class : member; }

// Whether class `cls` moves on `sym`; members are ascending.
bool class_moves_on(int cls, int sym) {
  const unsigned char* members = class_pool + class_start[cls];
  for (int i = 0; i < class_length[cls]; ++i) {
    int m = member_symbol(members[i]);
    if (m == sym) return !class_negated[cls];
    if (m > sym) break;
  }
  return class_negated[cls] != 0;
}

}  // namespace

// Appends to out[1 ..] the target of every state of the set that moves on
// `sym`, in set order; a target reached twice is listed twice.
int symfollowset(const int* set, int n, int sym, int* out) {
  int count = 0;
  for (int i = 1; i <= n; ++i) {
    int s = set[i];
    int t = transition_symbol[s];
    bool moves;
    if (t < 0) {
      moves = class_moves_on(-t, sym);
    } else {
      // The reader folds every letter to lower case in this mode.
      if (options.opt_case_insensitive && t >= 'A' && t <= 'Z')
        report_fatal("consistency check failed in symfollowset");
      moves = t != EPSILON_SYMBOL && std::abs(ec_prev[t]) == sym;
    }
    if (moves) out[++count] = out1[s];
  }
  return count;
}

// note [Symbol groups]
//
// Symbols that every state of a DFA state's set treats alike lead to the same
// target, so the follow set and closure are computed once per group. The
// groups are equivalence-class lists over the symbols 1 .. ec_count: they
// start as one list and each transition of the set splits it, a character by
// unlinking its symbol, a class by the class split of the equivalence-class
// routines. Afterwards links[k] is 0 for the lowest symbol of a group and the
// previous symbol of the group otherwise, and marks[k] is 1 for every symbol
// on which some state of the set moves (a negated class marks the gaps
// between its ascending members).

namespace {

void mark_class_symbols(int cls, int* marks) {
  const unsigned char* members = class_pool + class_start[cls];
  int count = class_length[cls];
  if (!class_negated[cls]) {
    for (int i = 0; i < count; ++i) marks[member_symbol(members[i])] = 1;
    return;
  }
  int sym = 1;
  for (int i = 0; i < count; ++i) {
    int m = member_symbol(members[i]);
    for (; sym < m && sym <= ec_count; ++sym) marks[sym] = 1;
    sym = std::max(sym, m + 1);
  }
  for (; sym <= ec_count; ++sym) marks[sym] = 1;
}

}  // namespace

// See note [Symbol groups].
void sympartition(const int* set, int n, int* marks, int* links) {
  int forward[CHAR_SET_MAX + 1];
  links[1] = 0;
  for (int i = 2; i <= ec_count; ++i) {
    links[i] = i - 1;
    forward[i - 1] = i;
  }
  forward[ec_count] = 0;

  for (int i = 1; i <= n; ++i) {
    int t = transition_symbol[set[i]];
    if (t == EPSILON_SYMBOL) continue;
    if (t < -class_count) report_fatal("bad transition character detected in sympartition()");
    if (t >= CHAR_SET_SIZE) {
      if (t <= CHAR_SET_MAX) report_error("scanner requires -8 flag");
      report_fatal("bad transition character detected in sympartition()");
    }
    if (t >= 0) {
      int k = std::abs(ec_prev[t]);
      update_ecs_for_char(k, forward, links);
      marks[k] = 1;
      continue;
    }
    update_ecs_for_class(class_pool + class_start[-t], class_length[-t], forward, links, ec_count,
                         nul_class);
    mark_class_symbols(-t, marks);
  }
}

// ------------------------------------------------------------ backtracking report

namespace {
constexpr int MAX_LISTED_RULE_LINES = 100;  // rule lines listed for one state
constexpr int RULE_LINES_PER_ROW = 8;
}  // namespace

// A state that accepts nothing makes the scanner back up when it jams later;
// start states are not checked. Such states are counted and, with -b,
// described in lex.backtrack.
void check_backtracking(int d, const int* vector) {
  bool accepting = options.uses_reject ? accept[d].list != nullptr : accept[d].number != 0;
  if (accepting) return;
  ++backtrack_state_count;
  FILE* report = files.backtrack_file;
  if (!options.opt_backtrack_report || report == nullptr) return;
  fprintf(report, "State #%d is non-accepting -\n", d);
  list_rule_lines(report, d);
  list_state_transitions(report, vector);
  fputc('\n', report);
}

// The lines of the rules d's NFA states were made for: the first 100
// distinct ones met, ascending, eight to a row.
void list_rule_lines(FILE* file, int d) {
  int lines[MAX_LISTED_RULE_LINES + 1];
  int count = 0;
  for (int i = 1; i <= set_size[d] && count < MAX_LISTED_RULE_LINES; ++i) {
    int rule = rule_of_state[nfa_set[d][i]];
    if (rule == 0) continue;  // a start condition's own state belongs to no rule
    int line = rule_line[rule];
    if (std::find(lines + 1, lines + count + 1, line) == lines + count + 1) lines[++count] = line;
  }
  std::sort(lines + 1, lines + count + 1);
  fputs(" associated rule line numbers:", file);
  for (int j = 1; j <= count; ++j) {
    if (j % RULE_LINES_PER_ROW == 1) fputc('\n', file);
    fprintf(file, "\t%d", lines[j]);
  }
  fputc('\n', file);
}

// The characters on which the state moves, then those on which it jams.
void list_state_transitions(FILE* file, const int* vector) {
  int moves[CHAR_SET_MAX];
  for (int c = 0; c < CHAR_SET_SIZE; ++c) moves[c] = vector[std::abs(ec_prev[c])];
  fputs(" out-transitions: ", file);
  list_char_set(file, moves);
  for (int c = 0; c < CHAR_SET_SIZE; ++c) moves[c] = moves[c] == 0;
  fputs("\n jam-transitions: EOF ", file);
  list_char_set(file, moves);
  fputc('\n', file);
}

// A state inside the trail of a variable trailing-context rule that also
// accepts the head of such a rule cannot tell where the head ended.
void check_dangerous_trailing(const int* set, int n, const int* accepts, int nacc) {
  int trail_rule = 0;
  for (int i = 1; i <= n && trail_rule == 0; ++i) {
    int s = set[i];
    if (state_kind[s] == STATE_TRAILING && rule_kind[rule_of_state[s]] == RULE_VARIABLE_TRAILING)
      trail_rule = rule_of_state[s];
  }
  if (trail_rule == 0) return;
  for (int j = 1; j <= nacc; ++j) {
    if (accepts[j] & YY_TRAILING_HEAD_MASK) {
      fprintf(error_stream, "%s: Dangerous trailing context in rule at line %d\n", invoked_name,
              rule_line[trail_rule]);
      return;
    }
  }
}

// ------------------------------------------------------------ the construction

// note [Subset construction]
//
// Each DFA state stands for a closed set of NFA states. The start states come
// first, two per start condition (the condition's machine, then a new branch
// to its line-start and normal machines), then the end-of-buffer state with
// the empty set (compressed and full tables). States are processed in the
// order they are created, which is the order of their numbers: for each, the
// symbols are grouped (note [Symbol groups]); the lowest symbol of a group
// gets its target from the follow set, its closure and the lookup, and the
// other symbols of the group copy it. The finished transition vector is then
// checked for backtracking and handed to the table writer: a full-table row,
// a fast-table row, or the compressor, which also hears the state's most
// common target (the first recorded target with the highest frequency).

namespace {

enum TableKind { COMPRESSED_TABLE, FULL_TABLE, FAST_TABLE };

TableKind table_kind = COMPRESSED_TABLE;
int full_table_width = 0;   // columns of a full-table row
int start_state_count = 0;  // states 1 .. start_state_count are start states

int* work_set = nullptr;  // closure_capacity entries, shared with epsclosure
int* accepts = nullptr;   // accepting numbers of the closure, closure_capacity entries

// Working vectors over symbols 0 .. CHAR_SET_SIZE.
int state_vector[CHAR_SET_MAX + 1];   // the current state's target on each symbol
int symbol_marks[CHAR_SET_MAX + 1];   // sympartition: the state moves on the symbol
int group_links[CHAR_SET_MAX + 1];    // sympartition: previous symbol of the group, 0 first
int target_entry[CHAR_SET_MAX + 1];   // entry of the symbol's target in the target list
int listed_target[CHAR_SET_MAX + 1];  // target list: entries 1 .. target_count
int target_frequency[CHAR_SET_MAX + 1];
int target_count = 0;

// NUL gets a table of its own when its class is the last one and alone, and
// the rows are as wide as the character set or (full table) a power of two.
bool wants_nul_table() {
  if (table_kind == FAST_TABLE || ec_prev[0] != ec_count) return false;
  if (ec_count == CHAR_SET_SIZE) return true;
  if (table_kind != FULL_TABLE) return false;
  for (int p = 1; p <= CHAR_SET_SIZE; p *= 2)
    if (ec_count == p) return true;
  return false;
}

// The largest state number a full table can hold: its rows are written as
// they are made, as short elements, before the number of states is known.
constexpr int FULL_TABLE_STATE_LIMIT = 32766;

// Counts a state just created from the closed work set, and ends the run
// when the construction passes a bound set by the embedding program or the
// full table's element type.
void note_new_state(int d, int n, int nacc) {
  set_words += n;
  if (table_kind == FULL_TABLE && dfa_count > FULL_TABLE_STATE_LIMIT)
    report_error_int("too many DFA states for a full table (> %d); use -C or -CF",
                     FULL_TABLE_STATE_LIMIT);
  if (dfa_state_limit > 0 && dfa_count > dfa_state_limit)
    report_error_int("DFA too large: more than %d states", dfa_state_limit);
  if (dfa_set_word_limit > 0 && set_words > dfa_set_word_limit)
    report_error_int("DFA too large: more than %d NFA states in its sets", dfa_set_word_limit);
  accept_entries += options.uses_reject ? accept_count[d] : nacc;
  if (options.has_variable_trailing_context && nacc > 0)
    check_dangerous_trailing(work_set, n, accepts, nacc);
}

// Closes work_set[1 .. n] and returns its DFA state.
int close_and_enter(int n) {
  int nacc = 0, hash = 0, d = 0;
  work_set = epsclosure(work_set, n, accepts, nacc, hash);
  if (snstods(work_set, n, accepts, nacc, hash, d)) note_new_state(d, n, nacc);
  return d;
}

void make_start_states() {
  for (int k = 1; k <= condition_count; ++k) {
    work_set[1] = start_machine[k];
    close_and_enter(1);
    work_set[1] = make_branch(bol_start_machine[k], start_machine[k]);
    close_and_enter(1);
  }
  start_state_count = dfa_count;
  if (table_kind == FAST_TABLE) return;
  if (!snstods(work_set, 0, accepts, 0, 0, end_buffer_state))
    report_fatal("could not create unique end-of-buffer state");
  ++accept_entries;
  start_state_count = end_buffer_state;
}

// Records the target of a group's lowest symbol; returns its entry in the
// target list (the first one with this target).
int record_target(int target) {
  listed_target[++target_count] = target;
  target_frequency[target_count] = 1;
  int entry = 1;
  while (listed_target[entry] != target) ++entry;
  return entry;
}

// Fills state_vector with d's moves; returns their number.
int compute_transitions(int d) {
  sympartition(nfa_set[d], set_size[d], symbol_marks, group_links);
  int transitions = 0;
  target_count = 0;
  for (int k = 1; k <= ec_count; ++k) {
    if (!symbol_marks[k]) continue;
    symbol_marks[k] = 0;
    int previous = group_links[k];  // a lower symbol of the group, whose move is known
    if (previous == 0) {
      int n = symfollowset(nfa_set[d], set_size[d], k, work_set);
      state_vector[k] = close_and_enter(n);
      target_entry[k] = record_target(state_vector[k]);
      ++unique_transitions;
    } else {
      state_vector[k] = state_vector[previous];
      target_entry[k] = target_entry[previous];
      ++target_frequency[target_entry[k]];
      ++duplicate_transitions;
    }
    if (options.opt_trace) fprintf(error_stream, "\t%d\t%d\n", k, state_vector[k]);
    ++transitions;
    group_links[k] = 0;
  }
  return transitions;
}

// The first listed target with the highest frequency, and that frequency.
void most_common_target(int* target, int* frequency) {
  *target = 0;
  *frequency = 0;
  for (int i = 1; i <= target_count; ++i) {
    if (target_frequency[i] <= *frequency) continue;
    *target = listed_target[i];
    *frequency = target_frequency[i];
  }
}

void hand_off(int d) {
  int count = 0;
  for (int k = 1; k <= ec_count; ++k)
    if (state_vector[k] != 0) ++count;
  if (table_kind == FULL_TABLE) {
    emit_full_table_row(state_vector, d, full_table_width);
  } else if (table_kind == FAST_TABLE) {
    place_fast_row(state_vector, d, count);
  } else if (d == end_buffer_state) {
    push_single_transition(d, 0, 0, JAM_MARK);
  } else {
    int common = 0, frequency = 0;
    most_common_target(&common, &frequency);
    compress_state(state_vector, d, count, common, frequency);
  }
}

void process_state(int d) {
  std::fill(state_vector, state_vector + ec_count + 1, 0);
  if (options.opt_trace) fprintf(error_stream, "state # %d:\n", d);
  transition_pairs += compute_transitions(d);
  if (options.opt_case_insensitive && !options.opt_equiv_classes)
    for (int c = 'A'; c <= 'Z'; ++c) state_vector[c] = state_vector[c + 'a' - 'A'];
  if (d > start_state_count) check_backtracking(d, state_vector);
  if (nul_target != nullptr) {
    nul_target[d] = state_vector[nul_class];
    state_vector[nul_class] = 0;
  }
  hand_off(d);
}

void begin_tables() {
  nul_target = nullptr;
  if (wants_nul_table()) allocate_table(nul_target, dfa_capacity);
  if (table_kind == FAST_TABLE) {
    place_fast_row(state_vector, 0, 0);  // state 0: no moves at all
  } else if (table_kind == FULL_TABLE) {
    full_table_width = nul_target != nullptr ? ec_count : ec_count + 1;
    begin_full_table(full_table_width);
  }
}

void finish_tables() {
  if (table_kind == FULL_TABLE) {
    end_table();
  } else if (table_kind == COMPRESSED_TABLE) {
    compress_templates();
    for (int i = single_top; i >= 1; --i)
      place_single_transition(single_state[i], single_symbol[i], single_target[i],
                              single_default[i]);
    make_jam_entry();
  }
}

}  // namespace

// See note [Subset construction].
void build_dfa() {
  table_kind = options.opt_full_table   ? FULL_TABLE
               : options.opt_fast_table ? FAST_TABLE
                                        : COMPRESSED_TABLE;
  allocate_table(work_set, closure_capacity);
  allocate_table(accepts, closure_capacity);
  memset(accepts, 0, static_cast<size_t>(closure_capacity) * sizeof(int));
  std::fill(state_vector, state_vector + CHAR_SET_MAX + 1, 0);
  std::fill(symbol_marks, symbol_marks + CHAR_SET_MAX + 1, 0);
  std::fill(group_links, group_links + CHAR_SET_MAX + 1, 0);
  end_buffer_state = 0;

  if (options.opt_trace) {
    dump_nfa(condition_count > 0 ? start_machine[1] : 0);
    fputs("\n\nDFA Dump:\n\n", error_stream);
  }
  init_table_store();
  begin_tables();
  make_start_states();
  for (int d = 1; d <= dfa_count; ++d) process_state(d);
  finish_tables();
}

// ------------------------------------------------------------ reset

// The DFA store and the construction's work areas as before a run, every
// array released (the state sets and REJECT accept lists too).
void reset_dfa_store() {
  for (int d = 1; d <= dfa_count && d < dfa_capacity; ++d) {
    free(nfa_set[d]);
    free(accept[d].list);
  }
  release_tables(nfa_set, set_size, set_hash, accept, accept_count, row_base, row_default,
                 nul_target);
  dfa_count = dfa_capacity = end_buffer_state = closure_capacity = 0;
  transition_pairs = set_words = unique_transitions = duplicate_transitions = 0;
  hash_collisions = hash_collisions_saved = equal_dfas = accept_entries = 0;
  backtrack_state_count = 0;
  release_tables(closure_stack, work_set, accepts);
  closure_stack_capacity = 0;
  bucket_head = std::vector<int>();
  bucket_tail = std::vector<int>();
  chain_next = std::vector<int>();
  indexed_states = 0;
  table_kind = COMPRESSED_TABLE;
  full_table_width = start_state_count = target_count = 0;
  for (int* area : {state_vector, symbol_marks, group_links, target_entry, listed_target,
                    target_frequency})
    std::fill(area, area + CHAR_SET_MAX + 1, 0);
}
