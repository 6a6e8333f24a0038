// Unit tests of the NFA store: the shape of the machine each constructor
// builds (compared as a text dump of the whole store), the rule and kind
// recorded per state, the equivalence-class updates the reader makes beside
// it, the trace dump, growth of the state and rule arrays, and the limits and
// internal checks.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "gorm/gorm.h"
#include "gormdefs.h"
#include "machines/machines.h"
#include "report_text.h"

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

std::string machine_text(const NfaStore& nfa, int m) {
  std::string text = "start " + std::to_string(m) + " final " + std::to_string(nfa.final_state[m]) +
                     " states " + std::to_string(nfa.lowest_state[m]) + "-" +
                     std::to_string(nfa.highest_state[m]);
  for (int s = 1; s <= nfa.state_count; ++s) {
    text += " | " + std::to_string(s) + ": " + symbol_text(nfa.transition_symbol[s]);
    if (nfa.out1[s] != 0) text += " -> " + std::to_string(nfa.out1[s]);
    if (nfa.out2[s] != 0) text += "," + std::to_string(nfa.out2[s]);
    if (nfa.accept_number[s] != 0) text += " accepts " + std::to_string(nfa.accept_number[s]);
  }
  return text;
}

// The kind of every state, one digit each.
std::string kinds_text(const NfaStore& nfa) {
  std::string text;
  for (int s = 1; s <= nfa.state_count; ++s) text += std::to_string(nfa.state_kind[s]);
  return text;
}

int chr(NfaStore& nfa, int c) { return new_nfa_state(nfa, c); }
int eps(NfaStore& nfa) { return new_nfa_state(nfa, EPSILON_SYMBOL); }
// Operands are made in textual order, as the grammar makes them (never as
// arguments of one call, whose order of evaluation the language leaves open).
int with_free_end(NfaStore& nfa, int m) { return concat_machines(nfa, m, eps(nfa)); }
int ab(NfaStore& nfa) {
  int a = chr(nfa, 'a');
  return concat_machines(nfa, a, chr(nfa, 'b'));
}
int a_or_b(NfaStore& nfa) {
  int a = chr(nfa, 'a');
  return make_alternation(nfa, a, chr(nfa, 'b'));
}

// Fresh stores per test; cases that need an empty store each make their own.
class NfaTest : public ::testing::Test {
 protected:
  void SetUp() override { link_initial_ecs(ecs, true); }

  // Opens a rule as the grammar does: its states take its number.
  void begin_rule(int line) { nfa.current_rule = start_new_rule(rules, line); }

  NfaStore nfa;
  RuleTable rules;
  EquivalenceClasses ecs;
};

using NfaFailureTest = NfaTest;

// ------------------------------------------------------------ constructors

struct ShapeCase {
  const char* pattern;                  // what the machine stands for
  std::function<int(NfaStore&)> build;  // builds it in an empty store
  const char* expected;                 // machine_text of the result
  int epsilon_count;                    // epsilon_states afterwards
  int double_count;                     // double_epsilon_transitions afterwards
};

