// The table stage: the packed next/check table the DFA's rows are placed in,
// the prototypes and templates of the compressed tables, the fast table's
// rows, and the steps that finish the stores before the writers format them.
// Interface: the routines at the end of this header.
#ifndef GORM_COMPRESS_COMPRESS_H
#define GORM_COMPRESS_COMPRESS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gormdefs.h"

struct DfaStore;  // dfa/dfa.h: the rows of the packed tables are per state

// Deferred rows with one significant entry, positions 1 .. single_top (at most
// SINGLE_STACK_SIZE - 1); placed after every other row, from the top down.
constexpr int SINGLE_STACK_SIZE = 500;
// Prototype queue, slots 1 .. PROTO_SLOTS - 1, most recently used first.
constexpr int PROTO_SLOTS = 50;
constexpr int PROTO_VECTOR_ENTRIES = 2000;  // saved entries of all slots together
// Check values finish_fast_tables puts into the packed table: every state's
// end-of-buffer slot and action slot (see note [Fast table layout]).
constexpr int FAST_EOB_SLOT = -1;
constexpr int FAST_ACTION_SLOT = -2;
// DFAs of at least this many states get the locality layout (see note
// [Locality layout] in compress/layout.cc): past it the tables outgrow a
// core's caches.
constexpr int LOCALITY_LAYOUT_STATES = 65536;

// TableStore: packed next/check slots and template rows.
struct TableStore {
  int symbol_count = 0;          // symbols of a row: the equivalence classes (1 .. symbol_count)
  int meta_classes = 0;          // templates are compressed by meta-equivalence classes
  int next_check_capacity = 0;   // slots of next_entries and check_entries
  int next_check_room = 0;       // slots allocated, at least the capacity (note [Reserved room])
  int* next_entries = nullptr;   // target of each slot
  int* check_entries = nullptr;  // owner of each slot, 0 if free (see note [Packed table])
  int template_capacity = 0;     // entries of template_rows
  int* template_rows = nullptr;  // template k at k * symbol_count + 1 .., full width
  int prototype_count = 0;       // prototypes made, those that replaced older ones too
  int proto_head = 0, proto_tail = 1;        // ends of the prototype queue
  int single_top = 0;                        // deferred single-transition entries
  int table_end = 0;                         // highest used next/check slot
  int template_count = 0;                    // template rows (and the jam row) after the DFA states
  int meta_class_count = 0;                  // meta-equivalence classes
  int next_check_peak = 0;                   // table_end plus the template entries, at compression
  int first_free = 1;                        // lowest slot known to be free; 1 when empty
  int jam_state = 0, jam_base = 0;           // the jam state (dfa_count + 1) and its row's base
  int template_uses = 0;                     // states whose default is a template (when finished)
  int empty_table_entries = 0;               // unused slots of the packed table (when finished)
  int locality_layout_states = LOCALITY_LAYOUT_STATES;  // 0: never; tests set it low
  int single_state[SINGLE_STACK_SIZE] = {};  // the deferred row's state
  int single_symbol[SINGLE_STACK_SIZE] = {};   // its one symbol
  int single_target[SINGLE_STACK_SIZE] = {};   // its move on that symbol
  int single_default[SINGLE_STACK_SIZE] = {};  // its default link
  // Meta-equivalence lists over symbols 1 .. symbol_count, laid out like the
  // equivalence lists; after compress_templates meta_prev holds signed class numbers.
  int meta_next[CHAR_SET_MAX + 1] = {};
  int meta_prev[CHAR_SET_MAX + 1] = {};
  unsigned char meta_marks[CHAR_SET_MAX] = {};   // member marks of the meta-class refinement
  int proto_after[PROTO_SLOTS] = {};             // next less recently used slot, 0 at the tail
  int proto_before[PROTO_SLOTS] = {};            // next more recently used slot
  int proto_owner[PROTO_SLOTS] = {};             // state the prototype was made from, or -template
  int proto_common_target[PROTO_SLOTS] = {};     // its most common target, 0 if none
  int proto_vectors[PROTO_VECTOR_ENTRIES] = {};  // slot p's vector at (p - 1) * symbol_count + 1 ..
  // Work vectors of the compressor over symbols 1 .. symbol_count: the
  // difference vectors of compress_state (the current best and the candidate)
  // and of make_template, a template at meta-class width, and the symbols a
  // template moves on.
  int difference_a[CHAR_SET_MAX + 1] = {};
  int difference_b[CHAR_SET_MAX + 1] = {};
  int template_difference[CHAR_SET_MAX + 1] = {};
  int meta_vector[CHAR_SET_MAX + 1] = {};
  unsigned char template_symbols[CHAR_SET_MAX] = {};
  std::vector<int> significant_offsets;  // a sparse row's offsets (place_entry), a fast row's moves
  int growths = 0;                       // enlargements of next/check and the template rows
  // Free-slot bitmap of the sparse-row search (see note [First-fit search]):
  // bit i % 64 of open_slots[i / 64] is clear once slot i is known taken, set
  // while it may be free; words past the end are all set. Bit w % 64 of
  // open_words[w / 64] is set while open_slots[w] is not 0.
  std::vector<uint64_t> open_slots;
  std::vector<uint64_t> open_words;
  // What the sparse-row search learnt per row shape (the row's offsets after
  // the first, two bytes each): no base from `from` up to `below` fits it.
  struct ShapeFit {
    size_t from = 0, below = 0;
  };
  std::unordered_map<std::string, ShapeFit> shape_fits;
  std::string row_shape;  // the current row's key into shape_fits

