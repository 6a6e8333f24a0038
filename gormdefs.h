// Shared definitions of the generator: constants, the global stores that more
// than one stage reads or writes, and the routines the stages call across
// folders. Each store is a set of parallel arrays sharing one capacity.
#ifndef GORM_GORMDEFS_H
#define GORM_GORMDEFS_H

#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------- constants

constexpr int CHAR_SET_MAX = 256;      // largest input character set; sizes fixed arrays
constexpr int EPSILON_SYMBOL = 257;    // transition symbol of an epsilon NFA state
constexpr int MAX_RULES = 8191;        // rule numbers must fit beside the trailing masks
constexpr int MAX_NFA_STATES = 32000;  // NFA state numbers must fit the generated tables
constexpr int YY_TRAILING_MASK = 0x2000;       // accept-list flag: trailing part of a rule
constexpr int YY_TRAILING_HEAD_MASK = 0x4000;  // accepting number of a variable-trail head
constexpr int JAM_MARK = -32766;        // default link that stands for the jam state
constexpr int SAME_AS_PROTOTYPE = -1;   // unchanged entry of a difference vector
constexpr int NO_EC_LINK = -32767;      // ec_next of a slot when classes are off: no link
constexpr int MESSAGE_BUFFER_SIZE = 5120;  // bound of every formatted diagnostic

// Initial capacities and growth increments of the growable tables.
constexpr int INITIAL_CLASS_CAPACITY = 100, CLASS_GROWTH = 100;
constexpr int INITIAL_POOL_CAPACITY = 500, POOL_GROWTH = 250;
constexpr int INITIAL_STATE_CAPACITY = 2000, STATE_GROWTH = 1000;
constexpr int INITIAL_RULE_CAPACITY = 100, RULE_GROWTH = 100;
constexpr int INITIAL_CONDITION_CAPACITY = 40, CONDITION_GROWTH = 40;
constexpr int INITIAL_DFA_CAPACITY = 1000, DFA_GROWTH = 1000;
constexpr int INITIAL_CLOSURE_CAPACITY = 750, CLOSURE_GROWTH = 750;
constexpr int INITIAL_NEXT_CHECK_CAPACITY = 2000, NEXT_CHECK_GROWTH = 2000;
constexpr int INITIAL_TEMPLATE_CAPACITY = 2500, TEMPLATE_GROWTH = 2500;

extern const char* const VERSION_TEXT;
extern const char* const DEFAULT_SKELETON_PATH;         // code skeleton
extern const char* const DEFAULT_HEADER_SKELETON_PATH;  // header skeleton

// ---------------------------------------------------------- GeneratorOptions

// Every command-line switch, and the switches the specification forces.
// Flags are 0 or 1; a text member that is nullptr was not given.
struct GeneratorOptions {
  int opt_full_table = 0;          // -f: full transition table
  int opt_fast_table = 0;          // -F: fast table of transition records
  int opt_equiv_classes = 1;       // equivalence classes
  int opt_meta_equiv_classes = 1;  // meta-equivalence classes
  int opt_interactive = 0;         // -I
  int opt_case_insensitive = 0;    // -i
  int opt_trace = 0;               // -T: dumps and token trace on the error stream
  int opt_backtrack_report = 0;    // -b: write lex.backtrack
  int opt_performance_report = 0;  // -p
  int opt_suppress_default_echo = 0;  // -s
  int opt_statistics = 0;          // -v
  int opt_line_directives = 1;     // cleared by -L
  int opt_debug_scanner = 0;       // -d
  int opt_to_stdout = 0;           // -t
  const char* temp_directory = nullptr;       // -a
  const char* code_file_option = nullptr;     // -o exactly as typed ("" counts)
  const char* header_file_path = nullptr;     // -h; "" asks for a derived name
  const char* include_file_path = nullptr;    // -g; defaults to the header name
  const char* skeleton_path = nullptr;        // -S
  const char* header_skeleton_path = nullptr; // -H
  int yymore_directive = 0;  // 1 declared used, 2 declared unused, 0 silent
  int reject_directive = 0;  // the same for REJECT
  int uses_yymore = 0;
  int uses_reject = 0;
  int reject_in_actions = 0;  // REJECT itself is used (before trailing context is folded in)
  int has_variable_trailing_context = 0;
  int beginning_of_line_used = 0;
};
extern GeneratorOptions options;
extern int CHAR_SET_SIZE;  // size of the input character set; always 256

