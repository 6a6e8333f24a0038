// Unit tests of the reader's symbol tables: the hash, the chains of one
// bucket, the growing index, name definitions, the class cache,
// start-condition declaration with its define lines and growth, and the
// located diagnostics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture.h"
#include "driver/misc.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "reader_stores.h"

namespace {

const unsigned char* bytes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text);
}
std::string as_text(const unsigned char* text) { return reinterpret_cast<const char*>(text); }

// Every test keys the tables with names no other test (or repetition) has
// used, so that a key can never be found only because another test left it.
std::string fresh(const std::string& base) {
  static int serial = 0;
  return base + "_" + std::to_string(++serial);
}

// Fresh reader stores per test, the code file and the messages captured.
class SymTest : public ::testing::Test, protected ReaderStores {
 protected:
  Capture errors;
  Capture code;
  StartConditionTable& conditions = reader.conditions;
  SpecPosition& position = reader.position;
  const int* transition_symbol() const { return machines.nfa.transition_symbol; }

  void SetUp() override {
    position.input_file_name = "rules.l";
    position.input_line_number = 7;
    diag.stream = errors.stream;
    outputs.code_file = code.stream;
  }
  void TearDown() override {
    outputs.code_file = nullptr;  // the capture closes its stream
  }
};

// ------------------------------------------------------------ generic table

TEST(HashName, BucketOfKeys) {
  struct Case {
    const char* key;
    int size;
    int bucket;
  } cases[] = {
      // Bytes of 128 and above count as unsigned: 200, not -56.
      {"a", 101, 97},    {"ab", 101, 90}, {"INITIAL", 101, 12}, {"", 101, 0},
      {"\xc8", 101, 99}, {"\xc8", 7, 4},  {"\xff\x01", 101, 6}, {"ab", 7, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hash_name(c.key, c.size), c.bucket) << "key \"" << c.key << "\" size " << c.size;
}

TEST(HashName, LongKeysStayInRange) {
  std::string key(4000, '\xff');
  int h = hash_name(key.c_str(), SYMBOL_TABLE_SIZE);
  EXPECT_GE(h, 0);
  EXPECT_LT(h, SYMBOL_TABLE_SIZE);
}

TEST(SymbolChain, KeysSharingABucket) {
  SymbolEntry* table[SYMBOL_TABLE_SIZE] = {};
  // "a", "0f" and "1d" all hash to 97.
  char a[] = "a", zero_f[] = "0f", one_d[] = "1d";
  ASSERT_EQ(hash_name(zero_f, SYMBOL_TABLE_SIZE), 97);
  ASSERT_EQ(hash_name(one_d, SYMBOL_TABLE_SIZE), 97);

  EXPECT_EQ(add_symbol(a, nullptr, 1, table, SYMBOL_TABLE_SIZE), 0);
  EXPECT_EQ(add_symbol(zero_f, nullptr, 2, table, SYMBOL_TABLE_SIZE), 0);

  SymbolEntry* head = table[97];
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->key, zero_f);  // the later key sits in front
  EXPECT_EQ(head->newer, nullptr);
  ASSERT_NE(head->older, nullptr);
  EXPECT_EQ(head->older->key, a);
  EXPECT_EQ(head->older->newer, head);
  EXPECT_EQ(head->older->older, nullptr);

  EXPECT_EQ(find_symbol("a", table, SYMBOL_TABLE_SIZE)->number_value, 1);
  EXPECT_EQ(find_symbol("0f", table, SYMBOL_TABLE_SIZE)->number_value, 2);

  // An equal key is refused and changes nothing.
  char again[] = "a";
  EXPECT_EQ(add_symbol(again, nullptr, 9, table, SYMBOL_TABLE_SIZE), -1);
  EXPECT_EQ(table[97], head);
  EXPECT_EQ(find_symbol("a", table, SYMBOL_TABLE_SIZE)->number_value, 1);

  // Misses, in a busy bucket and in an empty one, and on a prefix.
  for (const char* miss : {"1d", "b", "0", "0ff", ""}) {
    const SymbolEntry* e = find_symbol(miss, table, SYMBOL_TABLE_SIZE);
    EXPECT_EQ(e, &empty_symbol_entry) << miss;
    EXPECT_EQ(e->key, nullptr);
    EXPECT_EQ(e->text_value, nullptr);
    EXPECT_EQ(e->number_value, 0);
  }
  for (SymbolEntry* e = table[97]; e != nullptr;) {  // the keys are the test's own
    SymbolEntry* older = e->older;
    free(e);
    e = older;
  }
}

