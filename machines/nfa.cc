// The NFA store and the rule table.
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

int rule_count = 0;
int rule_capacity = 0;
int* rule_kind = nullptr;
int* rule_line = nullptr;