// --------------------------------------------------------------- OutputFiles

struct OutputFiles {
  FILE* code_file = nullptr;            // standard output, reopened onto the code file
  const char* code_file_path = "lex.yy.c";
  int code_file_created = 0;            // the reopening onto code_file_path succeeded
  FILE* header_file = nullptr;          // separate header file, or code_file
  FILE* skeleton_file = nullptr;
  FILE* header_skeleton_file = nullptr;
  FILE* action_file = nullptr;          // temporary action file
  char* action_file_path = nullptr;     // unique name, set once the file exists
  FILE* backtrack_file = nullptr;       // lex.backtrack with -b
};
extern OutputFiles files;

// ---------------------------------------------------------- driver/main.cc

extern const char* invoked_name;  // first command-line word; prefix of messages
extern FILE* error_stream;        // standard error
extern char* run_start_text;      // time text taken when the run started

void start_run(int argc, char** argv);
// Releases everything a run allocated, closes what it left open, deletes its
// temporary action file and sets every store and counter as a fresh process
// has them, so that the next run in the same process behaves as the first.
// Standard output, which the run reopens onto the code file, stays as it is:
// the caller owns it. Built from the reset routines below, one per file.
void reset_run_state();
void reset_driver_state();
void read_specification();
void allocate_tables();
void resolve_derived_switches();
[[noreturn]] void finish_run(int status);
[[noreturn]] void print_usage(int status);
void write_statistics();
int run_generator(int argc, char** argv);

// ---------------------------------------------------------- driver/misc.cc

extern int array_growths;  // enlargements of any growable table

[[noreturn]] void report_error(const char* message);
[[noreturn]] void report_fatal(const char* message);
[[noreturn]] void report_error_int(const char* format, int value);
[[noreturn]] void report_error_str(const char* format, const char* text);
// Ends the process with `status`: every end of a run comes here. A program
// that runs the generator in-process sets end_process_hook; the hook must not
// return (it throws, so that the run unwinds back to its caller).
[[noreturn]] void end_process(int status);
extern void (*end_process_hook)(int status);
void* allocate_array(int count, int size);
void* grow_array(void* block, int count, int size);
char* copy_string(const char* text);
unsigned char* copy_unsigned_string(const unsigned char* text);
char* current_time_text();

// Typed front ends of the growable-array routines. Every store allocates its
// parallel arrays with allocate_table and enlarges them together with
// grow_table, which adds the store's increment to its capacity variable and
// counts one growth however many arrays the store has.
template <typename T>
void allocate_table(T*& array, int capacity) {
  array = static_cast<T*>(allocate_array(capacity, static_cast<int>(sizeof(T))));
}
template <typename... T>
void grow_table(int& capacity, int increment, T*&... arrays) {
  capacity += increment;
  ++array_growths;
  ((arrays = static_cast<T*>(grow_array(arrays, capacity, static_cast<int>(sizeof(T))))),
   ...);
}

// Frees the arrays of a store and leaves the pointers empty.
template <typename... T>
void release_tables(T*&... arrays) {
  ((free(arrays), arrays = nullptr), ...);
}

int text_is_lowercase(const char* text);
int text_is_uppercase(const char* text);
int lowercase_char(int c);
void sort_ints_ascending(int* a, int n);
void sort_chars(unsigned char* v, int n, int nul_last);
int parse_decimal(const char* text);
int parse_octal(const char* text);
int parse_hex(const char* text);
int char_is_hex_digit(int c);
int decode_escape(const unsigned char* s);
const char* printable_char_text(int c);

// ------------------------------------------------------------ reader/scan.cc

