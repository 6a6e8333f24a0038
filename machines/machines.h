// The machines stage: character classes, equivalence classes and the NFA of
// the rules, built while the specification is read and read by the subset
// construction. Interface: the class, equivalence-class and NFA routines at
// the end of this header.
#ifndef GORM_MACHINES_MACHINES_H
#define GORM_MACHINES_MACHINES_H

#include <cstdio>

#include "gormdefs.h"

// CharClassTable: classes 1 .. class_count, members back to back in class_pool.
struct CharClassTable {
  int class_count = 0;
  int class_capacity = 0;
  int* class_start = nullptr;      // pool index of each class's first member
  int* class_length = nullptr;     // number of members of each class
  int* class_negated = nullptr;    // 1 if the class was written with a leading caret
  unsigned char* class_pool = nullptr;  // members of all classes, one byte each
  int pool_capacity = 0;
  int class_room = 0, pool_room = 0;  // entries allocated (note [Reserved room] in gormdefs.h)
  int class_reuses = 0;            // classes found again in the class cache
  int growths = 0;                 // enlargements of these arrays

  CharClassTable();  // the arrays at their initial capacities
  GORM_STORE_NOT_COPIED(CharClassTable);
  ~CharClassTable();
};

// EquivalenceClasses: slots 1 .. CHAR_SET_SIZE (slot CHAR_SET_SIZE is NUL).
struct EquivalenceClasses {
  int ec_next[CHAR_SET_MAX + 1] = {};  // next slot of the same class, 0 at the end
  int ec_prev[CHAR_SET_MAX + 1] = {};  // previous slot; after numbering the signed class
  int ec_count = 0;                    // number of equivalence classes
  int nul_class = 0;                   // DFA symbol of the NUL character
  // Member positions already placed in a new class by update_ecs_for_class;
  // all clear between calls.
  unsigned char position_marks[CHAR_SET_MAX] = {};
  // The "%t" table: the row of each character code (+n first member of row
  // n, -n the others), or nullptr when the classes are computed.
  int* translation_table = nullptr;
  int translation_class_count = 0;

  EquivalenceClasses() = default;
  GORM_STORE_NOT_COPIED(EquivalenceClasses);
  ~EquivalenceClasses();
};

constexpr int STATE_NORMAL = 1;    // state_kind: made outside a trailing context
constexpr int STATE_TRAILING = 2;  // state_kind: made for a trailing context

// NfaStore: NFA states 1 .. state_count.
struct NfaStore {
  int state_count = 0;
  int state_capacity = 0;
  int* lowest_state = nullptr;       // lowest state of the machine a state heads
  int* highest_state = nullptr;      // highest state of that machine
  int* final_state = nullptr;        // final state of the machine a state heads
  int* transition_symbol = nullptr;  // character, -class, or EPSILON_SYMBOL
  int* out1 = nullptr;               // first out-transition target, 0 if none
  int* out2 = nullptr;               // second out-transition target, 0 if none
  int* accept_number = nullptr;      // accepting number, 0 if not accepting
  int* rule_of_state = nullptr;      // rule the state was made for
  int* state_kind = nullptr;         // part of the rule the state belongs to
  int epsilon_states = 0;
  int double_epsilon_transitions = 0;
  int current_rule = 0;                     // rule_of_state given to new states
  int current_state_kind = STATE_NORMAL;    // state_kind given to new states
  int growths = 0;
  // The refused number of states: the arrays never grow past max_states - 2
  // entries. A test lowers it to reach the limit quickly.
  int max_states = MAX_NFA_STATES;

  NfaStore();
  GORM_STORE_NOT_COPIED(NfaStore);
  ~NfaStore();
};

constexpr int RULE_NORMAL = 0;             // rule_kind: no variable trailing context
constexpr int RULE_VARIABLE_TRAILING = 1;  // rule_kind: head and trail both variable

// The action switch of a scanner with thousands of rules goes in blocks of
// 1 << ACTION_BLOCK_SHIFT action numbers (see note [Blocked dispatch] in
// writer/dispatch.cc). Kinds of the case labels of the action file that
// block needs to know:
constexpr int ACTION_BLOCK_SHIFT = 10;
constexpr unsigned char LABEL_OPENS_BLOCK = 0;  // a rule's, the first of its block
constexpr unsigned char LABEL_JUMPED_TO = 1;    // a rule's, in the block of an earlier rule
constexpr unsigned char LABEL_OF_EOF = 2;       // an end-of-file label

// Those labels, in the order written: where each begins in the action file
// and its kind; `valid` is cleared when a position could not be read. The
// blocks are found by these offsets, never by the labels' text, which an
// action may contain as well.
struct ActionLabels {
  long* offset = nullptr;
  unsigned char* kind = nullptr;
  int count = 0;
  int capacity = 0;
  bool valid = true;
  int block = 0;               // the block of the labels written last
  bool falls_through = false;  // the text written last can run into the next label