  TableStore();  // the arrays at their initial capacities
  GORM_STORE_NOT_COPIED(TableStore);
  ~TableStore();
};

// ------------------------------------------------------------ building
void init_table_store(TableStore& tables, int symbol_count, bool meta_classes);
void compress_state(TableStore& tables, DfaStore& dfa, const int* vector, int s, int n, int common,
                    int freq);
void compress_templates(TableStore& tables, DfaStore& dfa);
void push_single_transition(TableStore& tables, DfaStore& dfa, int s, int sym, int target, int d);
void place_single_transition(TableStore& tables, DfaStore& dfa, int s, int sym, int target, int d);
void make_jam_entry(TableStore& tables, DfaStore& dfa);
void place_fast_row(TableStore& tables, DfaStore& dfa, const int* vector, int s, int n);
void grow_next_check(TableStore& tables);

// The compressor's steps, exported for tests. place_entry enters state s's
// row: `vector` over symbols 1 .. w, default link d, n significant entries.
void place_entry(TableStore& tables, DfaStore& dfa, const int* vector, int w, int s, int d, int n);
void make_template(TableStore& tables, DfaStore& dfa, const int* vector, int s, int common);
void add_prototype(TableStore& tables, const int* vector, int owner, int common);
void move_prototype_to_front(TableStore& tables, int p);

// ------------------------------------------------------------ finishing
// The compressed tables as the generated scanner reads them: default links
// made state numbers, rows without a slot given the jam row's base, empty
// slots leading to the jam state; counts template_uses and
// empty_table_entries. See note [Default links in the generated tables].
void finish_compressed_tables(TableStore& tables, DfaStore& dfa);
// The fast table's end-of-buffer pseudo-state and every state's control
// slots. See note [Fast table layout].
void finish_fast_tables(TableStore& tables, DfaStore& dfa, int end_of_buffer_action);
// The records of the finished fast table: every slot up to table_end, the
// pseudo-state's two control slots and the rest of its row, so that every
// record the matcher can index exists. See note [Fast table layout].
int fast_table_records(const TableStore& tables);
// Renumbers the states of finished compressed tables and places their rows
// again for locality. See note [Locality layout] in compress/layout.cc.
void lay_out_for_locality(TableStore& tables, DfaStore& dfa);

#endif  // GORM_COMPRESS_COMPRESS_H