extern const char* input_file_name;  // "<stdin>" for standard input
extern int input_line_number;
extern int section_number;           // 1 definitions, 2 rules, 3 user code
extern int bar_action_seen;          // the last action was "|"
extern int remaining_input_count;    // specification files left, the current one included
extern char** remaining_input_files; // their names, the current one first
extern int* translation_table;       // "%t" rows per character, or nullptr
extern int translation_class_count;

void open_spec_input(const char* path);
int advance_input_file();

// Token codes of the specification scanner; single characters of a pattern
// are returned as their own code, the end of section 2 as -1, the end of the
// input as 0.
constexpr int TOK_CHAR = 258;            // token_value: character code
constexpr int TOK_NUMBER = 259;          // token_value: number of a repeat count
constexpr int TOK_SECTION_END = 260;     // the "%%" ending the definitions
constexpr int TOK_INCLUSIVE_DECL = 261;  // "%s"
constexpr int TOK_EXCLUSIVE_DECL = 262;  // "%x"
constexpr int TOK_BLANKS = 263;          // blanks inside a definitions line
constexpr int TOK_NAME = 264;            // text in token_name_text
constexpr int TOK_CACHED_CLASS = 265;    // token_value: class number
constexpr int TOK_EOF_RULE = 266;        // "<<EOF>>"

extern int token_value;                               // value of the last token
extern char token_name_text[MESSAGE_BUFFER_SIZE];     // text of the last TOK_NAME
int next_spec_token();
void reset_spec_scanner();  // the scanner as before a run

// ------------------------------------------------------------ reader/yylex.cc

int read_token();
// Where read_token takes its tokens from: the specification scanner, or a
// scripted source in tests (which sets token_value and token_name_text too).
extern int (*spec_token_source)();
extern int input_exhausted;      // the end of input was seen; the source is not called again
extern int trace_at_rule_start;  // -T: the next token begins a rule line
void reset_token_reader();

// ------------------------------------------------- reader/parse.y, reader/sym.cc

int parse_specification();
void reset_parser_state();

extern int syntax_error_seen;
void report_located(const char* message);
void report_syntax_error(const char* message);
void report_located_str(const char* format, const char* text);  // cut at MESSAGE_BUFFER_SIZE
void ignore_parser_message(const char* message);

// Chained hash tables of strings: one entry per key, never removed.
constexpr int SYMBOL_TABLE_SIZE = 101;  // buckets of every reader table
struct SymbolEntry {
  SymbolEntry* newer;         // entry added to the chain after this one, toward the head
  SymbolEntry* older;         // entry added before this one, nullptr for the last
  char* key;                  // owned copy
  unsigned char* text_value;  // definition text of a name, else nullptr
  int number_value;           // condition or class number, 0 for a name
};
extern const SymbolEntry empty_symbol_entry;  // what every miss returns

int hash_name(const char* key, int size);
int add_symbol(char* key, unsigned char* text_value, int number_value, SymbolEntry** table,
               int size);
const SymbolEntry* find_symbol(const char* key, SymbolEntry* const* table, int size);

void define_name(const char* name, const unsigned char* definition);
const unsigned char* lookup_name(const char* name);  // nullptr if never defined
void cache_class(const unsigned char* text, int class_number);
int find_cached_class(const unsigned char* text);  // 0 if not cached
void declare_start_condition(const char* name, int exclusive);
int find_start_condition(const char* name);  // 0 if never declared
void reset_symbol_tables();  // the tables, the condition store and syntax_error_seen

// StartConditionTable: per-condition arrays, conditions 1 .. condition_count.
extern int condition_count;
extern int condition_capacity;
extern char** condition_name;    // owned copy of each condition's name
extern int* start_machine;       // machine of the condition's unanchored rules
extern int* bol_start_machine;   // machine of the condition's "^" rules
extern int* is_exclusive;        // declared with %x
extern int* has_eof_rule;        // an <<EOF>> rule was given
extern int* rule_conditions;     // conditions of the rule being read, 1 .. rule_condition_count
extern int rule_condition_count;