TEST_F(NfaTest, ConstructorsBuildTheirMachines) {
  const ShapeCase cases[] = {
      {"ab", ab, "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: 'b'", 0, 0},
      {"0 a", [](NfaStore& nfa) { return concat_machines(nfa, 0, chr(nfa, 'a')); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"a 0", [](NfaStore& nfa) { return concat_machines(nfa, chr(nfa, 'a'), 0); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"branch 0 a", [](NfaStore& nfa) { return make_branch(nfa, 0, chr(nfa, 'a')); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"branch a 0", [](NfaStore& nfa) { return make_branch(nfa, chr(nfa, 'a'), 0); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"0|a", [](NfaStore& nfa) { return make_alternation(nfa, 0, chr(nfa, 'a')); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"a|0", [](NfaStore& nfa) { return make_alternation(nfa, chr(nfa, 'a'), 0); },
       "start 1 final 1 states 1-1 | 1: 'a'", 0, 0},
      {"branch a b",
       [](NfaStore& nfa) {
         int a = chr(nfa, 'a');
         return make_branch(nfa, a, chr(nfa, 'b'));
       },
       "start 3 final 3 states 3-3 | 1: 'a' | 2: 'b' | 3: eps -> 1,2", 1, 1},
      {"a|b", a_or_b,
       "start 3 final 4 states 1-4 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps", 2, 1},
      {"first end reused",
       [](NfaStore& nfa) {
         int a = with_free_end(nfa, chr(nfa, 'a'));
         return make_alternation(nfa, a, chr(nfa, 'b'));
       },
       "start 4 final 2 states 1-4 | 1: 'a' -> 2 | 2: eps | 3: 'b' -> 2 | 4: eps -> 1,3", 2, 1},
      {"second end reused",
       [](NfaStore& nfa) {
         int a = chr(nfa, 'a');
         return make_alternation(nfa, a, with_free_end(nfa, chr(nfa, 'b')));
       },
       "start 4 final 3 states 1-4 | 1: 'a' -> 3 | 2: 'b' -> 3 | 3: eps | 4: eps -> 1,2", 2, 1},
      {"accepting end not reused",
       [](NfaStore& nfa) {
         int a = chr(nfa, 'a');
         add_accepting_rule(nfa, a, 5);
         return make_alternation(nfa, a, chr(nfa, 'b'));
       },
       "start 4 final 5 states 1-5 | 1: 'a' -> 2 | 2: eps -> 5 accepts 5 | 3: 'b' -> 5 | "
       "4: eps -> 1,3 | 5: eps",
       3, 1},
      {"a?", [](NfaStore& nfa) { return make_optional(nfa, chr(nfa, 'a')); },
       "start 3 final 2 states 1-3 | 1: 'a' -> 2 | 2: eps | 3: eps -> 1,2", 2, 1},
      {"(a|b)?", [](NfaStore& nfa) { return make_optional(nfa, a_or_b(nfa)); },
       "start 5 final 4 states 1-5 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps | "
       "5: eps -> 3,4",
       3, 2},
      {"a+", [](NfaStore& nfa) { return make_positive_closure(nfa, chr(nfa, 'a')); },
       "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: eps -> 1", 1, 0},
      {"(a|b)+", [](NfaStore& nfa) { return make_positive_closure(nfa, a_or_b(nfa)); },
       "start 3 final 4 states 1-4 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps -> 3", 2,
       1},
      {"a*", [](NfaStore& nfa) { return make_closure(nfa, chr(nfa, 'a')); },
       "start 4 final 3 states 1-4 | 1: 'a' -> 2 | 2: eps -> 1,3 | 3: eps | 4: eps -> 1,3", 3, 2},
      {"\"\"*", [](NfaStore& nfa) { return make_closure(nfa, eps(nfa)); },
       "start 3 final 2 states 1-3 | 1: eps -> 1,2 | 2: eps | 3: eps -> 1,2", 3, 2},
      {"a{2,4}", [](NfaStore& nfa) { return make_repeat(nfa, chr(nfa, 'a'), 2, 4); },
       "start 1 final 4 states 1-8 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 8 | 4: eps | "
       "5: 'a' -> 4 | 6: eps -> 5,4 | 7: 'a' -> 6 | 8: eps -> 7,4",
       4, 2},
      {"a{0,1}",
       [](NfaStore& nfa) { return make_optional(nfa, make_repeat(nfa, chr(nfa, 'a'), 1, 1)); },
       "start 4 final 3 states 1-4 | 1: 'a' -> 2 | 2: eps -> 3 | 3: eps | 4: eps -> 1,3", 3, 1},
      {"a{2,}", [](NfaStore& nfa) { return make_repeat(nfa, chr(nfa, 'a'), 2, -1); },
       "start 1 final 6 states 1-7 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 7 | 4: 'a' -> 5 | "
       "5: eps -> 4,6 | 6: eps | 7: eps -> 4,6",
       4, 2},
      {"a{3}",
       [](NfaStore& nfa) {
         int a = chr(nfa, 'a');
         return concat_machines(nfa, a, copy_single_machine(nfa, a, 2));
       },
       "start 1 final 4 states 1-4 | 1: 'a' -> 2 | 2: eps -> 3 | 3: 'a' -> 4 | 4: 'a'", 1, 0},
      {"a copied 0 times", [](NfaStore& nfa) { return copy_single_machine(nfa, chr(nfa, 'a'), 0); },
       "start 2 final 2 states 2-2 | 1: 'a' | 2: eps", 1, 0},
      {"copy of a|b", [](NfaStore& nfa) { return dupmachine(nfa, a_or_b(nfa)); },
       "start 7 final 8 states 5-8 | 1: 'a' -> 4 | 2: 'b' -> 4 | 3: eps -> 1,2 | 4: eps | "
       "5: 'a' -> 8 | 6: 'b' -> 8 | 7: eps -> 5,6 | 8: eps",
       4, 2},
      {"copy of a class", [](NfaStore& nfa) { return dupmachine(nfa, new_nfa_state(nfa, -2)); },
       "start 2 final 2 states 2-2 | 1: class 2 | 2: class 2", 0, 0},
      {"a accepts",
       [](NfaStore& nfa) {
         int a = chr(nfa, 'a');
         add_accepting_rule(nfa, a, 3);
         return a;
       },
       "start 1 final 2 states 1-2 | 1: 'a' -> 2 | 2: eps accepts 3", 1, 0},
      {"a+ accepts, then copied",
       [](NfaStore& nfa) {
         int a = make_positive_closure(nfa, chr(nfa, 'a'));
         add_accepting_rule(nfa, a, 7);
         EXPECT_EQ(nfa.state_count, 2);  // the looping final state itself accepts
         return dupmachine(nfa, a);
       },
       "start 3 final 4 states 3-4 | 1: 'a' -> 2 | 2: eps -> 1 accepts 7 | 3: 'a' -> 4 | "
       "4: eps -> 3 accepts 7",
       2, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    NfaStore store;
    int m = c.build(store);
    EXPECT_EQ(machine_text(store, m), c.expected);
    EXPECT_EQ(store.epsilon_states, c.epsilon_count);
    EXPECT_EQ(store.double_epsilon_transitions, c.double_count);
  }
}

// A copy of a machine built across other states keeps its own offsets, and
// repeating the copy again stays inside one contiguous range.
TEST_F(NfaTest, RepeatOfARepeatStaysContiguous) {
  int inner = make_repeat(nfa, a_or_b(nfa), 2, 3);
  int outer = make_repeat(nfa, inner, 2, 2);
  EXPECT_EQ(nfa.lowest_state[outer], 1);
  EXPECT_EQ(nfa.highest_state[outer], nfa.state_count);
  for (int s = 1; s <= nfa.state_count; ++s) {
    SCOPED_TRACE(s);
    EXPECT_GE(nfa.out1[s], 0);
    EXPECT_LE(nfa.out1[s], nfa.state_count);
    EXPECT_LE(nfa.out2[s], nfa.state_count);
  }
  // The copy reproduces the original transition for transition.
  int copy = dupmachine(nfa, outer);
  int offset = copy - outer;
  EXPECT_EQ(offset, nfa.highest_state[outer]);
  for (int s = nfa.lowest_state[outer]; s <= nfa.highest_state[outer]; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(nfa.transition_symbol[s + offset], nfa.transition_symbol[s]);
    EXPECT_EQ(nfa.out1[s + offset], nfa.out1[s] == 0 ? 0 : nfa.out1[s] + offset);
    EXPECT_EQ(nfa.out2[s + offset], nfa.out2[s] == 0 ? 0 : nfa.out2[s] + offset);
  }
  EXPECT_EQ(nfa.final_state[copy], nfa.final_state[outer] + offset);
}

// ------------------------------------------------------------ rules and kinds

TEST_F(NfaTest, StatesRecordTheRuleAndKindOfTheirMaking) {
  int before_rules = eps(nfa);
  begin_rule(1);
  begin_rule(1);
  nfa.current_state_kind = STATE_TRAILING;
  int a = chr(nfa, 'a');
  begin_rule(1);
  nfa.current_state_kind = STATE_NORMAL;
  int copy = dupmachine(nfa, a);

  EXPECT_EQ(nfa.rule_of_state[before_rules], 0);
  EXPECT_EQ(nfa.state_kind[before_rules], STATE_NORMAL);
  EXPECT_EQ(nfa.rule_of_state[a], 2);
  EXPECT_EQ(nfa.state_kind[a], STATE_TRAILING);
  // A copy belongs to the rule being read, not to the original's.
  EXPECT_EQ(nfa.rule_of_state[copy], 3);
  EXPECT_EQ(nfa.state_kind[copy], STATE_NORMAL);
}

TEST_F(NfaTest, StartNewRuleRecordsLinesAndGrows) {
  int growths = rules.growths;
  for (int r = 1; r <= 150; ++r) EXPECT_EQ(start_new_rule(rules, 10 + r), r);
  EXPECT_EQ(rules.rule_count, 150);
  EXPECT_EQ(rules.rule_capacity, 200);
  EXPECT_EQ(rules.growths, growths + 1);
  for (int r = 1; r <= 150; ++r) {
    EXPECT_EQ(rules.rule_line[r], 10 + r);
    EXPECT_EQ(rules.rule_kind[r], RULE_NORMAL);
  }
}

TEST_F(NfaTest, MarkBeginningAsNormalResetsOnlyTheLeadingStates) {
  struct Case {
    const char* pattern;
    std::function<int(NfaStore&)> build;  // built with trailing-context kind
    const char* kinds;                    // kinds_text after marking the result
  };
  const Case cases[] = {
      // The epsilon start and both alternatives; the end and 'c' stay.
      {"(a|b)c",
       [](NfaStore& nfa) {
         int alternation = a_or_b(nfa);
         return concat_machines(nfa, alternation, chr(nfa, 'c'));
       },
       "11122"},
      {"ab", ab, "12"},
      // An epsilon loop ends the walk at the state already done.
      {"\"\"+", [](NfaStore& nfa) { return make_positive_closure(nfa, eps(nfa)); }, "1"},
      {"(a*)*", [](NfaStore& nfa) { return make_closure(nfa, make_closure(nfa, chr(nfa, 'a'))); },
       "121111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    NfaStore store;
    store.current_state_kind = STATE_TRAILING;
    int m = c.build(store);
    mark_beginning_as_normal(store, m);
    EXPECT_EQ(kinds_text(store), c.kinds);
  }

  // A normal state stops the walk even if trailing states follow it.
  NfaStore store;
  int e = eps(store);
  store.current_state_kind = STATE_TRAILING;
  int m = concat_machines(store, e, chr(store, 'x'));
  mark_beginning_as_normal(store, m);
  EXPECT_EQ(kinds_text(store), "12");
}

TEST_F(NfaTest, LongEpsilonChainIsMarkedWithoutRecursion) {
  nfa.current_state_kind = STATE_TRAILING;
  int m = chr(nfa, 'a');
  for (int i = 0; i < 20000; ++i) m = concat_machines(nfa, eps(nfa), m);
  mark_beginning_as_normal(nfa, m);
  EXPECT_EQ(kinds_text(nfa), std::string(nfa.state_count, '1'));
}

// ------------------------------------------------------------ equivalence classes

constexpr int slot_a = 'a', slot_b = 'b', slot_c = 'c';

// A state on one character, and the split the reader makes right after it
// when classes are on: new_nfa_state leaves the partition alone.
int refined_chr(NfaStore& nfa, EquivalenceClasses& ecs, int c) {
  int s = chr(nfa, c);
  update_ecs_for_char(c == 0 ? CHAR_SET_SIZE : c, ecs.ec_next, ecs.ec_prev);
  return s;
}

TEST_F(NfaTest, CharacterStatesSplitTheirEquivalenceClass) {
  refined_chr(nfa, ecs, 'a');
  EXPECT_EQ(ecs.ec_next[slot_a], 0);
  EXPECT_EQ(ecs.ec_prev[slot_a], 0);
  EXPECT_EQ(ecs.ec_next[slot_a - 1], slot_a + 1);
  EXPECT_EQ(ecs.ec_prev[slot_a + 1], slot_a - 1);

  refined_chr(nfa, ecs, 0);  // NUL lives in the last slot
  EXPECT_EQ(ecs.ec_prev[CHAR_SET_SIZE], 0);
  EXPECT_EQ(ecs.ec_next[CHAR_SET_SIZE - 1], 0);

  // Epsilon and class states leave the partition alone.
  eps(nfa);
  new_nfa_state(nfa, -1);
  EXPECT_EQ(ecs.ec_next[slot_b], slot_c);
  EXPECT_EQ(ecs.ec_prev[slot_b], slot_a - 1);
}

// With classes off the reader splits nothing, and the states alone do not.
TEST_F(NfaTest, NoEquivalenceClassUpdateWhenClassesAreOff) {
  link_initial_ecs(ecs, false);
  chr(nfa, 'a');
  chr(nfa, 0);
  EXPECT_EQ(ecs.ec_next[slot_a], NO_EC_LINK);
  EXPECT_EQ(ecs.ec_prev[slot_a], slot_a);
  EXPECT_EQ(ecs.ec_prev[CHAR_SET_SIZE], CHAR_SET_SIZE);
}

// ------------------------------------------------------------ dump

TEST_F(NfaTest, DumpListsEveryStateOfTheStore) {
  Capture errors;
  int other = new_nfa_state(nfa, -3);
  int m = a_or_b(nfa);
  add_accepting_rule(nfa, m, 0x4001);
  EXPECT_NE(other, m);
  dump_nfa(errors.stream, nfa, m, 0x4000);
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
  int growths = nfa.growths;
  int m = chr(nfa, 'a');
  for (int i = 2; i < INITIAL_STATE_CAPACITY; ++i)
    m = concat_machines(nfa, m, chr(nfa, 'a' + i % 26));
  EXPECT_EQ(nfa.state_capacity, INITIAL_STATE_CAPACITY);
  EXPECT_EQ(nfa.growths, growths);

  for (int i = 0; i < 500; ++i) m = concat_machines(nfa, m, chr(nfa, 'a' + i % 26));
  EXPECT_EQ(nfa.state_capacity, INITIAL_STATE_CAPACITY + STATE_GROWTH);
  EXPECT_EQ(nfa.growths, growths + 1);

  // Everything written before the growth survived it.
  EXPECT_EQ(nfa.final_state[m], nfa.state_count);
  EXPECT_EQ(nfa.highest_state[m], nfa.state_count);
  for (int s = 1; s < nfa.state_count; ++s) {
    ASSERT_EQ(nfa.out1[s], s + 1) << s;
    ASSERT_EQ(nfa.state_kind[s], STATE_NORMAL) << s;
  }
}

// The limit is lowered to the store's former fixed one so that it is reached
// quickly; the store grows up to it and refuses the next state.
TEST_F(NfaFailureTest, StateLimitEndsTheRun) {
  nfa.max_states = 32000;
  for (int s = 1; s < 31998; ++s) eps(nfa);
  EXPECT_EQ(nfa.state_capacity, 31998);
  EXPECT_EQ(reported([&] { eps(nfa); }),
            "gorm: input rules are too complicated (>= 32000 NFA states)\n");
}

// Each build in an empty store: a store that refused to grow is not used again.
TEST_F(NfaFailureTest, OversizedMachinesStopAtTheStateLimit) {
  const std::function<void(NfaStore&)> builds[] = {
      [](NfaStore& nfa) { make_repeat(nfa, chr(nfa, 'a'), 1, 40000); },
      [](NfaStore& nfa) { make_repeat(nfa, a_or_b(nfa), 40000, -1); },
      [](NfaStore& nfa) {
        int a = chr(nfa, 'a');
        concat_machines(nfa, a, copy_single_machine(nfa, a, 39999));
      },
      [](NfaStore& nfa) { make_repeat(nfa, make_repeat(nfa, chr(nfa, 'a'), 200, 200), 200, 200); },
  };
  for (const auto& build : builds) {
    NfaStore store;
    store.max_states = 32000;
    EXPECT_EQ(reported([&] { build(store); }),
              "gorm: input rules are too complicated (>= 32000 NFA states)\n");
  }
}

// Past the former fixed limit the arrays grow by half their capacity, and
// every state written before a growth survives it.
TEST_F(NfaTest, StoreGrowsFarPastThirtyTwoThousandStates) {
  int m = make_repeat(nfa, a_or_b(nfa), 100000, 100000);
  EXPECT_GT(nfa.state_count, 300000);
  EXPECT_EQ(nfa.state_capacity, 546000);  // 32000, then +16000, +24000, +36000, ...
  EXPECT_EQ(nfa.highest_state[m], nfa.state_count);
  EXPECT_EQ(nfa.lowest_state[m], 1);
}

#if defined(__SANITIZE_ADDRESS__)
#define GORM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GORM_ADDRESS_SANITIZER 1
#endif
#endif

// A machine far larger than the memory the process may take (some 7 GB of
// state arrays under a 256 MB address-space limit) ends the run with the
// allocation failure and status 1, never a crash. Run in a child process,
// whose limit leaves the test process alone.
TEST(NfaMemory, StoreThatOutgrowsMemoryEndsWithAnAllocationFailure) {
#ifdef GORM_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  char path[] = "/tmp/gorm-nfa-memory-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string spec = "%%\n(a{1000}){200000}\tECHO;\n";
  ASSERT_EQ(write(fd, spec.data(), spec.size()), static_cast<ssize_t>(spec.size()));
  close(fd);
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    struct rlimit limit = {256L << 20, 256L << 20};
    setrlimit(RLIMIT_AS, &limit);
    std::ostringstream messages;
    int status = gorm::run({"-o/dev/null", path}, messages);
    std::string text = messages.str();
    if (write(channel[1], text.data(), text.size()) < 0) _exit(99);
    _exit(status);
  }
  close(channel[1]);
  std::string text;
  char block[4096];
  for (ssize_t got; (got = read(channel[0], block, sizeof block)) > 0;)
    text.append(block, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  remove(path);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(text.find("gorm: fatal internal error, attempt to increase array size failed\n"),
            std::string::npos)
      << text;
#endif
}

TEST_F(NfaFailureTest, RuleLimitEndsTheRun) {
  // Far past the old limit of 8191; the real limit leaves the trailing masks
  // room in an int, and a smaller one stands in for it here.
  EXPECT_GE(MAX_RULES, 1 << 24);
  rules.rule_limit = 20000;
  for (int r = 1; r <= 20000; ++r) start_new_rule(rules, r);
  EXPECT_EQ(rules.rule_count, 20000);
  EXPECT_EQ(rules.rule_line[20000], 20000);
  EXPECT_EQ(reported([&] { start_new_rule(rules, 1); }), "gorm: too many rules (> 20000)!\n");
}

TEST_F(NfaFailureTest, InternalChecksStopTheRun) {
  const char* too_many = "gorm: fatal internal error, found too many transitions in mkxtion()\n";
  int e = make_branch(nfa, chr(nfa, 'a'), chr(nfa, 'b'));
  EXPECT_EQ(reported([&] { mkxtion(nfa, e, e); }), too_many);
  int ab = concat_machines(nfa, chr(nfa, 'a'), chr(nfa, 'b'));
  EXPECT_EQ(reported([&] { mkxtion(nfa, ab, ab); }), too_many);

  const char* empty = "gorm: fatal internal error, empty machine in dupmachine()\n";
  EXPECT_EQ(reported([&] { dupmachine(nfa, 0); }), empty);
  int bad = eps(nfa);
  nfa.highest_state[bad] = bad - 1;
  EXPECT_EQ(reported([&] { dupmachine(nfa, bad); }), empty);

  int odd = eps(nfa);
  nfa.state_kind[odd] = 3;
  EXPECT_EQ(reported([&] { mark_beginning_as_normal(nfa, odd); }),
            "gorm: bad state type in mark_beginning_as_normal()\n");
}

}  // namespace
