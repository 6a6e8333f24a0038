// Unit tests of the NFA store: the shape of the machine each constructor
// builds (compared as a text dump of the whole store), the rule and kind
// recorded per state, the equivalence-class updates, the trace dump, growth
// of the state and rule arrays, and the limits and internal checks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gormdefs.h"
#include "capture.h"

namespace {

// ------------------------------------------------------------ notation
//
// machine_text(m) is "start S final F states L-H" followed by every state of
// the store as "| n: symbol -> out1,out2 accepts N": the symbol is a quoted
// character, "eps" or "class k"; a missing transition or acceptance is left out.

std::string symbol_text(int sym) {
  if (sym == EPSILON_SYMBOL) return "eps";
  if (sym < 0) return "class " + std::to_string(-sym);
  if (sym < 128 && isgraph(sym)) return std::string("'") + static_cast<char>(sym) + "'";
  return std::to_string(sym);
}

std::string machine_text(int m) {
  std::string text = "start " + std::to_string(m) + " final " + std::to_string(final_state[m]) +
                     " states " + std::to_string(lowest_state[m]) + "-" +
                     std::to_string(highest_state[m]);
  for (int s = 1; s <= state_count; ++s) {
    text += " | " + std::to_string(s) + ": " + symbol_text(transition_symbol[s]);
    if (out1[s] != 0) text += " -> " + std::to_string(out1[s]);
    if (out2[s] != 0) text += "," + std::to_string(out2[s]);
    if (accept_number[s] != 0) text += " accepts " + std::to_string(accept_number[s]);
  }
  return text;
}

// The kind of every state, one digit each.
std::string kinds_text() {
  std::string text;
  for (int s = 1; s <= state_count; ++s) text += std::to_string(state_kind[s]);
  return text;
}

int chr(int c) { return new_nfa_state(c); }
int eps() { return new_nfa_state(EPSILON_SYMBOL); }
// Operands are made in textual order, as the grammar makes them (never as
// arguments of one call, whose order of evaluation the language leaves open).
int with_free_end(int m) { return concat_machines(m, eps()); }
int ab() {
  int a = chr('a');
  return concat_machines(a, chr('b'));
}
int a_or_b() {
  int a = chr('a');
  return make_alternation(a, chr('b'));
}

void reset_store() {
  invoked_name = "gorm";
  error_stream = stderr;
  CHAR_SET_SIZE = 256;
  options = GeneratorOptions{};
  files = OutputFiles{};
  allocate_tables();
  link_initial_ecs();
  state_count = rule_count = 0;
  epsilon_states = double_epsilon_transitions = 0;
  current_state_kind = STATE_NORMAL;
  input_line_number = 1;
}

class NfaTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_store(); }
};

using NfaDeathTest = NfaTest;

// ------------------------------------------------------------ constructors

struct ShapeCase {
  const char* pattern;         // what the machine stands for
  std::function<int()> build;  // builds it in an empty store
  const char* expected;        // machine_text of the result
  int epsilon_count;           // epsilon_states afterwards
  int double_count;            // double_epsilon_transitions afterwards
};