// ------------------------------------------------ machines/ccl.cc, machines/ecs.cc

// CharClassTable: classes 1 .. class_count, members back to back in class_pool.
extern int class_count;
extern int class_capacity;
extern int* class_start;      // pool index of each class's first member
extern int* class_length;     // number of members of each class
extern int* class_negated;    // 1 if the class was written with a leading caret
extern unsigned char* class_pool;  // members of all classes, one byte each
extern int pool_capacity;
extern int class_reuses;      // classes found again in the class cache

int new_class();
void add_to_class(int cls, int ch);
void negate_class(int cls);
void list_char_set(FILE* stream, const int* set);
void reset_class_store();

// EquivalenceClasses: slots 1 .. CHAR_SET_SIZE (slot CHAR_SET_SIZE is NUL).
extern int ec_next[CHAR_SET_MAX + 1];  // next slot of the same class, 0 at the end
extern int ec_prev[CHAR_SET_MAX + 1];  // previous slot; after numbering the signed class
extern int ec_count;                   // number of equivalence classes
extern int nul_class;                  // DFA symbol of the NUL character

void update_ecs_for_char(int slot, int* next, int* prev);
void update_ecs_for_class(const unsigned char* members, int count, int* next, int* prev,
                          int limit, int nul_value);
int number_ecs(int* next, int* prev, int size);
int number_translation_classes(int* prev);
void convert_classes_to_ecs();
void link_initial_ecs();
void finish_equivalence_classes();
void reset_equivalence_classes();

// ------------------------------------------------------------ machines/nfa.cc

// NfaStore: NFA states 1 .. state_count.
extern int state_count;
extern int state_capacity;
extern int* lowest_state;       // lowest state of the machine a state heads
extern int* highest_state;      // highest state of that machine
extern int* final_state;        // final state of the machine a state heads
extern int* transition_symbol;  // character, -class, or EPSILON_SYMBOL
extern int* out1;               // first out-transition target, 0 if none
extern int* out2;               // second out-transition target, 0 if none
extern int* accept_number;      // accepting number, 0 if not accepting
extern int* rule_of_state;      // rule the state was made for
extern int* state_kind;         // part of the rule the state belongs to
extern int epsilon_states;
extern int double_epsilon_transitions;
constexpr int STATE_NORMAL = 1;    // state_kind: made outside a trailing context
constexpr int STATE_TRAILING = 2;  // state_kind: made for a trailing context
extern int current_state_kind;     // state_kind given to new states

// RuleTable: rules 1 .. rule_count.
extern int rule_count;
extern int rule_capacity;
extern int* rule_kind;   // kind of trailing context of each rule
extern int* rule_line;   // specification line of each rule
constexpr int RULE_NORMAL = 0;             // rule_kind: no variable trailing context
constexpr int RULE_VARIABLE_TRAILING = 1;  // rule_kind: head and trail both variable

int new_nfa_state(int sym);
void mkxtion(int from, int to);
int concat_machines(int first, int last);
int make_branch(int first, int second);
int make_alternation(int first, int second);
int make_optional(int mach);
int make_positive_closure(int mach);
int make_closure(int mach);
int make_repeat(int mach, int lb, int ub);  // ub -1: no upper bound
int copy_single_machine(int mach, int n);
int dupmachine(int mach);
void add_accepting_rule(int mach, int number);
void mark_beginning_as_normal(int s);
void start_new_rule();
void dump_nfa(int start);
// Makes the current rule's machine accept and writes its case label and any
// code that gives trailing context back to the input into the action file.
void complete_rule(int machine, int variable_trailing, int head_length, int trail_length);
void reset_nfa_store();  // the NFA and rule stores

// --------------------------------------------------------------- dfa/dfa.cc

