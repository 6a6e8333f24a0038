// The DFA state store and the subset construction. Interface: build_dfa.
#include "gormdefs.h"

int dfa_count = 0;
int dfa_capacity = 0;
int** nfa_set = nullptr;
int* set_size = nullptr;
int* set_hash = nullptr;
int* accept = nullptr;
int* accept_count = nullptr;
int* row_base = nullptr;
int* row_default = nullptr;
int closure_capacity = 0;
int transition_pairs = 0, set_words = 0, unique_transitions = 0, duplicate_transitions = 0;
int hash_collisions = 0, hash_collisions_saved = 0, equal_dfas = 0, accept_entries = 0;
int backtrack_state_count = 0;

// The subset construction is not built yet; the run goes on without a DFA.
void build_dfa() {}
