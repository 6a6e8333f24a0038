// Symbol tables of the reader, its start-condition table and its located
// diagnostics. Interface: hash_name, add_symbol, find_symbol (fixed bucket
// arrays), index_add and index_find (the growing SymbolIndex the reader's
// tables use), the name-definition, class-cache and start-condition
// wrappers, the stores' constructor and destructors, and report_located and
// its kin.
#include <cstdint>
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
// removed or replaced (a definition's text may be), so the first equal key
// found is the only one. The fixed tables here hash with hash_name; the
// reader's own tables are SymbolIndex stores with the same chains (note
// [Symbol index]).

int hash_name(const char* key, int size) {
  int h = 0;
  for (const char* p = key; *p; ++p) h = (static_cast<unsigned char>(*p) + 2 * h) % size;
  return h;
}

namespace {

// Links a new entry, which takes over key, at the head of a chain.
void push_entry(SymbolEntry*& head, char* key, unsigned char* text_value, int number_value) {
  auto* entry = static_cast<SymbolEntry*>(malloc(sizeof(SymbolEntry)));
  if (entry == nullptr) report_fatal("symbol table memory allocation failed");
  entry->newer = nullptr;
  entry->older = head;
  if (head != nullptr) head->newer = entry;
  entry->key = key;
  entry->text_value = text_value;
  entry->number_value = number_value;
  head = entry;
}

const SymbolEntry* find_in_chain(const SymbolEntry* head, const char* key) {
  for (const SymbolEntry* e = head; e != nullptr; e = e->older)
    if (strcmp(e->key, key) == 0) return e;
  return nullptr;
}

}  // namespace

int add_symbol(char* key, unsigned char* text_value, int number_value, SymbolEntry** table,
               int size) {
  SymbolEntry*& head = table[hash_name(key, size)];
  if (find_in_chain(head, key) != nullptr) return -1;
  push_entry(head, key, text_value, number_value);
  return 0;
}

const SymbolEntry* find_symbol(const char* key, SymbolEntry* const* table, int size) {
  const SymbolEntry* e = find_in_chain(table[hash_name(key, size)], key);
  return e != nullptr ? e : &empty_symbol_entry;
}

// ------------------------------------------------------------ growing index

// note [Symbol index]
// The reader's tables hold as many keys as the specification writes (a
// generated specification may define hundreds of thousands of names), so
// they cannot keep a fixed number of chains: walking chains of thousands of
// keys made reading quadratic. A SymbolIndex hashes the whole key to 64 bits
// (FNV-1a, its halves folded together) and takes the low bits as the bucket;
// when the entries reach the bucket count, the buckets double and every
// entry is relinked into its new chain. Keys are unique, so the order within
// a chain never changes what a lookup finds.

namespace {

constexpr int INITIAL_INDEX_BUCKETS = 64;
constexpr int LARGEST_INDEX_BUCKETS = 1 << 30;

uint64_t key_fingerprint(const char* key) {
  uint64_t h = 14695981039346656037ull;
  for (const char* p = key; *p; ++p) {
    h ^= static_cast<unsigned char>(*p);
    h *= 1099511628211ull;
  }
  return h ^ (h >> 32);
}

SymbolEntry*& bucket_of(const SymbolIndex& index, const char* key) {
  uint64_t mask = static_cast<uint64_t>(index.bucket_count) - 1;
  return index.buckets[key_fingerprint(key) & mask];
}

// Replaces the buckets by `count` empty ones and relinks every entry.
void rebuild_index(SymbolIndex& index, int count) {
  auto* fresh =
      static_cast<SymbolEntry**>(calloc(static_cast<size_t>(count), sizeof(SymbolEntry*)));
  if (fresh == nullptr) report_fatal("symbol table memory allocation failed");
  SymbolEntry** old = index.buckets;
  int old_count = index.bucket_count;
  index.buckets = fresh;
  index.bucket_count = count;
  for (int b = 0; b < old_count; ++b) {
    for (SymbolEntry* e = old[b]; e != nullptr;) {
      SymbolEntry* older = e->older;
      SymbolEntry*& head = bucket_of(index, e->key);
      e->newer = nullptr;
      e->older = head;
      if (head != nullptr) head->newer = e;
      head = e;
      e = older;
    }
  }
  free(old);
}

}  // namespace

int index_add(SymbolIndex& index, char* key, unsigned char* text_value, int number_value) {
  if (index.bucket_count == 0) rebuild_index(index, INITIAL_INDEX_BUCKETS);
  if (find_in_chain(bucket_of(index, key), key) != nullptr) return -1;
  if (index.entry_count >= index.bucket_count && index.bucket_count < LARGEST_INDEX_BUCKETS)
    rebuild_index(index, 2 * index.bucket_count);
  push_entry(bucket_of(index, key), key, text_value, number_value);
  ++index.entry_count;
  return 0;
}

const SymbolEntry* index_find(const SymbolIndex& index, const char* key) {
  if (index.bucket_count == 0) return &empty_symbol_entry;
  const SymbolEntry* e = find_in_chain(bucket_of(index, key), key);
  return e != nullptr ? e : &empty_symbol_entry;
}

// ------------------------------------------------------------ wrappers

namespace {
const char* as_key(const unsigned char* text) { return reinterpret_cast<const char*>(text); }
}  // namespace

// A name defined twice keeps its first definition; the copies made for the
// refused one are released.
int define_name(Reader& reader, const Diagnostics& diag, const char* name,
                const unsigned char* definition) {
  char* key = copy_string(name);
  unsigned char* text = copy_unsigned_string(definition);
  if (index_add(reader.symbols.name_definitions, key, text, 0) != 0) {
    free(key);
    free(text);
    report_syntax_error(reader, diag, "name defined twice");
    return 0;
  }
  return 1;
}

// The entry's key stays; only its text is replaced (a definition line read
// in pieces, see note [Definition text] in reader/scan.cc).
void redefine_name(SymbolTables& symbols, const char* name, const unsigned char* definition) {
  auto* entry = const_cast<SymbolEntry*>(index_find(symbols.name_definitions, name));
  if (entry == &empty_symbol_entry) return;
  unsigned char* text = copy_unsigned_string(definition);
  free(entry->text_value);
  entry->text_value = text;
}

const unsigned char* lookup_name(const SymbolTables& symbols, const char* name) {
  return index_find(symbols.name_definitions, name)->text_value;
}

void cache_class(SymbolTables& symbols, const unsigned char* text, int class_number) {
  char* key = reinterpret_cast<char*>(copy_unsigned_string(text));
  if (index_add(symbols.class_cache, key, nullptr, class_number) != 0) free(key);
}

int find_cached_class(const SymbolTables& symbols, const unsigned char* text) {
  return index_find(symbols.class_cache, as_key(text))->number_value;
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
  if (index_add(ctx.reader.symbols.start_condition_names, conditions.condition_name[n], nullptr,
                n) != 0) {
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
  return index_find(symbols.start_condition_names, name)->number_value;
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
// Frees every entry of a table and its buckets; the keys too when the table
// owns them (the start-condition table shares its keys with condition_name).
void release_symbols(SymbolIndex& index, bool owns_keys) {
  for (int b = 0; b < index.bucket_count; ++b) {
    for (SymbolEntry* e = index.buckets[b]; e != nullptr;) {
      SymbolEntry* older = e->older;
      if (owns_keys) free(e->key);
      free(e->text_value);
      free(e);
      e = older;
    }
  }
  free(index.buckets);
  index = SymbolIndex{};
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
