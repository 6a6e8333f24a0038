// The DFA stage: the subset construction over the rules' NFA. It numbers the
// DFA states, checks them for backing up, and hands every state's row to the
// table stage (compress/) or, for the full table, to the array writer as the
// row is made. Interface: build_dfa and the construction's steps below.
#ifndef GORM_DFA_DFA_H
#define GORM_DFA_DFA_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "driver/options.h"
#include "driver/progress.h"
#include "driver/report.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "reader/reader.h"

struct TableStore;   // compress/compress.h
struct ArrayWriter;  // writer/writer.h

// Accepting data of a DFA state. Without REJECT (uses_reject 0) only `number`
// is used: the lowest accepting number, 0 if none. With uses_reject only
// `list` is: every accepting number, entries 1 .. accept_count, ascending
// and each once, nullptr if none.
struct AcceptData {
  int number;
  int* list;
};

// Counts kept under a 64-bit key in an open-addressed table: a slot whose
// count is 0 is empty.
struct KeyCounts {
  struct Slot {
    uint64_t key;
    int count;
  };
  std::vector<Slot> slots;  // a power of two of them, or none
  size_t used = 0;          // slots with a count
};

// A slot of the state index: a state and the fingerprint of its hash, size
// and set, kept together so that a probe reads one place.
struct IndexSlot {
  uint64_t fingerprint;
  int state;  // 0 for an empty slot
};

// The index of the DFA states by their sets; see note [State index] in
// dfa/dfa.cc. Each vector indexed by state has at least entries 0 ..
// indexed_states.
struct StateIndex {
  int indexed_states = 0;             // states 1 .. indexed_states are in the index
  std::vector<IndexSlot> slots;       // open-addressed by fingerprint
  std::vector<int> same_hash_before;  // per state: earlier states with its hash
  std::vector<int> same_size_before;  // per state: earlier states with its hash and size
  KeyCounts hash_counts;              // states per hash
  KeyCounts size_counts;              // states per hash and size
};

// DfaStore: DFA states 1 .. dfa_count. The rows of the packed tables are
// indexed like the states and continue past them (the jam state dfa_count + 1,
// then the templates), so the table stage fills row_base and row_default and
// grows the store through grow_dfa_store.
struct DfaStore {
  int dfa_count = 0;             // DFA states 1 .. dfa_count
  int dfa_capacity = 0;          // entries of every per-state array
  int dfa_room = 0;              // entries allocated, at least the capacity (note [Reserved room])
  int** nfa_set = nullptr;       // NFA states of each DFA state, entries 1 .. set_size, ascending
  int* set_size = nullptr;       // number of NFA states of each DFA state's set
  int* set_hash = nullptr;       // sum of the NFA states the closure collected
  AcceptData* accept = nullptr;  // accepting data of each state (see AcceptData)
  int* accept_count = nullptr;   // length of the accept list (REJECT), else 0
  int* row_base = nullptr;       // base of each row in the packed table
  int* row_default = nullptr;    // default link of each row
  int* nul_target = nullptr;  // move of each state on NUL when NUL has its own table, else nullptr
  int end_buffer_state = 0;   // state entered on the end-of-buffer symbol; 0 for the fast table
  // With -G: each state's target (0 for none) on every DFA symbol, a row of
  // code_row_width entries per state from state 1 on (row s at (s - 1) *
  // code_row_width, symbol k at k); empty without -G.
  std::vector<int> code_rows;
  int code_row_width = 0;
  int closure_capacity = 0;   // capacity of the construction's work set
  // Counts of the construction for the -v statistics: moves made, NFA states
  // of all sets, moves computed and copied within a symbol group, lookups
  // that met an equal hash (compared, or told apart by size), sets found
  // again, and accepting numbers (the list entries of yy_acclist with REJECT).
  // The counts that grow with the moves and sets are 64-bit: a DFA of
  // millions of states passes an int.
  long long transition_pairs = 0, set_words = 0, unique_transitions = 0, duplicate_transitions = 0;
  long long hash_collisions = 0, hash_collisions_saved = 0, equal_dfas = 0;
  int accept_entries = 0;
  // States that make the scanner back up; finish_dfa adds one for the
  // compressed tables, whose matcher always backs up.
  int backtrack_state_count = 0;
  // Bounds of the subset construction, 0 for none (the default): the number
  // of DFA states and the NFA states of all their sets together. A program
  // that runs the generator on arbitrary input sets them; a run that passes
  // one ends with a user error.
  int dfa_state_limit = 0;
  int dfa_set_word_limit = 0;
  // Where the construction tells how far it has come (-v), else nullptr.
  Progress* progress = nullptr;
  StateIndex index;  // finds a state by its set (see note [State index] in dfa/dfa.cc)
  // The epsilon closure's stack: entries 1 .. top, closure_stack_capacity entries.
  int* closure_stack = nullptr;
  int closure_stack_capacity = 0;
  // The closure's visit stamps, one per NFA state, and the current closure's
  // generation (see note [Epsilon closure] in dfa/dfa.cc).
  std::vector<uint32_t> closure_visits;
  uint32_t closure_generation = 0;
  int growths = 0;  // enlargements of the per-state arrays and of the closure's arrays