// DfaStore: DFA states 1 .. dfa_count (plus the jam state and templates).
extern int dfa_count;
extern int dfa_capacity;
extern int** nfa_set;       // NFA states of each DFA state, entries 1 .. set_size, ascending
extern int* set_size;
extern int* set_hash;       // sum of the NFA states the closure collected
// Accepting data of a DFA state. Without REJECT (uses_reject 0) only `number`
// is used: the lowest accepting number, 0 if none. With uses_reject only
// `list` is: every accepting number, entries 1 .. accept_count, ascending
// and each once, nullptr if none.
struct AcceptData {
  int number;
  int* list;
};
extern AcceptData* accept;
extern int* accept_count;   // length of the accept list (REJECT), else 0
extern int* row_base;
extern int* row_default;
extern int* nul_target;     // move of each state on NUL when NUL has its own table, else nullptr
extern int end_buffer_state;  // state entered on the end-of-buffer symbol; 0 for the fast table
extern int closure_capacity;  // capacity of the DFA construction's work set
extern int transition_pairs, set_words, unique_transitions, duplicate_transitions;
extern int hash_collisions, hash_collisions_saved, equal_dfas, accept_entries;
extern int backtrack_state_count;

// Bounds of the subset construction, 0 for none (the default): the number of
// DFA states and the NFA states of all their sets together. A program that
// runs the generator on arbitrary input sets them; a run that passes one ends
// with a user error.
extern int dfa_state_limit;
extern int dfa_set_word_limit;

void grow_dfa_store();  // every per-state array grows by DFA_GROWTH
void build_dfa();
void reset_dfa_store();

// The steps of the subset construction. Sets and accept lists are 1-based
// and hold at most closure_capacity - 1 entries; epsclosure may reallocate
// the work set and the accept collection (both closure_capacity entries).
int* epsclosure(int* set, int& n, int*& accepts, int& nacc, int& hash);
int snstods(int* set, int n, const int* accepts, int nacc, int hash, int& state);
int symfollowset(const int* set, int n, int sym, int* out);
void sympartition(const int* set, int n, int* marks, int* links);
void check_backtracking(int d, const int* vector);
void check_dangerous_trailing(const int* set, int n, const int* accepts, int nacc);
void list_rule_lines(FILE* file, int d);
void list_state_transitions(FILE* file, const int* vector);

// ------------------------------------------------------------ compress/tblcmp.cc

// TableStore: packed next/check slots and template rows.
extern int next_check_capacity;
extern int* next_entries;
extern int* check_entries;
extern int template_capacity;
extern int* template_rows;
extern int prototype_count;
extern int proto_head, proto_tail;  // ends of the prototype queue
extern int single_top;              // deferred single-transition entries
extern int table_end;               // highest used next/check slot
extern int template_count;          // template rows (and the jam row) after the DFA states
extern int meta_class_count;        // meta-equivalence classes
extern int next_check_peak;         // table_end plus the template entries, at compression
extern int first_free;               // lowest slot known to be free; 1 when empty
extern int jam_state, jam_base;      // the jam state (dfa_count + 1) and its row's base

// Deferred rows with one significant entry, positions 1 .. single_top (at most
// SINGLE_STACK_SIZE - 1); placed after every other row, from the top down.
constexpr int SINGLE_STACK_SIZE = 500;
extern int single_state[SINGLE_STACK_SIZE];    // the row's state
extern int single_symbol[SINGLE_STACK_SIZE];   // its one symbol
extern int single_target[SINGLE_STACK_SIZE];   // its move on that symbol
extern int single_default[SINGLE_STACK_SIZE];  // its default link

// Meta-equivalence lists over symbols 1 .. ec_count, laid out like ec_next
// and ec_prev; after compress_templates meta_prev holds signed class numbers.
extern int meta_next[CHAR_SET_MAX + 1];
extern int meta_prev[CHAR_SET_MAX + 1];

// Prototype queue, slots 1 .. PROTO_SLOTS - 1, most recently used first.
constexpr int PROTO_SLOTS = 50;
constexpr int PROTO_VECTOR_ENTRIES = 2000;      // saved entries of all slots together
extern int proto_after[PROTO_SLOTS];            // next less recently used slot, 0 at the tail
extern int proto_before[PROTO_SLOTS];           // next more recently used slot
extern int proto_owner[PROTO_SLOTS];            // state the prototype was made from, or -template
extern int proto_common_target[PROTO_SLOTS];    // its most common target, 0 if none
extern int proto_vectors[PROTO_VECTOR_ENTRIES]; // slot p's vector at (p - 1) * ec_count + 1 ..