TEST_F(NfaTest, ConstructorsBuildTheirMachines) {
  const ShapeCase cases[] = {
      {"ab", ab, "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: 'b'", 0, 0},
      {"0 a", [] { return concat_machines(0, chr('a')); }, "start 1 final 1 states 1-1 | 1: 'a'", 0,
       0},
      {"a 0", [] { return concat_machines(chr('a'), 0); }, "start 1 final 1 states 1-1 | 1: 'a'", 0,
       0},
      {"branch 0 a", [] { return make_branch(0, chr('a')); }, "start 1 final 1 states 1-1 | 1: 'a'",
       0, 0},
      {"branch a 0", [] { return make_branch(chr('a'), 0); }, "start 1 final 1 states 1-1 | 1: 'a'",
       0, 0},
      {"0|a", [] { return make_alternation(0, chr('a')); }, "start 1 final 1 states 1-1 | 1: 'a'",
       0, 0},
      {"a|0", [] { return make_alternation(chr('a'), 0); }, "start 1 final 1 states 1-1 | 1: 'a'",
       0, 0},
      {"branch a b",
       [] {
         int a = chr('a');
         return make_branch(a, chr('b'));
       },
       "start 3 final 3 states 3-3 | 1: 'a' | 2: 'b' | 3: eps -> 1,2", 1, 1},
      {"a|b", a_or_b,
       "start 3 final 4 states 1-4 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps", 2, 1},
      {"first end reused",
       [] {
         int a = with_free_end(chr('a'));
         return make_alternation(a, chr('b'));
       },
       "start 4 final 2 states 1-4 | 1: 'a' -> 2 | 2: eps | 3: 'b' -> 2 | 4: eps -> 1,3", 2, 1},
      {"second end reused",
       [] {
         int a = chr('a');
         return make_alternation(a, with_free_end(chr('b')));
       },
       "start 4 final 3 states 1-4 | 1: 'a' -> 3 | 2: 'b' -> 3 | 3: eps | 4: eps -> 1,2", 2, 1},
      {"accepting end not reused",
       [] {
         int a = chr('a');
         add_accepting_rule(a, 5);
         return make_alternation(a, chr('b'));
       },
       "start 4 final 5 states 1-5 | 1: 'a' -> 2 | 2: eps -> 5 accepts 5 | 3: 'b' -> 5 | "
       "4: eps -> 1,3 | 5: eps",
       3, 1},
      {"a?", [] { return make_optional(chr('a')); },
       "start 3 final 2 states 1-3 | 1: 'a' -> 2 | 2: eps | 3: eps -> 1,2", 2, 1},
      {"(a|b)?", [] { return make_optional(a_or_b()); },
       "start 5 final 4 states 1-5 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps | "
       "5: eps -> 3,4",
       3, 2},
      {"a+", [] { return make_positive_closure(chr('a')); },
       "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: eps -> 1", 1, 0},
      {"(a|b)+", [] { return make_positive_closure(a_or_b()); },
       "start 3 final 4 states 1-4 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps -> 3", 2,
       1},
      {"a*", [] { return make_closure(chr('a')); },
       "start 4 final 3 states 1-4 | 1: 'a' -> 2 | 2: eps -> 1,3 | 3: eps | 4: eps -> 1,3", 3, 2},
      {"\"\"*", [] { return make_closure(eps()); },
       "start 3 final 2 states 1-3 | 1: eps -> 1,2 | 2: eps | 3: eps -> 1,2", 3, 2},
      {"a{2,4}", [] { return make_repeat(chr('a'), 2, 4); },
       "start 1 final 4 states 1-8 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 8 | 4: eps | "
       "5: 'a' -> 4 | 6: eps -> 5,4 | 7: 'a' -> 6 | 8: eps -> 7,4",
       4, 2},
      {"a{0,1}", [] { return make_optional(make_repeat(chr('a'), 1, 1)); },
       "start 4 final 3 states 1-4 | 1: 'a' -> 2 | 2: eps -> 3 | 3: eps | 4: eps -> 1,3", 3, 1},
      {"a{2,}", [] { return make_repeat(chr('a'), 2, -1); },
       "start 1 final 6 states 1-7 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 7 | 4: 'a' -> 5 | "
       "5: eps -> 4,6 | 6: eps | 7: eps -> 4,6",
       4, 2},
      {"a{3}",
       [] {
         int a = chr('a');
         return concat_machines(a, copy_single_machine(a, 2));
       },
       "start 1 final 4 states 1-4 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 4 | 4: 'a'", 1, 0},
      {"a copied 0 times", [] { return copy_single_machine(chr('a'), 0); },
       "start 2 final 2 states 2-2 | 1: 'a' | 2: eps", 1, 0},
      {"copy of a|b", [] { return dupmachine(a_or_b()); },
       "start 7 final 8 states 5-8 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps | "
       "5: 'a' -> 8 | 6: 'b' -> 8 | 7: eps -> 5,6 | 8: eps",
       4, 2},
      {"copy of a class", [] { return dupmachine(new_nfa_state(-2)); },
       "start 2 final 2 states 2-2 | 1: class 2 | 2: class 2", 0, 0},
      {"a accepts",
       [] {
         int a = chr('a');
         add_accepting_rule(a, 3);
         return a;
       },
       "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: eps accepts 3", 1, 0},
      {"a+ accepts, then copied",
       [] {
         int a = make_positive_closure(chr('a'));
         add_accepting_rule(a, 7);
         EXPECT_EQ(state_count, 2);  // the looping final state itself accepts
         return dupmachine(a);
       },
       "start 3 final 4 states 3-4 | 1: 'a' -> 2 | 2: eps -> 1 accepts 7 | 3: 'a' -> 4 | "
       "4: eps -> 3 accepts 7",
       2, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    reset_store();
    int m = c.build();
    EXPECT_EQ(machine_text(m), c.expected);
    EXPECT_EQ(epsilon_states, c.epsilon_count);
    EXPECT_EQ(double_epsilon_transitions, c.double_count);
  }
}

// A copy of a machine built across other states keeps its own offsets, and
// repeating the copy again stays inside one contiguous range.
TEST_F(NfaTest, RepeatOfARepeatStaysContiguous) {
  int inner = make_repeat(a_or_b(), 2, 3);
  int outer = make_repeat(inner, 2, 2);
  EXPECT_EQ(lowest_state[outer], 1);
  EXPECT_EQ(highest_state[outer], state_count);
  for (int s = 1; s <= state_count; ++s) {
    SCOPED_TRACE(s);
    EXPECT_GE(out1[s], 0);
    EXPECT_LE(out1[s], state_count);
    EXPECT_LE(out2[s], state_count);
  }
  // The copy reproduces the original transition for transition.
  int copy = dupmachine(outer);
  int offset = copy - outer;
  EXPECT_EQ(offset, highest_state[outer]);
  for (int s = lowest_state[outer]; s <= highest_state[outer]; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(transition_symbol[s + offset], transition_symbol[s]);
    EXPECT_EQ(out1[s + offset], out1[s] == 0 ? 0 : out1[s] + offset);
    EXPECT_EQ(out2[s + offset], out2[s] == 0 ? 0 : out2[s] + offset);
  }
  EXPECT_EQ(final_state[copy], final_state[outer] + offset);
}

// ------------------------------------------------------------ rules and kinds

TEST_F(NfaTest, StatesRecordTheRuleAndKindOfTheirMaking) {
  int before_rules = eps();
  start_new_rule();
  start_new_rule();
  current_state_kind = STATE_TRAILING;
  int a = chr('a');
  start_new_rule();
  current_state_kind = STATE_NORMAL;
  int copy = dupmachine(a);

  EXPECT_EQ(rule_of_state[before_rules], 0);
  EXPECT_EQ(state_kind[before_rules], STATE_NORMAL);
  EXPECT_EQ(rule_of_state[a], 2);
  EXPECT_EQ(state_kind[a], STATE_TRAILING);
  // A copy belongs to the rule being read, not to the original's.
  EXPECT_EQ(rule_of_state[copy], 3);
  EXPECT_EQ(state_kind[copy], STATE_NORMAL);
}

TEST_F(NfaTest, StartNewRuleRecordsLinesAndGrows) {
  int growths = array_growths;
  for (int r = 1; r <= 150; ++r) {
    input_line_number = 10 + r;
    start_new_rule();
  }
  EXPECT_EQ(rule_count, 150);
  EXPECT_EQ(rule_capacity, 200);
  EXPECT_EQ(array_growths, growths + 1);
  for (int r = 1; r <= 150; ++r) {
    EXPECT_EQ(rule_line[r], 10 + r);
    EXPECT_EQ(rule_kind[r], RULE_NORMAL);
  }
}

TEST_F(NfaTest, MarkBeginningAsNormalResetsOnlyTheLeadingStates) {
  struct Case {
    const char* pattern;
    std::function<int()> build;  // built with trailing-context kind
    const char* kinds;           // kinds_text after marking the result
  };
  const Case cases[] = {
      // The epsilon start and both alternatives; the end and 'c' stay.
      {"(a|b)c",
       [] {
         int alternation = a_or_b();
         return concat_machines(alternation, chr('c'));
       },
       "11122"},
      {"ab", ab, "12"},
      // An epsilon loop ends the walk at the state already done.
      {"\"\"+", [] { return make_positive_closure(eps()); }, "1"},
      {"(a*)*", [] { return make_closure(make_closure(chr('a'))); }, "121111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    reset_store();
    current_state_kind = STATE_TRAILING;
    int m = c.build();
    mark_beginning_as_normal(m);
    EXPECT_EQ(kinds_text(), c.kinds);
  }

  // A normal state stops the walk even if trailing states follow it.
  reset_store();
  int e = eps();
  current_state_kind = STATE_TRAILING;
  int m = concat_machines(e, chr('x'));
  mark_beginning_as_normal(m);
  EXPECT_EQ(kinds_text(), "12");
}

TEST_F(NfaTest, LongEpsilonChainIsMarkedWithoutRecursion) {
  current_state_kind = STATE_TRAILING;
  int m = chr('a');
  for (int i = 0; i < 20000; ++i) m = concat_machines(eps(), m);
  mark_beginning_as_normal(m);
  EXPECT_EQ(kinds_text(), std::string(state_count, '1'));
}

// ------------------------------------------------------------ equivalence classes

constexpr int slot_a = 'a', slot_b = 'b', slot_c = 'c';

TEST_F(NfaTest, CharacterStatesSplitTheirEquivalenceClass) {
  chr('a');
  EXPECT_EQ(ec_next[slot_a], 0);
  EXPECT_EQ(ec_prev[slot_a], 0);
  EXPECT_EQ(ec_next[slot_a - 1], slot_a + 1);
  EXPECT_EQ(ec_prev[slot_a + 1], slot_a - 1);

  chr(0);  // NUL lives in the last slot
  EXPECT_EQ(ec_prev[CHAR_SET_SIZE], 0);
  EXPECT_EQ(ec_next[CHAR_SET_SIZE - 1], 0);

  // Epsilon and class states leave the partition alone.
  eps();
  new_nfa_state(-1);
  EXPECT_EQ(ec_next[slot_b], slot_c);
  EXPECT_EQ(ec_prev[slot_b], slot_a - 1);
}

TEST_F(NfaTest, NoEquivalenceClassUpdateWhenClassesAreOff) {
  options.opt_equiv_classes = 0;
  link_initial_ecs();
  chr('a');
  chr(0);
  EXPECT_EQ(ec_next[slot_a], NO_EC_LINK);
  EXPECT_EQ(ec_prev[slot_a], slot_a);
  EXPECT_EQ(ec_prev[CHAR_SET_SIZE], CHAR_SET_SIZE);
}

// ------------------------------------------------------------ dump

TEST_F(NfaTest, DumpListsEveryStateOfTheStore) {
  Capture errors;
  error_stream = errors.stream;
  int other = new_nfa_state(-3);
  int m = a_or_b();
  add_accepting_rule(m, 0x4001);
  EXPECT_NE(other, m);
  dump_nfa(m);
  EXPECT_EQ(errors.text(),
            "\n\n********** beginning dump of nfa with start state 4\n"
            "state #    1\t -3:     0,    0\n"
            "state #    2\t 97:     5,    0\n"
            "state #    3\t 98:     5,    0\n"
            "state #    4\t257:     2,    3\n"
            "state #    5\t257:     0,    0  [16385]\n"
            "********** end of dump\n");
}

// ------------------------------------------------------------ growth and limits

TEST_F(NfaTest, StateArraysGrowOnceAtTwoThousand) {
  int growths = array_growths;
  int m = chr('a');
  for (int i = 2; i < INITIAL_STATE_CAPACITY; ++i) m = concat_machines(m, chr('a' + i % 26));
  EXPECT_EQ(state_capacity, INITIAL_STATE_CAPACITY);
  EXPECT_EQ(array_growths, growths);

  for (int i = 0; i < 500; ++i) m = concat_machines(m, chr('a' + i % 26));
  EXPECT_EQ(state_capacity, INITIAL_STATE_CAPACITY + STATE_GROWTH);
  EXPECT_EQ(array_growths, growths + 1);

  // Everything written before the growth survived it.
  EXPECT_EQ(final_state[m], state_count);
  EXPECT_EQ(highest_state[m], state_count);
  for (int s = 1; s < state_count; ++s) {
    ASSERT_EQ(out1[s], s + 1) << s;
    ASSERT_EQ(state_kind[s], STATE_NORMAL) << s;
  }
}

TEST_F(NfaDeathTest, StateLimitEndsTheRun) {
  for (int s = 1; s < 31000; ++s) eps();
  EXPECT_EQ(state_capacity, 31000);
  EXPECT_EXIT(eps(), ::testing::ExitedWithCode(1),
              "^gorm: input rules are too complicated \\(>= 32000 NFA states\\)\n$");
}

TEST_F(NfaDeathTest, OversizedMachinesStopAtTheStateLimit) {
  const std::function<void()> builds[] = {
      [] { make_repeat(chr('a'), 1, 40000); },
      [] { make_repeat(a_or_b(), 40000, -1); },
      [] {
        int a = chr('a');
        concat_machines(a, copy_single_machine(a, 39999));
      },
      [] { make_repeat(make_repeat(chr('a'), 200, 200), 200, 200); },
  };
  for (const auto& build : builds) {
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(1),
                "^gorm: input rules are too complicated \\(>= 32000 NFA states\\)\n$");
  }
}

TEST_F(NfaDeathTest, RuleLimitEndsTheRun) {
  for (int r = 1; r <= MAX_RULES; ++r) start_new_rule();
  EXPECT_EQ(rule_count, 8191);
  EXPECT_EXIT(start_new_rule(), ::testing::ExitedWithCode(1),
              "^gorm: too many rules \\(> 8191\\)!\n$");
}

TEST_F(NfaDeathTest, InternalChecksStopTheProcess) {
  const char* too_many =
      "^gorm: fatal internal error, found too many transitions in mkxtion\\(\\)\n$";
  int e = make_branch(chr('a'), chr('b'));
  EXPECT_EXIT(mkxtion(e, e), ::testing::ExitedWithCode(1), too_many);
  int ab = concat_machines(chr('a'), chr('b'));
  EXPECT_EXIT(mkxtion(ab, ab), ::testing::ExitedWithCode(1), too_many);

  const char* empty = "^gorm: fatal internal error, empty machine in dupmachine\\(\\)\n$";
  EXPECT_EXIT(dupmachine(0), ::testing::ExitedWithCode(1), empty);
  int bad = eps();
  highest_state[bad] = bad - 1;
  EXPECT_EXIT(dupmachine(bad), ::testing::ExitedWithCode(1), empty);

  int odd = eps();
  state_kind[odd] = 3;
  EXPECT_EXIT(mark_beginning_as_normal(odd), ::testing::ExitedWithCode(1),
              "^gorm: bad state type in mark_beginning_as_normal\\(\\)\n$");
}

}  // namespace
