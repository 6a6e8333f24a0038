// Symbol tables of the reader and its located diagnostics.
// Interface: hash_name, add_symbol, find_symbol, the name-definition, class-cache and
// start-condition wrappers, the start-condition table, and report_located and its kin.
#include <cstdlib>
#include <cstring>

#include "gormdefs.h"

int syntax_error_seen = 0;

int condition_count = 0;
int condition_capacity = 0;
char** condition_name = nullptr;
int* start_machine = nullptr;
int* bol_start_machine = nullptr;
int* is_exclusive = nullptr;
int* has_eof_rule = nullptr;
int* rule_conditions = nullptr;
int rule_condition_count = 0;

const SymbolEntry empty_symbol_entry = {};

namespace {
SymbolEntry* name_definitions[SYMBOL_TABLE_SIZE];       // name -> definition text
SymbolEntry* start_condition_names[SYMBOL_TABLE_SIZE];  // name -> condition number
SymbolEntry* class_cache[SYMBOL_TABLE_SIZE];            // class text -> class number
}  // namespace

// ------------------------------------------------------------ generic table

// note [Symbol chains]
// Each bucket holds a doubly linked chain of entries, the most recently added
// at its head. Lookups walk from the head along `older`; entries are never
// removed or replaced, so the first equal key found is the only one.

int hash_name(const char* key, int size) {
  int h = 0;
  for (const char* p = key; *p; ++p) h = (static_cast<unsigned char>(*p) + 2 * h) % size;
  return h;
}

int add_symbol(char* key, unsigned char* text_value, int number_value, SymbolEntry** table,
               int size) {
  int h = hash_name(key, size);
  for (SymbolEntry* e = table[h]; e != nullptr; e = e->older)
    if (strcmp(e->key, key) == 0) return -1;

  auto* entry = static_cast<SymbolEntry*>(malloc(sizeof(SymbolEntry)));
  if (entry == nullptr) report_fatal("symbol table memory allocation failed");
  entry->newer = nullptr;
  entry->older = table[h];
  if (table[h] != nullptr) table[h]->newer = entry;
  entry->key = key;
  entry->text_value = text_value;
  entry->number_value = number_value;
  table[h] = entry;
  return 0;
}

const SymbolEntry* find_symbol(const char* key, SymbolEntry* const* table, int size) {
  for (const SymbolEntry* e = table[hash_name(key, size)]; e != nullptr; e = e->older)
    if (strcmp(e->key, key) == 0) return e;
  return &empty_symbol_entry;
}

// ------------------------------------------------------------ wrappers

namespace {
const char* as_key(const unsigned char* text) { return reinterpret_cast<const char*>(text); }
}  // namespace

// A name defined twice keeps its first definition; the copies made for the
// refused one are released.
void define_name(const char* name, const unsigned char* definition) {
  char* key = copy_string(name);
  unsigned char* text = copy_unsigned_string(definition);
  if (add_symbol(key, text, 0, name_definitions, SYMBOL_TABLE_SIZE) != 0) {
    free(key);
    free(text);
    report_syntax_error("name defined twice");
  }
}

const unsigned char* lookup_name(const char* name) {
  return find_symbol(name, name_definitions, SYMBOL_TABLE_SIZE)->text_value;
}

void cache_class(const unsigned char* text, int class_number) {
  char* key = reinterpret_cast<char*>(copy_unsigned_string(text));
  if (add_symbol(key, nullptr, class_number, class_cache, SYMBOL_TABLE_SIZE) != 0) free(key);
}

int find_cached_class(const unsigned char* text) {
  return find_symbol(as_key(text), class_cache, SYMBOL_TABLE_SIZE)->number_value;
}

// The define line goes out first, with the count before this declaration, so
// that the generated scanner numbers INITIAL 0 and condition n as n - 1. A
// second declaration of a name still takes a new number and its own machines;
// only the name keeps resolving to the first.
void declare_start_condition(const char* name, int exclusive) {
  fprintf(files.code_file, "#define %s %d\n", name, condition_count);

  int n = ++condition_count;
  if (n >= condition_capacity)
    grow_table(condition_capacity, CONDITION_GROWTH, start_machine, bol_start_machine, is_exclusive,
               has_eof_rule, condition_name, rule_conditions);

  condition_name[n] = copy_string(name);
  if (add_symbol(condition_name[n], nullptr, n, start_condition_names, SYMBOL_TABLE_SIZE) != 0)
    report_located_str("start condition %s declared twice", name);

  start_machine[n] = new_nfa_state(EPSILON_SYMBOL);
  bol_start_machine[n] = new_nfa_state(EPSILON_SYMBOL);
  is_exclusive[n] = exclusive;
  has_eof_rule[n] = 0;
}

int find_start_condition(const char* name) {
  return find_symbol(name, start_condition_names, SYMBOL_TABLE_SIZE)->number_value;
}

// ------------------------------------------------------------ diagnostics

void report_located(const char* message) {
  fprintf(error_stream, "\"%s\", line %d: %s\n", input_file_name, input_line_number, message);
}

void report_syntax_error(const char* message) {
  syntax_error_seen = 1;
  report_located(message);
}

// A message longer than the buffer is cut at its end, never overflowed.
void report_located_str(const char* format, const char* text) {
  char buffer[MESSAGE_BUFFER_SIZE];
  snprintf(buffer, sizeof buffer, format, text);
  report_located(buffer);
}

void ignore_parser_message(const char*) {}

// ------------------------------------------------------------ reset

namespace {
// Frees every entry of a table; the keys too when the table owns them (the
// start-condition table shares its keys with condition_name).
void release_symbols(SymbolEntry** table, bool owns_keys) {
  for (int h = 0; h < SYMBOL_TABLE_SIZE; ++h) {
    for (SymbolEntry* e = table[h]; e != nullptr;) {
      SymbolEntry* older = e->older;
      if (owns_keys) free(e->key);
      free(e->text_value);
      free(e);
      e = older;
    }
    table[h] = nullptr;
  }
}
}  // namespace

void reset_symbol_tables() {
  release_symbols(name_definitions, true);
  release_symbols(class_cache, true);
  release_symbols(start_condition_names, false);
  if (condition_name != nullptr)
    for (int n = 1; n <= condition_count && n < condition_capacity; ++n) free(condition_name[n]);
  release_tables(condition_name, start_machine, bol_start_machine, is_exclusive, has_eof_rule,
                 rule_conditions);
  condition_count = condition_capacity = rule_condition_count = 0;
  syntax_error_seen = 0;
}
