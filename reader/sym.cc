// Symbol tables of the reader, its start-condition table and its located
// diagnostics. Interface: hash_name, add_symbol, find_symbol, the
// name-definition, class-cache and start-condition wrappers, the stores'
// constructor and destructors, and report_located and its kin.
#include <cstdlib>
#include <cstring>

#include "driver/misc.h"
#include "gormdefs.h"
#include "reader/reader.h"

const SymbolEntry empty_symbol_entry = {};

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
void define_name(Reader& reader, const Diagnostics& diag, const char* name,
                 const unsigned char* definition) {
  char* key = copy_string(name);
  unsigned char* text = copy_unsigned_string(definition);
  if (add_symbol(key, text, 0, reader.symbols.name_definitions, SYMBOL_TABLE_SIZE) != 0) {
    free(key);
    free(text);
    report_syntax_error(reader, diag, "name defined twice");
  }
}

const unsigned char* lookup_name(const SymbolTables& symbols, const char* name) {
  return find_symbol(name, symbols.name_definitions, SYMBOL_TABLE_SIZE)->text_value;
}

void cache_class(SymbolTables& symbols, const unsigned char* text, int class_number) {
  char* key = reinterpret_cast<char*>(copy_unsigned_string(text));
  if (add_symbol(key, nullptr, class_number, symbols.class_cache, SYMBOL_TABLE_SIZE) != 0)
    free(key);
}

int find_cached_class(const SymbolTables& symbols, const unsigned char* text) {
  return find_symbol(as_key(text), symbols.class_cache, SYMBOL_TABLE_SIZE)->number_value;
}

// The define line goes out first, with the count before this declaration, so
// that the generated scanner numbers INITIAL 0 and condition n as n - 1. A
// second declaration of a name still takes a new number and its own machines;
// only the name keeps resolving to the first. It makes the run fail: the
// scanner would define the name twice and repeat its end-of-file case label.
void declare_start_condition(ReadContext& ctx, const char* name, int exclusive) {
  StartConditionTable& conditions = ctx.reader.conditions;
  fprintf(ctx.outputs.code_file, "#define %s %d\n", name, conditions.condition_count);

  int n = ++conditions.condition_count;
  if (n >= conditions.condition_capacity)
    grow_table(conditions.condition_capacity, CONDITION_GROWTH, conditions.growths,
               conditions.start_machine, conditions.bol_start_machine, conditions.is_exclusive,
               conditions.has_eof_rule, conditions.condition_name, conditions.rule_conditions);

  conditions.condition_name[n] = copy_string(name);
  if (add_symbol(conditions.condition_name[n], nullptr, n, ctx.reader.symbols.start_condition_names,
                 SYMBOL_TABLE_SIZE) != 0) {
    report_located_str(ctx.diag, ctx.reader.position, "start condition %s declared twice", name);
    ctx.reader.syntax_error_seen = 1;
  }

  NfaStore& nfa = ctx.machines.nfa;
  conditions.start_machine[n] = new_nfa_state(nfa, EPSILON_SYMBOL);
  conditions.bol_start_machine[n] = new_nfa_state(nfa, EPSILON_SYMBOL);
  conditions.is_exclusive[n] = exclusive;
  conditions.has_eof_rule[n] = 0;
}

int find_start_condition(const SymbolTables& symbols, const char* name) {
  return find_symbol(name, symbols.start_condition_names, SYMBOL_TABLE_SIZE)->number_value;
}

// ------------------------------------------------------------ diagnostics

void report_located(const Diagnostics& diag, const SpecPosition& position, const char* message) {
  fprintf(diag.stream, "\"%s\", line %d: %s\n", position.input_file_name,
          position.input_line_number, message);
}

void report_syntax_error(Reader& reader, const Diagnostics& diag, const char* message) {
  reader.syntax_error_seen = 1;
  report_located(diag, reader.position, message);
}

// A message longer than the buffer is cut at its end, never overflowed.
void report_located_str(const Diagnostics& diag, const SpecPosition& position, const char* format,
                        const char* text) {
  char buffer[MESSAGE_BUFFER_SIZE];
  snprintf(buffer, sizeof buffer, format, text);
  report_located(diag, position, buffer);
}

void ignore_parser_message(const char*) {}

// ------------------------------------------------------------ the stores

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

SymbolTables::~SymbolTables() {
  release_symbols(name_definitions, true);
  release_symbols(class_cache, true);
  release_symbols(start_condition_names, false);
}

StartConditionTable::StartConditionTable() {
  condition_capacity = INITIAL_CONDITION_CAPACITY;
  allocate_table(condition_name, condition_capacity);
  allocate_table(start_machine, condition_capacity);
  allocate_table(bol_start_machine, condition_capacity);
  allocate_table(is_exclusive, condition_capacity);
  allocate_table(has_eof_rule, condition_capacity);
  allocate_table(rule_conditions, condition_capacity);
}

StartConditionTable::~StartConditionTable() {
  if (condition_name != nullptr)
    for (int n = 1; n <= condition_count && n < condition_capacity; ++n) free(condition_name[n]);
  release_tables(condition_name, start_machine, bol_start_machine, is_exclusive, has_eof_rule,
                 rule_conditions);
}