  DfaStore();  // the arrays at their initial capacities
  GORM_STORE_NOT_COPIED(DfaStore);
  ~DfaStore();  // the state sets and REJECT lists too
};

// What the subset construction reads. The NFA is written only when each
// condition's start machines are joined.
struct DfaInputs {
  NfaStore& nfa;
  const CharClassTable& classes;
  const EquivalenceClasses& ecs;
  const StartConditionTable& conditions;
  const RuleTable& rules;
  const Switches& switches;
  const Diagnostics& diag;
  FILE* backtrack_file;  // lex.backtrack with -b, else nullptr
};

// See note [Subset construction] in dfa/dfa.cc. Fills the DFA store and the
// table store (or, for the full table, writes yy_nxt through `arrays`) and
// finishes both so that the writers only format them: the end-of-buffer state
// accepts the end-of-buffer action, the compressed tables always back up,
// the fast table has room for its end-of-buffer pseudo-state.
void build_dfa(DfaInputs& in, DfaStore& dfa, TableStore& tables, ArrayWriter& arrays);

void grow_dfa_store(DfaStore& dfa);  // every per-state array grows by DFA_GROWTH

// The two halves of build_dfa, exported for tests: the construction, which
// leaves the rows as the table stage placed them, and the finishing steps
// after the last state (the end-of-buffer state's accepting data, the
// compressed tables' backing up, finish_compressed_tables or
// finish_fast_tables as the table kind asks).
void construct_dfa(DfaInputs& in, DfaStore& dfa, TableStore& tables, ArrayWriter& arrays);
void finish_dfa(DfaStore& dfa, TableStore& tables, const Switches& switches,
                const RuleTable& rules);

// The steps of the subset construction. Sets and accept lists are 1-based
// and hold at most closure_capacity - 1 entries; epsclosure may reallocate
// the work set and the accept collection (both closure_capacity entries).
int* epsclosure(DfaStore& dfa, const NfaStore& nfa, int* set, int& n, int*& accepts, int& nacc,
                int& hash);
int snstods(DfaStore& dfa, const DfaInputs& in, int* set, int n, const int* accepts, int nacc,
            int hash, int& state);
int symfollowset(const DfaInputs& in, const int* set, int n, int sym, int* out);
void sympartition(const DfaInputs& in, const int* set, int n, int* marks, int* links);
void check_backtracking(DfaStore& dfa, const DfaInputs& in, int d, const int* vector);
void check_dangerous_trailing(const DfaInputs& in, const int* set, int n, const int* accepts,
                              int nacc);
void list_rule_lines(FILE* file, const DfaStore& dfa, const DfaInputs& in, int d);
void list_state_transitions(FILE* file, const EquivalenceClasses& ecs, const int* vector);

#endif  // GORM_DFA_DFA_H
