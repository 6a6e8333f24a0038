// The DFA: the state store, the subset construction over equivalence classes,
// and the backtracking and trailing-context checks made on the states it
// creates. Interface: dfa/dfa.h (build_dfa and grow_dfa_store; construct_dfa,
// finish_dfa, epsclosure, snstods, symfollowset, sympartition and the checks
// are its steps).
#include "dfa/dfa.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "compress/compress.h"
#include "writer/writer.h"

// ------------------------------------------------------------ the state store

DfaStore::DfaStore() {
  dfa_capacity = dfa_room = INITIAL_DFA_CAPACITY;
  allocate_table(row_base, dfa_capacity);
  allocate_table(row_default, dfa_capacity);
  allocate_table(set_size, dfa_capacity);
  allocate_table(accept_count, dfa_capacity);
  allocate_table(set_hash, dfa_capacity);
  allocate_table(nfa_set, dfa_capacity);
  allocate_table(accept, dfa_capacity);
  closure_capacity = INITIAL_CLOSURE_CAPACITY;
}

// The states' sets and REJECT accept lists are their own blocks.
DfaStore::~DfaStore() {
  for (int d = 1; d <= dfa_count && d < dfa_capacity; ++d) {
    free(nfa_set[d]);
    free(accept[d].list);
  }
  release_tables(nfa_set, set_size, set_hash, accept, accept_count, row_base, row_default,
                 nul_target, closure_stack);
}

// The jam state and the templates are numbered after the last DFA state, so
// the compressor grows the store too; nul_target, when it exists, keeps pace.
void grow_dfa_store(DfaStore& dfa) {
  int room = dfa.dfa_room;
  grow_table_room(dfa.dfa_capacity, dfa.dfa_room, DFA_GROWTH, dfa.growths, dfa.row_base,
                  dfa.row_default, dfa.set_size, dfa.accept_count, dfa.set_hash, dfa.nfa_set,
                  dfa.accept);
  if (dfa.nul_target != nullptr && dfa.dfa_room != room)
    dfa.nul_target = static_cast<int*>(grow_array(dfa.nul_target, dfa.dfa_room, sizeof(int)));
}

// ------------------------------------------------------------ epsilon closure

// note [Epsilon closure]
//
// The closure of a set of NFA states is found with an explicit stack walked
// from its bottom. A visited state is marked with a stamp: the closure's
// store keeps one word per NFA state, and a state is visited in the current
// closure when its word holds the closure's generation number. Each closure
// takes the next generation, so no mark is ever removed and the NFA itself
// is only read, at any number of states; when the generation counter wraps
// around, the words are cleared once. The incoming states always stay in the
// set (duplicates included, each adding its accepting number and to the
// hash); a state reached through epsilon moves joins the set when it accepts
// or has a real transition, so a non-accepting epsilon state is walked
// through but never stored. This keeps the sets small and makes closures
// that differ only in such states equal. Every accepting number collected
// belongs to an entry of the set, so the accept collection never needs more
// room than the set; the set, the stack and the collection therefore grow
// together.

namespace {

// The first closure of a run gets a stack as large as the work set.
void prepare_closure_stack(DfaStore& dfa) {
  if (dfa.closure_stack_capacity == dfa.closure_capacity) return;
  allocate_table(dfa.closure_stack, dfa.closure_capacity);
  dfa.closure_stack_capacity = dfa.closure_capacity;
}

// Starts a new generation of visit stamps with a word for every NFA state
// (the construction adds states of its own between closures).
void begin_visit_generation(DfaStore& dfa, const NfaStore& nfa) {
  std::vector<uint32_t>& stamps = dfa.closure_visits;
  if (stamps.size() <= static_cast<size_t>(nfa.state_count))
    stamps.resize(static_cast<size_t>(nfa.state_count) + 1, 0);
  if (++dfa.closure_generation == 0) {
    std::fill(stamps.begin(), stamps.end(), 0);
    dfa.closure_generation = 1;
  }
}

// Marks s visited in the current closure; false when it already was.
bool visit(DfaStore& dfa, int s) {
  uint32_t& stamp = dfa.closure_visits[static_cast<size_t>(s)];
  if (stamp == dfa.closure_generation) return false;
  stamp = dfa.closure_generation;
  return true;
}

// Makes room for one more entry at position `next` of the stack or the set.
void reserve_closure_entry(DfaStore& dfa, int next, int*& set, int*& accepts) {
  if (next < dfa.closure_capacity) return;
  grow_table(dfa.closure_capacity, CLOSURE_GROWTH, dfa.growths, set, dfa.closure_stack, accepts);
  dfa.closure_stack_capacity = dfa.closure_capacity;
}

}  // namespace