  ActionLabels() = default;
  GORM_STORE_NOT_COPIED(ActionLabels);
  ~ActionLabels();
};

// RuleTable: rules 1 .. rule_count.
struct RuleTable {
  int rule_count = 0;
  int rule_capacity = 0;
  int rule_limit = MAX_RULES;  // most rules a run may have
  int* rule_kind = nullptr;  // kind of trailing context of each rule
  int* rule_line = nullptr;  // specification line of each rule
  int* rule_newline = nullptr;  // 1 when the rule's text can hold a newline
  int growths = 0;
  ActionLabels labels;  // the case labels in the action file

  RuleTable();
  GORM_STORE_NOT_COPIED(RuleTable);
  ~RuleTable();
};

// The stores of this stage, as the run holds them.
struct Machines {
  CharClassTable classes;
  EquivalenceClasses ecs;
  NfaStore nfa;
  RuleTable rules;
};

// ------------------------------------------------------------ machines/ccl.cc
int new_class(CharClassTable& classes);
void add_to_class(CharClassTable& classes, int cls, int ch);
void negate_class(CharClassTable& classes, int cls);
void list_char_set(FILE* stream, const int* set);
// The named classes of a bracket, see note [POSIX classes] in machines/ccl.cc:
// the number of the class `name` (length characters, no NUL needed), 0 if
// there is none; its name; its members as ascending lo, hi pairs ended by -1.
int find_posix_class(const char* name, int length);
const char* posix_class_name(int number);
const int* posix_class_ranges(int number);

// ------------------------------------------------------------ machines/ecs.cc
// The list routines are generic over a pair of link arrays so that the table
// compressor can build meta-equivalence classes with them; `marks` is the
// caller's array of CHAR_SET_MAX cleared member marks.
void update_ecs_for_char(int slot, int* next, int* prev);
void update_ecs_for_class(const unsigned char* members, int count, int* next, int* prev,
                          int limit, int nul_value, unsigned char* marks);
int number_ecs(int* next, int* prev, int size);
int number_translation_classes(EquivalenceClasses& ecs);
void convert_classes_to_ecs(CharClassTable& classes, const EquivalenceClasses& ecs);
void link_initial_ecs(EquivalenceClasses& ecs, bool equiv_classes);
// Numbers the classes once the specification is read: from the %t table when
// there is one, else computed with `equiv_classes`, else one per character;
// then rewrites the character classes' members as class numbers.
void finish_equivalence_classes(EquivalenceClasses& ecs, CharClassTable& classes,
                                bool equiv_classes);
// The classes as the yy_ec table lists them: non-negative, and under -i the
// upper-case letters in the class of their lower-case ones.
void fold_equivalence_classes(EquivalenceClasses& ecs, bool case_insensitive);

// ------------------------------------------------------------ machines/nfa.cc
// A new state takes nfa.current_rule and nfa.current_state_kind. A state on
// one character does not refine the equivalence classes itself: the reader
// does (see refine_ecs_for_char in the grammar).
int new_nfa_state(NfaStore& nfa, int sym);
void mkxtion(NfaStore& nfa, int from, int to);
int concat_machines(NfaStore& nfa, int first, int last);
int make_branch(NfaStore& nfa, int first, int second);
int make_alternation(NfaStore& nfa, int first, int second);
int make_optional(NfaStore& nfa, int mach);
int make_positive_closure(NfaStore& nfa, int mach);
int make_closure(NfaStore& nfa, int mach);
int make_repeat(NfaStore& nfa, int mach, int lb, int ub);  // ub -1: no upper bound
int copy_single_machine(NfaStore& nfa, int mach, int n);
int dupmachine(NfaStore& nfa, int mach);
void add_accepting_rule(NfaStore& nfa, int mach, int number);
void mark_beginning_as_normal(NfaStore& nfa, int s);
bool matches_empty(const NfaStore& nfa, int mach);
// Opens rule rule_count + 1 at specification line `line`; returns its number.
int start_new_rule(RuleTable& rules, int line);
// Called before the case label of `rule` goes to `action_file`; `bar_action`:
// the rule's action is "|", so its label runs into the next one.
void note_rule_label(RuleTable& rules, FILE* action_file, int rule, bool bar_action);
// Called before an end-of-file label goes to `action_file`.
void note_eof_label(RuleTable& rules, FILE* action_file);
// Whether a match of the rule whose states are first .. last can consume a
// newline; see the routine in machines/nfa.cc for `trail_consumed` and
// `given_back`.
bool can_take_newline(const NfaStore& nfa, const CharClassTable& classes, int first, int last,
                      bool trail_consumed, int given_back);
// Lists every state; a head's accepting number is shown with `head_flag`, the
// run's head flag, in place of HEAD_ACCEPT_FLAG.
void dump_nfa(FILE* out, const NfaStore& nfa, int start, int head_flag);

#endif  // GORM_MACHINES_MACHINES_H