// The reader's tables grow with their keys. Many keys of one shape (the
// numbered names a generated specification defines), through several
// doublings of the buckets: every key keeps its value, an equal key is
// refused at any size, and misses near the keys stay misses.
TEST(SymbolIndexTest, GrowsAndKeepsEveryKey) {
  SymbolIndex index;
  EXPECT_EQ(index_find(index, "n1"), &empty_symbol_entry);  // before the first add
  const int keys = 20000;
  for (int i = 1; i <= keys; ++i) {
    std::string key = "n" + std::to_string(i);
    ASSERT_EQ(index_add(index, copy_string(key.c_str()), nullptr, i), 0) << key;
    if (i % 997 == 0) {  // an equal key, refused while the index grows
      char* again = copy_string(key.c_str());
      EXPECT_EQ(index_add(index, again, nullptr, -i), -1) << key;
      free(again);
    }
  }
  EXPECT_EQ(index.entry_count, keys);
  EXPECT_GE(index.bucket_count, keys / 2);
  EXPECT_EQ(index.bucket_count & (index.bucket_count - 1), 0);
  for (int i = 1; i <= keys; ++i) {
    std::string key = "n" + std::to_string(i);
    const SymbolEntry* e = index_find(index, key.c_str());
    ASSERT_NE(e, &empty_symbol_entry) << key;
    EXPECT_EQ(e->key, key);
    EXPECT_EQ(e->number_value, i);
  }
  for (const char* miss : {"n0", "n", "", "n20001", "n1 ", "N1", "n01"})
    EXPECT_EQ(index_find(index, miss), &empty_symbol_entry) << miss;

  for (int b = 0; b < index.bucket_count; ++b)
    for (SymbolEntry* e = index.buckets[b]; e != nullptr;) {
      SymbolEntry* older = e->older;
      free(e->key);
      free(e);
      e = older;
    }
  free(index.buckets);
}

// ------------------------------------------------------------ wrappers

TEST_F(SymTest, NameDefinitions) {
  std::string digit = fresh("digit");
  char definition[] = "[0-9]";
  define_name(reader, diag, digit.c_str(), bytes(definition));
  definition[1] = 'X';  // the table keeps its own copy
  EXPECT_EQ(as_text(lookup_name(reader.symbols, digit.c_str())), "[0-9]");
  EXPECT_EQ(lookup_name(reader.symbols, fresh("never").c_str()), nullptr);
  EXPECT_EQ(reader.syntax_error_seen, 0);
  EXPECT_EQ(errors.text(), "");

  position.input_line_number = 12;
  define_name(reader, diag, digit.c_str(), bytes("[a-z]"));
  EXPECT_EQ(errors.text(), "\"rules.l\", line 12: name defined twice\n");
  EXPECT_EQ(reader.syntax_error_seen, 1);
  EXPECT_EQ(as_text(lookup_name(reader.symbols, digit.c_str())), "[0-9]");
}

TEST_F(SymTest, ClassCache) {
  std::string plain = "[abc]" + fresh("");
  std::string high = "[\xe9\xff]" + fresh("");
  SymbolTables& symbols = reader.symbols;
  EXPECT_EQ(find_cached_class(symbols, bytes(plain.c_str())), 0);

  cache_class(symbols, bytes(plain.c_str()), 3);
  cache_class(symbols, bytes(high.c_str()), 4);
  cache_class(symbols, bytes(plain.c_str()), 5);  // a second caching keeps the first number
  EXPECT_EQ(find_cached_class(symbols, bytes(plain.c_str())), 3);
  EXPECT_EQ(find_cached_class(symbols, bytes(high.c_str())), 4);
  EXPECT_EQ(find_cached_class(symbols, bytes("[abd]")), 0);
  EXPECT_EQ(errors.text(), "");
  EXPECT_EQ(reader.syntax_error_seen, 0);
}

TEST_F(SymTest, DeclaredConditionsGetNumbersMachinesAndDefines) {
  std::string initial = fresh("INITIAL"), quoted = fresh("QUOTED");
  conditions.has_eof_rule[1] = conditions.has_eof_rule[2] = 1;  // left over; declaration clears it
  declare_start_condition(ctx, initial.c_str(), 0);
  declare_start_condition(ctx, quoted.c_str(), 1);

  EXPECT_EQ(code.text(), "#define " + initial + " 0\n#define " + quoted + " 1\n");
  EXPECT_EQ(conditions.condition_count, 2);
  EXPECT_EQ(find_start_condition(reader.symbols, initial.c_str()), 1);
  EXPECT_EQ(find_start_condition(reader.symbols, quoted.c_str()), 2);
  EXPECT_EQ(find_start_condition(reader.symbols, fresh("UNDECLARED").c_str()), 0);
  EXPECT_EQ(conditions.is_exclusive[1], 0);
  EXPECT_EQ(conditions.is_exclusive[2], 1);
  EXPECT_STREQ(conditions.condition_name[2], quoted.c_str());
  EXPECT_NE(conditions.condition_name[2], quoted.c_str());

  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(conditions.has_eof_rule[n], 0);
    EXPECT_NE(conditions.start_machine[n], conditions.bol_start_machine[n]);
    for (int machine : {conditions.start_machine[n], conditions.bol_start_machine[n]}) {
      ASSERT_GE(machine, 1);
      ASSERT_LE(machine, machines.nfa.state_count);
      EXPECT_EQ(transition_symbol()[machine], EPSILON_SYMBOL);
    }
  }
  EXPECT_EQ(errors.text(), "");
}