// See note [Epsilon closure]. The set grows in place at n + 1 ...; the hash
// is the sum of the collected states, kept modulo the word size.
int* epsclosure(DfaStore& dfa, const NfaStore& nfa, int* set, int& n, int*& accepts, int& nacc,
                int& hash) {
  prepare_closure_stack(dfa);
  begin_visit_generation(dfa, nfa);
  unsigned int sum = 0;
  int top = 0;
  nacc = 0;
  for (int i = 1; i <= n; ++i) {
    int s = set[i];
    if (visit(dfa, s)) {
      reserve_closure_entry(dfa, top + 1, set, accepts);
      dfa.closure_stack[++top] = s;
    }
    if (nfa.accept_number[s] != 0) accepts[++nacc] = nfa.accept_number[s];
    sum += static_cast<unsigned int>(s);
  }

  for (int bottom = 1; bottom <= top; ++bottom) {
    int s = dfa.closure_stack[bottom];
    if (nfa.transition_symbol[s] != EPSILON_SYMBOL) continue;
    const int targets[2] = {nfa.out1[s], nfa.out2[s]};
    for (int t : targets) {
      if (t == 0 || !visit(dfa, t)) continue;
      reserve_closure_entry(dfa, top + 1, set, accepts);
      dfa.closure_stack[++top] = t;
      if (nfa.accept_number[t] == 0 && nfa.transition_symbol[t] == EPSILON_SYMBOL) continue;
      reserve_closure_entry(dfa, n + 1, set, accepts);
      if (nfa.accept_number[t] != 0) accepts[++nacc] = nfa.accept_number[t];
      set[++n] = t;
      sum += static_cast<unsigned int>(t);
    }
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
void enter_accepting(DfaStore& dfa, const DfaInputs& in, int d, const int* accepts, int nacc) {
  dfa.accept[d].number = 0;
  dfa.accept[d].list = nullptr;
  dfa.accept_count[d] = 0;
  if (nacc == 0) return;
  if (in.switches.uses_reject) {
    int* list = copy_list(accepts, nacc);
    std::sort(list + 1, list + nacc + 1);
    dfa.accept_count[d] = static_cast<int>(std::unique(list + 1, list + nacc + 1) - (list + 1));
    dfa.accept[d].list = list;
    return;
  }
  int lowest = in.rules.rule_count + 1;
  for (int i = 1; i <= nacc; ++i) lowest = std::min(lowest, accepts[i]);
  dfa.accept[d].number = lowest;
}

}  // namespace

// note [State index]
//
// Looking a closed set up among all states one by one made the construction
// quadratic in the number of states, and so did chaining the states by their
// hash: the hash is a sum of NFA state numbers, and many sets share one. The
// states are therefore indexed by a 64-bit fingerprint of their hash, size
// and sorted set, in an open-addressed table; a lookup compares the whole
// set only with the states of its fingerprint, which is nearly always the
// one state that is equal.
//
// The -v statistics still count what a walk over the states of equal hash,
// in ascending number, would meet before it stops: each such state of
// another size is a comparison saved, each of the same size a collision
// (its set differs, or the walk would have stopped there). So each state
// keeps how many earlier states share its hash and how many share its hash
// and size; a set found again adds those two figures, a new one adds the
// totals of its hash and size. Should two states hold equal sets, the lowest
// of them is the one found, as by the walk.
//
// The index follows the store lazily: states numbered after the last indexed
// one are added before a lookup, and an index that is ahead of the store is
// made afresh.

namespace {

// A bijective 64-bit mixing step: every input bit reaches every output bit.
uint64_t mix64(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

uint64_t hash_and_size_key(int hash, int n) {
  return static_cast<uint64_t>(static_cast<uint32_t>(hash)) << 32 | static_cast<uint32_t>(n);
}

// Entries 1 .. n of the set, with its hash and size. The entries' mixes are
// summed, which makes a fingerprint of the multiset (a set is compared
// sorted) whose terms do not wait for each other.
uint64_t set_fingerprint(const int* set, int n, int hash) {
  uint64_t sum = 0;
  for (int i = 1; i <= n; ++i) sum += mix64(static_cast<uint32_t>(set[i]) + 0x9e3779b97f4a7c15ULL);
  return mix64(sum ^ mix64(hash_and_size_key(hash, n)));
}

// The slot of `key` in the counts: its own, or the empty one it would take.
size_t count_slot(const KeyCounts& table, uint64_t key) {
  size_t mask = table.slots.size() - 1;
  size_t i = mix64(key) & mask;
  while (table.slots[i].count != 0 && table.slots[i].key != key) i = (i + 1) & mask;
  return i;
}

int count_of(const KeyCounts& table, uint64_t key) {
  return table.slots.empty() ? 0 : table.slots[count_slot(table, key)].count;
}

// Adds one under `key`; returns the count before. The slots stay at most
// half full.
int add_count(KeyCounts& table, uint64_t key) {
  if (2 * (table.used + 1) > table.slots.size()) {
    KeyCounts larger;
    larger.slots.assign(table.slots.empty() ? 1024 : 2 * table.slots.size(), KeyCounts::Slot{0, 0});
    for (const KeyCounts::Slot& slot : table.slots)
      if (slot.count != 0) larger.slots[count_slot(larger, slot.key)] = slot;
    larger.used = table.used;
    table = std::move(larger);
  }
  KeyCounts::Slot& slot = table.slots[count_slot(table, key)];
  if (slot.count == 0) {
    slot.key = key;
    ++table.used;
  }
  return slot.count++;
}

void place_in_slots(std::vector<IndexSlot>& slots, IndexSlot slot) {
  size_t mask = slots.size() - 1;
  size_t i = slot.fingerprint & mask;
  while (slots[i].state != 0) i = (i + 1) & mask;
  slots[i] = slot;
}

// Keeps the slots at most half full with `states` in them.
void reserve_slots(StateIndex& index, int states) {
  size_t wanted = index.slots.empty() ? 1024 : index.slots.size();
  while (wanted < 2 * static_cast<size_t>(states)) wanted *= 2;
  if (wanted == index.slots.size()) return;
  std::vector<IndexSlot> larger(wanted, IndexSlot{0, 0});
  for (const IndexSlot& slot : index.slots)
    if (slot.state != 0) place_in_slots(larger, slot);
  index.slots = std::move(larger);
}

// Enters state d, the one after the last indexed, under its fingerprint.
void index_state(DfaStore& dfa, int d, uint64_t fingerprint) {
  StateIndex& index = dfa.index;
  if (index.same_hash_before.size() <= static_cast<size_t>(d)) {
    size_t size = std::max<size_t>(1024, 2 * static_cast<size_t>(d));
    index.same_hash_before.resize(size);
    index.same_size_before.resize(size);
  }
  index.same_hash_before[d] = add_count(index.hash_counts, static_cast<uint32_t>(dfa.set_hash[d]));
  index.same_size_before[d] =
      add_count(index.size_counts, hash_and_size_key(dfa.set_hash[d], dfa.set_size[d]));
  reserve_slots(index, d);
  place_in_slots(index.slots, IndexSlot{fingerprint, d});
  index.indexed_states = d;
}

// Brings the index up to states 1 .. dfa_count, rebuilding it when the store
// shrank.
void sync_index(DfaStore& dfa) {
  StateIndex& index = dfa.index;
  if (dfa.dfa_count < index.indexed_states) index = StateIndex();
  while (index.indexed_states < dfa.dfa_count) {
    int d = index.indexed_states + 1;
    index_state(dfa, d, set_fingerprint(dfa.nfa_set[d], dfa.set_size[d], dfa.set_hash[d]));
  }
}

// The lowest state equal to the sorted set, 0 if none.
int find_state(const DfaStore& dfa, const int* set, int n, int hash, uint64_t fingerprint) {
  const StateIndex& index = dfa.index;
  if (index.slots.empty()) return 0;
  size_t mask = index.slots.size() - 1;
  int found = 0;
  for (size_t i = fingerprint & mask; index.slots[i].state != 0; i = (i + 1) & mask) {
    int d = index.slots[i].state;
    if (index.slots[i].fingerprint != fingerprint || (found != 0 && d > found)) continue;
    if (dfa.set_hash[d] == hash && dfa.set_size[d] == n &&
        std::equal(set + 1, set + n + 1, dfa.nfa_set[d] + 1))
      found = d;
  }
  return found;
}

// Counts the states of equal hash a walk would meet before state `found`,
// or all of them when the set is new (`found` 0).
void count_collisions(DfaStore& dfa, int n, int hash, int found) {
  const StateIndex& index = dfa.index;
  int same_hash = found != 0 ? index.same_hash_before[found]
                             : count_of(index.hash_counts, static_cast<uint32_t>(hash));
  int same_size = found != 0 ? index.same_size_before[found]
                             : count_of(index.size_counts, hash_and_size_key(hash, n));
  dfa.hash_collisions += same_size;
  dfa.hash_collisions_saved += same_hash - same_size;
}

}  // namespace

// Finds the DFA state of the closed set, creating it when no equal one
// exists; returns 1 for a new state. The set is sorted in place.
// See note [State index].
int snstods(DfaStore& dfa, const DfaInputs& in, int* set, int n, const int* accepts, int nacc,
            int hash, int& state) {
  sync_index(dfa);
  std::sort(set + 1, set + n + 1);
  uint64_t fingerprint = set_fingerprint(set, n, hash);
  int found = find_state(dfa, set, n, hash, fingerprint);
  count_collisions(dfa, n, hash, found);
  if (found != 0) {
    ++dfa.equal_dfas;
    state = found;
    return 0;
  }

  if (++dfa.dfa_count >= dfa.dfa_capacity) grow_dfa_store(dfa);
  int d = dfa.dfa_count;
  // The state counts from here on: its blocks must be freeable at once.
  dfa.nfa_set[d] = nullptr;
  dfa.accept[d].list = nullptr;
  dfa.nfa_set[d] = copy_list(set, n);
  dfa.set_size[d] = n;
  dfa.set_hash[d] = hash;
  enter_accepting(dfa, in, d, accepts, nacc);
  index_state(dfa, d, fingerprint);
  state = d;
  return 1;
}

// ------------------------------------------------------------ moves on a symbol

namespace {

// The DFA symbol a class member stands for: a stored 0 is NUL.
int member_symbol(const EquivalenceClasses& ecs, unsigned char member) {
  return member == 0 ? ecs.nul_class : member;
}

// Whether class `cls` moves on `sym`; members are ascending.
bool class_moves_on(const DfaInputs& in, int cls, int sym) {
  const CharClassTable& classes = in.classes;
  const unsigned char* members = classes.class_pool + classes.class_start[cls];
  for (int i = 0; i < classes.class_length[cls]; ++i) {
    int m = member_symbol(in.ecs, members[i]);
    if (m == sym) return !classes.class_negated[cls];
    if (m > sym) break;
  }
  return classes.class_negated[cls] != 0;
}

}  // namespace

// Appends to out[1 ..] the target of every state of the set that moves on
// `sym`, in set order; a target reached twice is listed twice.
int symfollowset(const DfaInputs& in, const int* set, int n, int sym, int* out) {
  const NfaStore& nfa = in.nfa;
  int count = 0;
  for (int i = 1; i <= n; ++i) {
    int s = set[i];
    int t = nfa.transition_symbol[s];
    bool moves;
    if (t < 0) {
      moves = class_moves_on(in, -t, sym);
    } else {
      // The reader folds every letter to lower case in this mode.
      if (in.switches.opt_case_insensitive && t >= 'A' && t <= 'Z')
        report_fatal("consistency check failed in symfollowset");
      moves = t != EPSILON_SYMBOL && std::abs(in.ecs.ec_prev[t]) == sym;
    }
    if (moves) out[++count] = nfa.out1[s];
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

void mark_class_symbols(const DfaInputs& in, int cls, int* marks) {
  const CharClassTable& classes = in.classes;
  int symbols = in.ecs.ec_count;
  const unsigned char* members = classes.class_pool + classes.class_start[cls];
  int count = classes.class_length[cls];
  if (!classes.class_negated[cls]) {
    for (int i = 0; i < count; ++i) marks[member_symbol(in.ecs, members[i])] = 1;
    return;
  }
  int sym = 1;
  for (int i = 0; i < count; ++i) {
    int m = member_symbol(in.ecs, members[i]);
    for (; sym < m && sym <= symbols; ++sym) marks[sym] = 1;
    sym = std::max(sym, m + 1);
  }
  for (; sym <= symbols; ++sym) marks[sym] = 1;
}

}  // namespace

// See note [Symbol groups].
void sympartition(const DfaInputs& in, const int* set, int n, int* marks, int* links) {
  const CharClassTable& classes = in.classes;
  int symbols = in.ecs.ec_count;
  int forward[CHAR_SET_MAX + 1];
  unsigned char member_marks[CHAR_SET_MAX] = {};  // the class split's marks, clear between calls
  links[1] = 0;
  for (int i = 2; i <= symbols; ++i) {
    links[i] = i - 1;
    forward[i - 1] = i;
  }
  forward[symbols] = 0;

  for (int i = 1; i <= n; ++i) {
    int t = in.nfa.transition_symbol[set[i]];
    if (t == EPSILON_SYMBOL) continue;
    if (t < -classes.class_count)
      report_fatal("bad transition character detected in sympartition()");
    if (t >= CHAR_SET_SIZE) {
      if (t <= CHAR_SET_MAX) report_error("scanner requires -8 flag");
      report_fatal("bad transition character detected in sympartition()");
    }
    if (t >= 0) {
      int k = std::abs(in.ecs.ec_prev[t]);
      update_ecs_for_char(k, forward, links);
      marks[k] = 1;
      continue;
    }
    update_ecs_for_class(classes.class_pool + classes.class_start[-t], classes.class_length[-t],
                         forward, links, symbols, in.ecs.nul_class, member_marks);
    mark_class_symbols(in, -t, marks);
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
void check_backtracking(DfaStore& dfa, const DfaInputs& in, int d, const int* vector) {
  bool accepting =
      in.switches.uses_reject ? dfa.accept[d].list != nullptr : dfa.accept[d].number != 0;
  if (accepting) return;
  ++dfa.backtrack_state_count;
  FILE* report = in.backtrack_file;
  if (!in.switches.opt_backtrack_report || report == nullptr) return;
  fprintf(report, "State #%d is non-accepting -\n", d);
  list_rule_lines(report, dfa, in, d);
  list_state_transitions(report, in.ecs, vector);
  fputc('\n', report);
}

// The lines of the rules d's NFA states were made for: the first 100
// distinct ones met, ascending, eight to a row.
void list_rule_lines(FILE* file, const DfaStore& dfa, const DfaInputs& in, int d) {
  int lines[MAX_LISTED_RULE_LINES + 1];
  int count = 0;
  for (int i = 1; i <= dfa.set_size[d] && count < MAX_LISTED_RULE_LINES; ++i) {
    int rule = in.nfa.rule_of_state[dfa.nfa_set[d][i]];
    if (rule == 0) continue;  // a start condition's own state belongs to no rule
    int line = in.rules.rule_line[rule];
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
void list_state_transitions(FILE* file, const EquivalenceClasses& ecs, const int* vector) {
  int moves[CHAR_SET_MAX];
  for (int c = 0; c < CHAR_SET_SIZE; ++c) moves[c] = vector[std::abs(ecs.ec_prev[c])];
  fputs(" out-transitions: ", file);
  list_char_set(file, moves);
  for (int c = 0; c < CHAR_SET_SIZE; ++c) moves[c] = moves[c] == 0;
  fputs("\n jam-transitions: EOF ", file);
  list_char_set(file, moves);
  fputc('\n', file);
}

// A state inside the trail of a variable trailing-context rule that also
// accepts the head of such a rule cannot tell where the head ended.
void check_dangerous_trailing(const DfaInputs& in, const int* set, int n, const int* accepts,
                              int nacc) {
  const NfaStore& nfa = in.nfa;
  int trail_rule = 0;
  for (int i = 1; i <= n && trail_rule == 0; ++i) {
    int s = set[i];
    if (nfa.state_kind[s] == STATE_TRAILING &&
        in.rules.rule_kind[nfa.rule_of_state[s]] == RULE_VARIABLE_TRAILING)
      trail_rule = nfa.rule_of_state[s];
  }
  if (trail_rule == 0) return;
  for (int j = 1; j <= nacc; ++j) {
    if (accepts[j] & HEAD_ACCEPT_FLAG) {
      fprintf(in.diag.stream, "%s: Dangerous trailing context in rule at line %d\n",
              in.diag.program_name, in.rules.rule_line[trail_rule]);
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
// checked for backtracking and handed to the table stage: a full-table row
// (written at once), a fast-table row, or the compressor, which also hears
// the state's most common target (the first recorded target with the highest
// frequency). After the last state the stores are finished (finish_dfa), so
// that the writers only format them.

namespace {

// CODE_TABLE keeps every row for the code writer (-G) instead of packing it.
enum TableKind { COMPRESSED_TABLE, FULL_TABLE, FAST_TABLE, CODE_TABLE };

TableKind table_kind_of(const Switches& switches) {
  return switches.opt_code         ? CODE_TABLE
         : switches.opt_full_table ? FULL_TABLE
         : switches.opt_fast_table ? FAST_TABLE
                                   : COMPRESSED_TABLE;
}

// note [Held full-table rows]
//
// A full table's rows are written as the states are made, but their element
// type (short, or int past FULL_TABLE_STATE_LIMIT states) is known only once
// the last state is. The rows therefore go to a temporary file, and the
// header and the rows are copied into the code file at the end. Where no
// temporary file can be made, the rows go straight to the code file under a
// short header, and a table of more states than a short holds ends the run.
constexpr int FULL_TABLE_STATE_LIMIT = 32766;
// The most states -G writes as code: past it the code takes the C compiler
// minutes (see docs/codegen.md for the measured times).
constexpr int CODE_STATE_LIMIT = 20000;
constexpr size_t HELD_ROWS_BUFFER = 1 << 20;  // the temporary file's stream buffer

// Appends the whole of `from` to `to`. The rows are part of the code file,
// so a held file that could not be written whole fails like the code file.
void append_held_text(FILE* from, FILE* to) {
  if (fflush(from) != 0 || ferror(from) != 0 || fseek(from, 0, SEEK_SET) != 0)
    report_fatal("error occurred when writing output file");
  char block[1 << 16];
  size_t got;
  while ((got = fread(block, 1, sizeof block, from)) > 0) fwrite(block, 1, got, to);
  if (ferror(from) != 0) report_fatal("error occurred when writing output file");
}

// The work areas of one subset construction, made by construct_dfa for its
// length.
struct Construction {
  DfaInputs& in;
  DfaStore& dfa;
  TableStore& tables;
  ArrayWriter& arrays;
  const TableKind table_kind;
  const int symbols;          // the DFA's symbols, 1 .. symbols: the equivalence classes
  int full_table_width = 0;   // columns of a full-table row
  int start_state_count = 0;  // states 1 .. start_state_count are start states

  FILE* held_rows = nullptr;  // the full table's rows until the end (note [Held full-table rows])
  FILE* code_file = nullptr;  // the array writer's stream while the rows are held

  int* work_set = nullptr;  // closure_capacity entries, shared with epsclosure
  int* accepts = nullptr;   // accepting numbers of the closure, closure_capacity entries

  // Working vectors over symbols 0 .. CHAR_SET_SIZE.
  int state_vector[CHAR_SET_MAX + 1] = {};   // the current state's target on each symbol
  int symbol_marks[CHAR_SET_MAX + 1] = {};   // sympartition: the state moves on the symbol
  int group_links[CHAR_SET_MAX + 1] = {};    // sympartition: previous symbol of the group, 0 first
  int target_entry[CHAR_SET_MAX + 1] = {};   // entry of the symbol's target in the target list
  int listed_target[CHAR_SET_MAX + 1] = {};  // target list: entries 1 .. target_count
  int target_frequency[CHAR_SET_MAX + 1] = {};  // occurrences of each listed target
  int target_count = 0;

  Construction(DfaInputs& inputs, DfaStore& dfa_store, TableStore& table_store,
               ArrayWriter& array_writer)
      : in(inputs),
        dfa(dfa_store),
        tables(table_store),
        arrays(array_writer),
        table_kind(table_kind_of(inputs.switches)),
        symbols(inputs.ecs.ec_count) {}
  GORM_STORE_NOT_COPIED(Construction);
  ~Construction() {
    release_tables(work_set, accepts);
    release_held_rows();
  }
  void release_held_rows() {
    if (held_rows == nullptr) return;
    fclose(held_rows);
    held_rows = nullptr;
    arrays.out = code_file;
  }

  // Made once the object stands, so that its destructor frees whatever
  // was made when a failure ends the run.
  void allocate_work_areas() {
    allocate_table(work_set, dfa.closure_capacity);
    allocate_table(accepts, dfa.closure_capacity);
    memset(accepts, 0, static_cast<size_t>(dfa.closure_capacity) * sizeof(int));
  }
  bool wants_nul_table() const;
  void note_new_state(int d, int n, int nacc);
  int close_and_enter(int n);
  void make_start_states();
  int record_target(int target);
  int compute_transitions(int d);
  void most_common_target(int* target, int* frequency) const;
  void hand_off(int d);
  void process_state(int d);
  void begin_tables();
  void finish_tables();
};

// NUL gets a table of its own when its class is the last one and alone, and
// the rows are as wide as the character set or (full table) a power of two.
bool Construction::wants_nul_table() const {
  if (table_kind == FAST_TABLE || table_kind == CODE_TABLE || in.ecs.ec_prev[0] != symbols)
    return false;
  if (symbols == CHAR_SET_SIZE) return true;
  if (table_kind != FULL_TABLE) return false;
  for (int p = 1; p <= CHAR_SET_SIZE; p *= 2)
    if (symbols == p) return true;
  return false;
}

// Counts a state just created from the closed work set, and ends the run
// when the construction passes a bound set by the embedding program or the
// full table's element type.
void Construction::note_new_state(int d, int n, int nacc) {
  dfa.set_words += n;
  note_dfa_states(dfa.progress, dfa.dfa_count);
  if (table_kind == FULL_TABLE && held_rows == nullptr && dfa.dfa_count > FULL_TABLE_STATE_LIMIT)
    report_error_int("too many DFA states for a full table (> %d); use -C or -CF",
                     FULL_TABLE_STATE_LIMIT);
  if (table_kind == CODE_TABLE && dfa.dfa_count > CODE_STATE_LIMIT)
    report_error_int("too many DFA states for -G (> %d); use the tables", CODE_STATE_LIMIT);
  if (dfa.dfa_state_limit > 0 && dfa.dfa_count > dfa.dfa_state_limit)
    report_error_int("DFA too large: more than %d states", dfa.dfa_state_limit);
  if (dfa.dfa_set_word_limit > 0 && dfa.set_words > dfa.dfa_set_word_limit)
    report_error_int("DFA too large: more than %d NFA states in its sets", dfa.dfa_set_word_limit);
  dfa.accept_entries += in.switches.uses_reject ? dfa.accept_count[d] : nacc;
  if (in.switches.has_variable_trailing_context && nacc > 0)
    check_dangerous_trailing(in, work_set, n, accepts, nacc);
}

// Closes work_set[1 .. n] and returns its DFA state.
int Construction::close_and_enter(int n) {
  int nacc = 0, hash = 0, d = 0;
  work_set = epsclosure(dfa, in.nfa, work_set, n, accepts, nacc, hash);
  if (snstods(dfa, in, work_set, n, accepts, nacc, hash, d)) note_new_state(d, n, nacc);
  return d;
}

void Construction::make_start_states() {
  const StartConditionTable& conditions = in.conditions;
  for (int k = 1; k <= conditions.condition_count; ++k) {
    work_set[1] = conditions.start_machine[k];
    close_and_enter(1);
    work_set[1] = make_branch(in.nfa, conditions.bol_start_machine[k], conditions.start_machine[k]);
    close_and_enter(1);
  }
  start_state_count = dfa.dfa_count;
  if (table_kind == FAST_TABLE) return;
  if (!snstods(dfa, in, work_set, 0, accepts, 0, 0, dfa.end_buffer_state))
    report_fatal("could not create unique end-of-buffer state");
  ++dfa.accept_entries;
  start_state_count = dfa.end_buffer_state;
}

// Records the target of a group's lowest symbol; returns its entry in the
// target list (the first one with this target).
int Construction::record_target(int target) {
  listed_target[++target_count] = target;
  target_frequency[target_count] = 1;
  int entry = 1;
  while (listed_target[entry] != target) ++entry;
  return entry;
}

// Fills state_vector with d's moves; returns their number.
int Construction::compute_transitions(int d) {
  sympartition(in, dfa.nfa_set[d], dfa.set_size[d], symbol_marks, group_links);
  int transitions = 0;
  target_count = 0;
  for (int k = 1; k <= symbols; ++k) {
    if (!symbol_marks[k]) continue;
    symbol_marks[k] = 0;
    int previous = group_links[k];  // a lower symbol of the group, whose move is known
    if (previous == 0) {
      int n = symfollowset(in, dfa.nfa_set[d], dfa.set_size[d], k, work_set);
      state_vector[k] = close_and_enter(n);
      target_entry[k] = record_target(state_vector[k]);
      ++dfa.unique_transitions;
    } else {
      state_vector[k] = state_vector[previous];
      target_entry[k] = target_entry[previous];
      ++target_frequency[target_entry[k]];
      ++dfa.duplicate_transitions;
    }
    if (in.switches.opt_trace) fprintf(in.diag.stream, "\t%d\t%d\n", k, state_vector[k]);
    ++transitions;
    group_links[k] = 0;
  }
  return transitions;
}

// The first listed target with the highest frequency, and that frequency.
void Construction::most_common_target(int* target, int* frequency) const {
  *target = 0;
  *frequency = 0;
  for (int i = 1; i <= target_count; ++i) {
    if (target_frequency[i] <= *frequency) continue;
    *target = listed_target[i];
    *frequency = target_frequency[i];
  }
}

void Construction::hand_off(int d) {
  int count = 0;
  for (int k = 1; k <= symbols; ++k)
    if (state_vector[k] != 0) ++count;
  if (table_kind == FULL_TABLE) {
    emit_full_table_row(arrays, state_vector, d, full_table_width, dfa.end_buffer_state);
    if (held_rows != nullptr && ferror(held_rows) != 0)  // the temporary file's disk is full
      report_fatal("error occurred when writing output file");
  } else if (table_kind == FAST_TABLE) {
    place_fast_row(tables, dfa, state_vector, d, count);
  } else if (table_kind == CODE_TABLE) {
    dfa.code_rows.insert(dfa.code_rows.end(), state_vector, state_vector + dfa.code_row_width);
  } else if (d == dfa.end_buffer_state) {
    push_single_transition(tables, dfa, d, 0, 0, JAM_MARK);
  } else {
    int common = 0, frequency = 0;
    most_common_target(&common, &frequency);
    compress_state(tables, dfa, state_vector, d, count, common, frequency);
  }
}

void Construction::process_state(int d) {
  std::fill(state_vector, state_vector + symbols + 1, 0);
  if (in.switches.opt_trace) fprintf(in.diag.stream, "state # %d:\n", d);
  dfa.transition_pairs += compute_transitions(d);
  if (in.switches.opt_case_insensitive && !in.switches.opt_equiv_classes)
    for (int c = 'A'; c <= 'Z'; ++c) state_vector[c] = state_vector[c + 'a' - 'A'];
  if (d > start_state_count) check_backtracking(dfa, in, d, state_vector);
  if (dfa.nul_target != nullptr) {
    dfa.nul_target[d] = state_vector[in.ecs.nul_class];
    state_vector[in.ecs.nul_class] = 0;
  }
  hand_off(d);
}

void Construction::begin_tables() {
  release_tables(dfa.nul_target);
  if (wants_nul_table()) allocate_table(dfa.nul_target, dfa.dfa_room);
  if (table_kind == CODE_TABLE) {
    dfa.code_rows.clear();
    dfa.code_row_width = symbols + 1;
  } else if (table_kind == FAST_TABLE) {
    place_fast_row(tables, dfa, state_vector, 0, 0);  // state 0: no moves at all
  } else if (table_kind == FULL_TABLE) {
    full_table_width = dfa.nul_target != nullptr ? symbols : symbols + 1;
    held_rows = tmpfile();
    if (held_rows != nullptr) setvbuf(held_rows, nullptr, _IOFBF, HELD_ROWS_BUFFER);
    if (held_rows == nullptr) {
      begin_full_table(arrays, full_table_width);
      return;
    }
    code_file = arrays.out;
    arrays.out = held_rows;
    begin_full_table_rows(arrays, full_table_width);
  }
}

void Construction::finish_tables() {
  if (table_kind == FULL_TABLE) {
    end_table(arrays);
    if (held_rows == nullptr) return;
    write_full_table_header(code_file, full_table_width, dfa.dfa_count);
    append_held_text(held_rows, code_file);
    release_held_rows();
  } else if (table_kind == COMPRESSED_TABLE) {
    compress_templates(tables, dfa);
    for (int i = tables.single_top; i >= 1; --i)
      place_single_transition(tables, dfa, tables.single_state[i], tables.single_symbol[i],
                              tables.single_target[i], tables.single_default[i]);
    make_jam_entry(tables, dfa);
  }
}

}  // namespace

// See note [Subset construction].
void construct_dfa(DfaInputs& in, DfaStore& dfa, TableStore& tables, ArrayWriter& arrays) {
  Construction work(in, dfa, tables, arrays);
  work.allocate_work_areas();
  dfa.end_buffer_state = 0;

  if (in.switches.opt_trace) {
    const StartConditionTable& conditions = in.conditions;
    dump_nfa(in.diag.stream, in.nfa,
             conditions.condition_count > 0 ? conditions.start_machine[1] : 0,
             choose_trailing_masks(in.rules).head);
    fputs("\n\nDFA Dump:\n\n", in.diag.stream);
  }
  init_table_store(tables, in.ecs.ec_count, in.switches.opt_meta_equiv_classes != 0);
  work.begin_tables();
  work.make_start_states();
  for (int d = 1; d <= dfa.dfa_count; ++d) work.process_state(d);
  work.finish_tables();
}

// The end-of-buffer state accepts the end-of-buffer action, rule_count + 1:
// the full table's yy_accept and the compressed tables' yy_accept or, with
// REJECT, yy_acclist hold it (the fast table has no such state: its
// end-of-buffer pseudo-state carries the action). The compressed matcher
// always has its backing-up code, so it counts as a state that backs up.
void finish_dfa(DfaStore& dfa, TableStore& tables, const Switches& switches,
                const RuleTable& rules) {
  int end_of_buffer_action = rules.rule_count + 1;
  switch (table_kind_of(switches)) {
    case FULL_TABLE:
    case CODE_TABLE: dfa.accept[dfa.end_buffer_state].number = end_of_buffer_action; break;
    case FAST_TABLE: finish_fast_tables(tables, dfa, end_of_buffer_action); break;
    case COMPRESSED_TABLE:
      if (switches.uses_reject) {
        int* eob_list;
        allocate_table(eob_list, 2);
        eob_list[0] = 0;
        eob_list[1] = end_of_buffer_action;
        dfa.accept[dfa.end_buffer_state].list = eob_list;
        dfa.accept_count[dfa.end_buffer_state] = 1;
      } else {
        dfa.accept[dfa.end_buffer_state].number = end_of_buffer_action;
      }
      ++dfa.backtrack_state_count;
      finish_compressed_tables(tables, dfa);
      if (tables.locality_layout_states > 0 && dfa.dfa_count >= tables.locality_layout_states)
        lay_out_for_locality(tables, dfa);
      break;
  }
}

void build_dfa(DfaInputs& in, DfaStore& dfa, TableStore& tables, ArrayWriter& arrays) {
  construct_dfa(in, dfa, tables, arrays);
  finish_dfa(dfa, tables, in.switches, in.rules);
}