void init_table_store();
void compress_state(const int* vector, int s, int n, int common, int freq);
void compress_templates();
void make_template(const int* vector, int s, int common);
void add_prototype(const int* vector, int owner, int common);
void move_prototype_to_front(int p);
int diff_against_prototype(const int* vector, int p, int* out);  // out: difference vector
void place_entry(const int* vector, int w, int s, int d, int n);
void push_single_transition(int s, int sym, int target, int d);
void place_single_transition(int s, int sym, int target, int d);
void make_jam_entry();
void grow_next_check();
void place_fast_row(const int* vector, int s, int n);
int find_space_for_row(const int* vector, int n);
void reset_table_store();

// -------------------------------------------------------- writer/gen.cc, skel.cc

extern int template_uses;          // states whose default is a template
extern int empty_table_entries;    // unused slots of the packed table
extern int entries_on_line;  // array writer: elements on the current line
extern int lines_in_group;   // array writer: lines since the last blank line

// writer/array.cc: formats of the array headers (name and element count; all
// but the full and fast tables also write element 0), and the writer itself.
extern const char* const SHORT_ARRAY_HEADER;       // "short int" array: name, count
extern const char* const LONG_ARRAY_HEADER;        // "long int" array: name, count
extern const char* const STATE_ARRAY_HEADER;       // yy_state_type array: name, count
extern const char* const TYPED_ARRAY_HEADER;       // element type, name, count
extern const char* const CHAR_ARRAY_HEADER;        // YY_CHAR array: name, count
extern const char* const FULL_TABLE_HEADER;        // yy_nxt[][width]: width
extern const char* const FAST_TABLE_HEADER;        // yy_transition: count
extern const char* const START_STATE_LIST_HEADER;  // yy_start_state_list: count
void emit_entry(int value);
void flush_entries_line();
void end_table();
void reset_array_writer();
void emit_transition_pair(int verify, int next);
void begin_full_table(int width);                               // header and state 0's row
void emit_full_table_row(const int* vector, int s, int width);  // state s's row

// writer/gen_tables.cc: the data tables of the generated scanner, written
// once the DFA and the table compression are final (they rewrite the stores).
void emit_equivalence_table();  // yy_ec
void emit_full_accept_table();  // yy_accept of a full table, then yy_ec
void emit_compressed_tables();  // yy_acclist .. yy_chk
void emit_fast_tables();        // yy_transition, yy_start_state_list, then yy_ec
void reset_table_generators();

constexpr int SCANNER_NAME_MAX = 255;  // longest scanner name; a longer %name is cut
extern char scanner_name[SCANNER_NAME_MAX + 1];  // replaces "@" in the skeletons; "lex" by default
extern int scanner_name_set_count;  // 0 until the scanner name is fixed, then 1

void copy_action_section();
void copy_code_skeleton_section();
void copy_header_skeleton_section();
void emit_line_directive(FILE* output);
void set_scanner_name(const char* name);
void reset_skeleton_state();
void assemble_output();

// writer/gen.cc: indented lines of generated code (level n is n * 4 columns,
// eight columns written as a tab) and the fragments of the matching engine,
// each written at code_indent and leaving it as found (emit_backtrack_action
// sets it to 0 when it writes the back-up case).
extern int code_indent;
void write_indent();
void indent_line(const char* text);
void indent_line_with_arg(const char* format, const char* text);
void emit_backtrack_check();
void emit_backtrack_action();
void emit_action_lookup();
void emit_compressed_step(const char* char_expr);
void emit_match_loop();
void emit_state_step(int nul_aware);
void emit_nul_step();
void emit_initial_state();
void reset_code_writer();

#endif  // GORM_GORMDEFS_H