TEST_F(SymTest, ConditionDeclaredTwice) {
  std::string a = fresh("A"), b = fresh("B");
  declare_start_condition(ctx, a.c_str(), 0);
  declare_start_condition(ctx, b.c_str(), 0);
  position.input_line_number = 20;
  declare_start_condition(ctx, a.c_str(), 0);

  EXPECT_EQ(errors.text(), "\"rules.l\", line 20: start condition " + a + " declared twice\n");
  EXPECT_EQ(code.text(), "#define " + a + " 0\n#define " + b + " 1\n#define " + a + " 2\n");
  // The scanner could not compile (two defines, two end-of-file case
  // labels), so the run fails.
  EXPECT_EQ(reader.syntax_error_seen, 1);
  // The second declaration stands as condition 3, but the name means 1.
  EXPECT_EQ(conditions.condition_count, 3);
  EXPECT_EQ(find_start_condition(reader.symbols, a.c_str()), 1);
  EXPECT_STREQ(conditions.condition_name[3], a.c_str());
  EXPECT_EQ(transition_symbol()[conditions.start_machine[3]], EPSILON_SYMBOL);
  EXPECT_EQ(transition_symbol()[conditions.bol_start_machine[3]], EPSILON_SYMBOL);
}

TEST_F(SymTest, TableGrowsAtTheFortiethCondition) {
  std::string names[41];
  int growths = conditions.growths;
  for (int n = 1; n <= 39; ++n)
    declare_start_condition(ctx, (names[n] = fresh("S")).c_str(), n % 2);
  EXPECT_EQ(conditions.condition_capacity, 40);
  EXPECT_EQ(conditions.growths, growths);

  declare_start_condition(ctx, (names[40] = fresh("S")).c_str(), 1);
  EXPECT_EQ(conditions.condition_count, 40);
  EXPECT_EQ(conditions.condition_capacity, 80);
  EXPECT_EQ(conditions.growths, growths + 1);

  // Every array grew: the new entry and the old ones are all in place.
  conditions.rule_conditions[79] = 40;
  for (int n = 1; n <= 40; ++n) {
    EXPECT_EQ(find_start_condition(reader.symbols, names[n].c_str()), n);
    EXPECT_STREQ(conditions.condition_name[n], names[n].c_str());
    EXPECT_EQ(conditions.is_exclusive[n], n == 40 ? 1 : n % 2);
    EXPECT_EQ(conditions.has_eof_rule[n], 0);
    EXPECT_EQ(transition_symbol()[conditions.start_machine[n]], EPSILON_SYMBOL);
    EXPECT_EQ(transition_symbol()[conditions.bol_start_machine[n]], EPSILON_SYMBOL);
  }
  std::string output = code.text();
  std::string last = "#define " + names[40] + " 39\n";
  ASSERT_GE(output.size(), last.size());
  EXPECT_EQ(output.substr(output.size() - last.size()), last);
}

// ------------------------------------------------------------ diagnostics

TEST_F(SymTest, LocatedMessages) {
  position.input_file_name = "<stdin>";
  position.input_line_number = 3;
  report_located_str(diag, position, "undeclared start condition %s", "FOO");
  ignore_parser_message("parse error");
  EXPECT_EQ(reader.syntax_error_seen, 0);
  report_syntax_error(reader, diag, "bad character");
  EXPECT_EQ(reader.syntax_error_seen, 1);
  EXPECT_EQ(errors.text(),
            "\"<stdin>\", line 3: undeclared start condition FOO\n"
            "\"<stdin>\", line 3: bad character\n");
}

TEST_F(SymTest, OverlongMessageIsCut) {
  std::string name(2 * MESSAGE_BUFFER_SIZE, 'n');
  report_located_str(diag, position, "start condition %s declared twice", name.c_str());
  std::string message = ("start condition " + name).substr(0, MESSAGE_BUFFER_SIZE - 1);
  EXPECT_EQ(errors.text(), "\"rules.l\", line 7: " + message + "\n");
  EXPECT_EQ(reader.syntax_error_seen, 0);
}

}  // namespace
