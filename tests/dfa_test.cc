// Unit tests of the DFA stage: the closure, the state lookup, the follow sets
// and symbol groups on hand-made NFAs, whole constructions from rule
// machines built as the grammar builds them, compared as the trace dump, the
// full transition table, the accepting data and the backtracking report, and
// the finishing steps after the construction.
#include "dfa/dfa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "compress/compress.h"
#include "driver/misc.h"
#include "driver/report.h"
#include "gormdefs.h"
#include "report_text.h"
#include "writer/writer.h"

namespace {

// Every store a construction reads or writes, made fresh for each case.
struct Stores {
  Machines machines;
  StartConditionTable conditions;
  Switches switches;
  Diagnostics diag;
  DfaStore dfa;
  TableStore tables;
  ArrayWriter arrays;
  DfaInputs in{machines.nfa,   machines.classes, machines.ecs, conditions,
               machines.rules, switches,         diag,         nullptr};
};

class DfaTest : public ::testing::Test {
 protected:
  Capture errors, code, report;
  std::unique_ptr<Stores> stores;

  // Fresh stores; a test that tries several cases calls it for each.
  void SetUp() override {
    stores = std::make_unique<Stores>();
    stores->diag.stream = errors.stream;
    stores->arrays.out = code.stream;
    stores->in.backtrack_file = report.stream;
  }

  NfaStore& nfa() { return stores->machines.nfa; }
  EquivalenceClasses& ecs() { return stores->machines.ecs; }
  CharClassTable& classes() { return stores->machines.classes; }
  RuleTable& rules() { return stores->machines.rules; }
  StartConditionTable& conditions() { return stores->conditions; }
  Switches& options() { return stores->switches; }
  DfaStore& dfa() { return stores->dfa; }
  DfaInputs& in() { return stores->in; }

  // ---------------------------------------------------------- building rules

  // A state on character c; with classes on it sets c apart, as the reader
  // does for every single character of a pattern.
  int chr(int c) {
    int s = new_nfa_state(nfa(), c);
    if (options().opt_equiv_classes && c >= 0 && c < CHAR_SET_SIZE)
      update_ecs_for_char(c == 0 ? CHAR_SET_SIZE : c, ecs().ec_next, ecs().ec_prev);
    return s;
  }

  // "abc" as a chain of character states.
  int seq(const char* text) {
    int m = 0;
    for (const char* p = text; *p; ++p) {
      int next = chr(static_cast<unsigned char>(*p));
      m = concat_machines(nfa(), m, next);
    }
    return m;
  }

  // A class state on the given members (ascending, NUL last), refining the
  // equivalence classes as the grammar does when it finishes a class.
  int cls(std::initializer_list<int> members, bool negated = false) {
    int k = new_class(classes());
    for (int c : members) add_to_class(classes(), k, c);
    if (negated) negate_class(classes(), k);
    if (options().opt_equiv_classes)
      update_ecs_for_class(classes().class_pool + classes().class_start[k],
                           classes().class_length[k], ecs().ec_next, ecs().ec_prev, CHAR_SET_SIZE,
                           CHAR_SET_SIZE, ecs().position_marks);
    return new_nfa_state(nfa(), -k);
  }

  int alt(int first, int second) { return make_alternation(nfa(), first, second); }

  // The DFA's symbol of character c.
  int symbol_of(int c) { return std::abs(ecs().ec_prev[c]); }

  // Opens a rule as the grammar does: its states take its number.
  int begin_rule(int line) { return nfa().current_rule = start_new_rule(rules(), line); }

  // Starts the rules with INITIAL declared (start states 1 and 2 of the NFA,
  // as the declaration makes them), under the options set so far.
  void begin_rules() {
    link_initial_ecs(ecs(), options().opt_equiv_classes != 0);
    StartConditionTable& table = conditions();
    table.condition_count = 1;
    table.condition_name[1] = copy_string("INITIAL");
    table.start_machine[1] = new_nfa_state(nfa(), EPSILON_SYMBOL);
    table.bol_start_machine[1] = new_nfa_state(nfa(), EPSILON_SYMBOL);
    table.is_exclusive[1] = table.has_eof_rule[1] = 0;
  }

  // A rule on `line` whose pattern `build` makes, joined to INITIAL.
  void rule(int line, const std::function<int()>& build) {
    int r = begin_rule(line);
    int m = build();
    add_accepting_rule(nfa(), m, r);
    conditions().start_machine[1] = make_branch(nfa(), conditions().start_machine[1], m);
  }

  void finish_classes() {
    finish_equivalence_classes(ecs(), classes(), options().opt_equiv_classes != 0);
  }

  // The construction alone: the stores as it leaves them, before finish_dfa.
  void build() {
    finish_classes();
    construct_dfa(in(), dfa(), stores->tables, stores->arrays);
  }

  // A DFA state made of one NFA state for each of the given rule lines.
  int state_with_rule_lines(const std::vector<int>& lines) {
    std::vector<int> set{0};
    for (int line : lines) {
      begin_rule(line);
      set.push_back(chr('a'));
    }
    int accepts[1] = {0};
    int state = 0;
    snstods(dfa(), in(), set.data(), static_cast<int>(lines.size()), accepts, 0, 0, state);
    return state;
  }

  std::string dfa_dump() {
    std::string text = errors.text();
    size_t at = text.find("\n\nDFA Dump:\n\n");
    return at == std::string::npos ? "no dump in: " + text : text.substr(at);
  }
};

// ------------------------------------------------------------ epsilon closure

using DfaClosure = DfaTest;

TEST_F(DfaClosure, KeepsIncomingStatesAndStoresOnlyAcceptingOrMovingStates) {
  begin_rules();
  int e1 = new_nfa_state(nfa(), EPSILON_SYMBOL);   // 3: -> 4, 5
  int e2 = new_nfa_state(nfa(), EPSILON_SYMBOL);   // 4: -> 6 (walked through, not stored)
  int a = chr('a');                                // 5
  int acc = new_nfa_state(nfa(), EPSILON_SYMBOL);  // 6: accepts 7
  int b = chr('b');                                // 7
  mkxtion(nfa(), e1, e2);
  mkxtion(nfa(), e1, a);
  mkxtion(nfa(), e2, acc);
  mkxtion(nfa(), acc, b);
  mkxtion(nfa(), b, e1);  // a loop back, which the marks must cut
  nfa().accept_number[acc] = 7;
  nfa().accept_number[b] = 9;

  int* set = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
  int* accepts = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
  set[1] = e1;
  set[2] = b;
  set[3] = b;  // a follow set may list a state twice; both copies stay
  int n = 3, nacc = -1, hash = -1;
  set = epsclosure(dfa(), nfa(), set, n, accepts, nacc, hash);

  EXPECT_EQ(std::vector<int>({e1, b, b, a, acc}), std::vector<int>(set + 1, set + n + 1));
  EXPECT_EQ(std::vector<int>({9, 9, 7}), std::vector<int>(accepts + 1, accepts + nacc + 1));
  EXPECT_EQ(e1 + b + b + a + acc, hash);
  // The NFA is only read.
  EXPECT_EQ(e2, nfa().out1[e1]);
  EXPECT_EQ(acc, nfa().out1[e2]);
  EXPECT_EQ(b, nfa().out1[acc]);
  EXPECT_EQ(e1, nfa().out1[b]);
  EXPECT_EQ(0, nfa().out1[a]);
  release_tables(set, accepts);
}

TEST_F(DfaClosure, GrowsTheWorkSetPastItsCapacity) {
  begin_rules();
  int head = new_nfa_state(nfa(), EPSILON_SYMBOL);
  int tail = head;
  for (int i = 0; i < 800; ++i) {  // a chain of 800 branches, each to its own character
    int e = new_nfa_state(nfa(), EPSILON_SYMBOL);
    mkxtion(nfa(), tail, e);
    mkxtion(nfa(), e, chr('a'));
    tail = e;
  }
  int growths = dfa().growths;
  int* set = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
  int* accepts = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
  set[1] = head;
  int n = 1, nacc = 0, hash = 0;
  set = epsclosure(dfa(), nfa(), set, n, accepts, nacc, hash);
  EXPECT_EQ(801, n);
  EXPECT_EQ(2 * INITIAL_CLOSURE_CAPACITY + CLOSURE_GROWTH,
            dfa().closure_capacity);  // stack of 1601
  EXPECT_EQ(growths + 2, dfa().growths);
  EXPECT_EQ('a', nfa().transition_symbol[set[n]]);
  release_tables(set, accepts);
}

// The closure as a plain walk with its own visited set: the same states in
// the same order (breadth first from the incoming states, which all stay;
// a reached state is stored when it accepts or moves on a symbol).
void plain_closure(const NfaStore& nfa, const std::vector<int>& incoming, std::vector<int>& set,
                   std::vector<int>& accepts) {
  std::vector<bool> seen(static_cast<size_t>(nfa.state_count) + 1, false);
  std::vector<int> queue;
  set = incoming;
  accepts.clear();
  for (int s : incoming) {
    if (!seen[static_cast<size_t>(s)]) queue.push_back(s);
    seen[static_cast<size_t>(s)] = true;
    if (nfa.accept_number[s] != 0) accepts.push_back(nfa.accept_number[s]);
  }
  for (size_t i = 0; i < queue.size(); ++i) {
    int s = queue[i];
    if (nfa.transition_symbol[s] != EPSILON_SYMBOL) continue;
    for (int t : {nfa.out1[s], nfa.out2[s]}) {
      if (t == 0 || seen[static_cast<size_t>(t)]) continue;
      seen[static_cast<size_t>(t)] = true;
      queue.push_back(t);
      if (nfa.accept_number[t] == 0 && nfa.transition_symbol[t] == EPSILON_SYMBOL) continue;
      if (nfa.accept_number[t] != 0) accepts.push_back(nfa.accept_number[t]);
      set.push_back(t);
    }
  }
}

// Random NFAs with epsilon cycles and shared targets, many closures on one
// store (the visit stamps carry over from closure to closure), and the
// stamp counter wrapping around in the middle.
TEST_F(DfaClosure, AgreesWithAPlainWalkOnRandomMachines) {
  std::mt19937 random(19);
  for (int round = 0; round < 20; ++round) {
    SetUp();
    begin_rules();
    int states = 50 + round * 40;
    std::uniform_int_distribution<int> pick(1, states);
    for (int i = 0; i < states; ++i) {
      bool epsilon = random() % 3 != 0;
      int s = new_nfa_state(nfa(), epsilon ? EPSILON_SYMBOL : 'a' + static_cast<int>(random() % 3));
      if (random() % 5 == 0) nfa().accept_number[s] = 1 + static_cast<int>(random() % 9);
    }
    for (int s = 1; s <= nfa().state_count; ++s) {
      if (random() % 6 != 0) nfa().out1[s] = pick(random);
      if (nfa().transition_symbol[s] == EPSILON_SYMBOL && random() % 2 == 0)
        nfa().out2[s] = pick(random);
    }
    if (round == 10) dfa().closure_generation = UINT32_MAX - 3;
    int* set = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
    int* accepts = static_cast<int*>(allocate_array(dfa().closure_capacity, sizeof(int)));
    for (int closure = 0; closure < 10; ++closure) {
      std::vector<int> incoming;
      for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) incoming.push_back(pick(random));
      if (closure % 3 == 0) incoming.push_back(incoming.front());  // a state listed twice
      int n = static_cast<int>(incoming.size());
      std::copy(incoming.begin(), incoming.end(), set + 1);
      int nacc = 0, hash = 0;
      set = epsclosure(dfa(), nfa(), set, n, accepts, nacc, hash);
      std::vector<int> want_set, want_accepts;
      plain_closure(nfa(), incoming, want_set, want_accepts);
      ASSERT_EQ(want_set, std::vector<int>(set + 1, set + n + 1)) << round << "/" << closure;
      ASSERT_EQ(want_accepts, std::vector<int>(accepts + 1, accepts + nacc + 1));
      unsigned int sum = 0;
      for (int s : want_set) sum += static_cast<unsigned int>(s);
      ASSERT_EQ(static_cast<int>(sum), hash);
    }
    release_tables(set, accepts);
  }
}

// ------------------------------------------------------------ state lookup

using DfaLookup = DfaTest;

TEST_F(DfaLookup, FiltersByHashAndSizeAndComparesSortedSets) {
  begin_rules();
  struct Case {
    std::vector<int> set;
    int hash;
    int created, state, equal, collisions, saved;
  };
  const Case cases[] = {
      {{3, 2}, 5, 1, 1, 0, 0, 0},  // new; stored sorted
      {{2, 3}, 5, 0, 1, 1, 0, 0},  // the same set in another order
      {{1, 4}, 5, 1, 2, 1, 1, 0},  // same hash and size, other states
      {{5}, 5, 1, 3, 1, 1, 2},     // same hash, other size: two saved comparisons
      {{4, 1}, 5, 0, 2, 2, 2, 2},  // compared with state 1 first, then found
  };
  for (const Case& c : cases) {
    std::vector<int> set{0};
    set.insert(set.end(), c.set.begin(), c.set.end());
    int accepts[1] = {0};
    int state = 0;
    int created =
        snstods(dfa(), in(), set.data(), static_cast<int>(c.set.size()), accepts, 0, c.hash, state);
    EXPECT_EQ(c.created, created) << c.set[0];
    EXPECT_EQ(c.state, state) << c.set[0];
    EXPECT_EQ(c.equal, dfa().equal_dfas) << c.set[0];
    EXPECT_EQ(c.collisions, dfa().hash_collisions) << c.set[0];
    EXPECT_EQ(c.saved, dfa().hash_collisions_saved) << c.set[0];
  }
  EXPECT_EQ(std::vector<int>({2, 3}), std::vector<int>(dfa().nfa_set[1] + 1, dfa().nfa_set[1] + 3));
  EXPECT_EQ(5, dfa().set_hash[3]);
  EXPECT_EQ(1, dfa().set_size[3]);
}

TEST_F(DfaLookup, AcceptingDataWithAndWithoutReject) {
  begin_rules();
  rules().rule_count = 8;
  int set[] = {0, 1};
  int some[] = {0, 5, 3, 4};
  int state = 0;
  snstods(dfa(), in(), set, 1, some, 3, 1, state);
  EXPECT_EQ(3, dfa().accept[state].number);  // the rule written first wins
  EXPECT_EQ(nullptr, dfa().accept[state].list);

  options().uses_reject = 1;
  int flagged[] = {0, 2 | HEAD_ACCEPT_FLAG, 2, 1, 2};
  set[1] = 2;
  snstods(dfa(), in(), set, 1, flagged, 4, 2, state);
  ASSERT_EQ(3, dfa().accept_count[state]);  // a number collected twice is kept once
  EXPECT_EQ(std::vector<int>({1, 2, 2 | HEAD_ACCEPT_FLAG}),
            std::vector<int>(dfa().accept[state].list + 1, dfa().accept[state].list + 4));

  set[1] = 3;
  snstods(dfa(), in(), set, 1, flagged, 0, 3, state);
  EXPECT_EQ(0, dfa().accept_count[state]);
  EXPECT_EQ(nullptr, dfa().accept[state].list);
}

TEST_F(DfaLookup, StateAtCapacityGrowsEveryArray) {
  begin_rules();
  DfaStore& store = dfa();
  allocate_table(store.nul_target, store.dfa_capacity);
  int growths = store.growths;
  int accepts[1] = {0};
  for (int i = 1; i <= INITIAL_DFA_CAPACITY; ++i) {
    int set[] = {0, i};
    int state = 0;
    ASSERT_EQ(1, snstods(store, in(), set, 1, accepts, 0, i, state));
  }
  EXPECT_EQ(INITIAL_DFA_CAPACITY + DFA_GROWTH, store.dfa_capacity);
  EXPECT_EQ(growths + 1, store.growths);
  for (int i : {1, 7, 513, INITIAL_DFA_CAPACITY}) {  // still found after the index grew
    int set[] = {0, i};
    int state = 0;
    EXPECT_EQ(0, snstods(store, in(), set, 1, accepts, 0, i, state));
    EXPECT_EQ(i, state);
  }
  int last = store.dfa_capacity - 1;  // every array must hold it now (the sanitizer checks)
  store.nul_target[last] = store.row_base[last] = store.row_default[last] = store.set_size[last] =
      store.set_hash[last] = 0;
  store.accept_count[last] = 0;
  store.accept[last] = AcceptData{0, nullptr};
  store.nfa_set[last] = nullptr;
}

// The lookup as a plain walk over every state in ascending number: the
// state found (0 for a new set) and the counts the walk makes on its way.
struct WalkResult {
  int found = 0, collisions = 0, saved = 0;
};

WalkResult walk_lookup(const std::vector<std::pair<int, std::vector<int>>>& states,
                       const std::vector<int>& sorted, int hash) {
  WalkResult result;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].first != hash) continue;
    if (states[i].second.size() != sorted.size()) {
      ++result.saved;
    } else if (states[i].second == sorted) {
      result.found = static_cast<int>(i) + 1;
      return result;
    } else {
      ++result.collisions;
    }
  }
  return result;
}

// Random multisets of a few small NFA states, most under their sum as the
// closure makes it and some under a hash of their own, are looked up in
// random order: many share a hash and size, and many come again. Each lookup
// must find the walk's state and add the walk's counts; midway the store is
// cut back, so the index is made afresh from the states it holds.
TEST_F(DfaLookup, FindsEqualSetsAndCountsAsTheWalk) {
  begin_rules();
  std::mt19937 random(1717);
  std::vector<std::pair<int, std::vector<int>>> states;  // hash and sorted set of each state
  int accepts[1] = {0};
  for (int lookup = 1; lookup <= 4000; ++lookup) {
    if (lookup == 2000) {  // the later half of the states goes
      int kept = dfa().dfa_count / 2;
      for (int d = kept + 1; d <= dfa().dfa_count; ++d) release_tables(dfa().nfa_set[d]);
      dfa().dfa_count = kept;
      states.resize(static_cast<size_t>(kept));
    }
    std::vector<int> set{0};
    int n = static_cast<int>(random() % 6), sum = 0;
    for (int i = 0; i < n; ++i) {
      set.push_back(1 + static_cast<int>(random() % 9));
      sum += set.back();
    }
    int hash = random() % 4 == 0 ? static_cast<int>(random() % 3) : sum;
    std::vector<int> sorted(set.begin() + 1, set.end());
    std::sort(sorted.begin(), sorted.end());
    WalkResult walk = walk_lookup(states, sorted, hash);
    int collisions = dfa().hash_collisions, saved = dfa().hash_collisions_saved;

    int state = 0;
    int created = snstods(dfa(), in(), set.data(), n, accepts, 0, hash, state);
    ASSERT_EQ(walk.found == 0, created == 1) << lookup;
    if (created) states.emplace_back(hash, sorted);
    ASSERT_EQ(walk.found != 0 ? walk.found : static_cast<int>(states.size()), state) << lookup;
    ASSERT_EQ(walk.collisions, dfa().hash_collisions - collisions) << lookup;
    ASSERT_EQ(walk.saved, dfa().hash_collisions_saved - saved) << lookup;
    ASSERT_EQ(sorted, std::vector<int>(set.begin() + 1, set.end())) << lookup;
  }
  EXPECT_GT(dfa().hash_collisions, 0);
  EXPECT_GT(dfa().equal_dfas, 0);
}

// ------------------------------------------------------------ moves and groups

using DfaMoves = DfaTest;

TEST_F(DfaMoves, FollowSetsOfCharactersAndClasses) {
  begin_rules();
  int a = chr('a');
  int abc = cls({'a', 'b', 'c'});
  int not_b = cls({'b'}, true);
  int with_nul = cls({'x', 0});
  int eps = new_nfa_state(nfa(), EPSILON_SYMBOL);
  for (int s : {a, abc, not_b, with_nul}) nfa().out1[s] = 100 + s;
  finish_classes();

  int set[] = {0, a, abc, not_b, with_nul, eps, a};
  struct Case {
    int character;
    std::vector<int> targets;
  };
  const Case cases[] = {
      {'a', {100 + a, 100 + abc, 100 + not_b, 100 + a}},  // a listed once per copy
      {'b', {100 + abc}},
      {'c', {100 + abc, 100 + not_b}},
      {'x', {100 + not_b, 100 + with_nul}},
      {0, {100 + not_b, 100 + with_nul}},
      {'z', {100 + not_b}},
  };
  for (const Case& c : cases) {
    int out[8];
    int n = symfollowset(in(), set, 6, symbol_of(c.character), out);
    EXPECT_EQ(c.targets, std::vector<int>(out + 1, out + n + 1)) << c.character;
  }
}

TEST_F(DfaMoves, PartitionGroupsSymbolsTheSetTreatsAlike) {
  begin_rules();
  int a = chr('a');
  int ab = cls({'a', 'b'});
  int not_cd = cls({'c', 'd'}, true);
  cls({'d'});  // splits d from c without a state in the set
  finish_classes();
  // Classes: 1 the rest (NUL too), 2 a, 3 b, 4 c, 5 d.
  ASSERT_EQ(5, ecs().ec_count);

  int set[] = {0, a, ab};
  int marks[CHAR_SET_MAX + 1] = {};
  int links[CHAR_SET_MAX + 1] = {};
  sympartition(in(), set, 2, marks, links);
  EXPECT_EQ(std::vector<int>({0, 1, 1, 0, 0}), std::vector<int>(marks + 1, marks + 6));
  EXPECT_EQ(std::vector<int>({0, 0, 0, 1, 4}), std::vector<int>(links + 1, links + 6));

  int negated[] = {0, not_cd};
  int fresh_marks[CHAR_SET_MAX + 1] = {};
  sympartition(in(), negated, 1, fresh_marks, links);
  EXPECT_EQ(std::vector<int>({1, 1, 1, 0, 0}), std::vector<int>(fresh_marks + 1, fresh_marks + 6));
  EXPECT_EQ(std::vector<int>({0, 1, 2, 0, 4}), std::vector<int>(links + 1, links + 6));
}

TEST_F(DfaMoves, BadTransitionSymbols) {
  begin_rules();
  int s = chr('a');
  finish_classes();
  int set[] = {0, s};
  int marks[CHAR_SET_MAX + 1] = {};
  int links[CHAR_SET_MAX + 1] = {};
  auto partition = [&] { sympartition(in(), set, 1, marks, links); };
  nfa().transition_symbol[s] = 256;
  EXPECT_EQ("gorm: scanner requires -8 flag\n", reported(partition));
  nfa().transition_symbol[s] = 258;
  EXPECT_EQ("gorm: fatal internal error, bad transition character detected in sympartition()\n",
            reported(partition));
  nfa().transition_symbol[s] = -(classes().class_count + 1);
  EXPECT_EQ("gorm: fatal internal error, bad transition character detected in sympartition()\n",
            reported(partition));
  nfa().transition_symbol[s] = 'A';
  options().opt_case_insensitive = 1;
  EXPECT_EQ("gorm: fatal internal error, consistency check failed in symfollowset\n",
            reported([&] { symfollowset(in(), set, 1, 1, marks); }));
}

// ------------------------------------------------------------ whole constructions

using DfaBuild = DfaTest;

// x[ab] and a: start states 1 and 2 move alike, the end-of-buffer state is 3,
// the states made from them start at 4, and b copies a's move in state 5.
TEST_F(DfaBuild, TraceDumpNumbersStatesAndSharesGroupMoves) {
  options().opt_trace = 1;
  begin_rules();
  rule(1, [&] {
    int x = chr('x');
    return concat_machines(nfa(), x, cls({'a', 'b'}));
  });
  rule(2, [&] { return chr('a'); });
  int machine = conditions().start_machine[1];
  build();

  EXPECT_NE(std::string::npos,
            errors.text().find("********** beginning dump of nfa with start state " +
                               std::to_string(machine) + "\n"));
  EXPECT_EQ(
      "\n\nDFA Dump:\n\n"
      "state # 1:\n\t2\t4\n\t4\t5\n"
      "state # 2:\n\t2\t4\n\t4\t5\n"
      "state # 3:\n"
      "state # 4:\n"
      "state # 5:\n\t2\t6\n\t3\t6\n"
      "state # 6:\n",
      dfa_dump());
  EXPECT_EQ(6, dfa().dfa_count);
  EXPECT_EQ(3, dfa().end_buffer_state);
  EXPECT_EQ(5, dfa().unique_transitions);
  EXPECT_EQ(1, dfa().duplicate_transitions);
  EXPECT_EQ(6, dfa().transition_pairs);
  EXPECT_EQ(2, dfa().equal_dfas);
  EXPECT_EQ(9, dfa().set_words);              // 3 + 3 for the start states, 1 each for 4, 5, 6
  EXPECT_EQ(3, dfa().accept_entries);         // states 4 and 6, and the end-of-buffer action
  EXPECT_EQ(1, dfa().backtrack_state_count);  // state 5
  EXPECT_EQ(2, dfa().accept[4].number);
  EXPECT_EQ(1, dfa().accept[6].number);
  EXPECT_EQ(0, dfa().accept[5].number);
}

// The construction tells its progress as it makes states: a clock that moves
// a second at every reading gets a line for every state it made through a
// closure (the end-of-buffer state is made without one).
double second_a_reading() {
  static double now = 0;
  return now += 1.0;
}

TEST_F(DfaBuild, TellsItsProgressAsItMakesStates) {
  begin_rules();
  rule(1, [&] { return seq("ab"); });
  Capture lines;
  Progress progress;
  progress.clock = second_a_reading;
  progress.check_interval = 1;
  start_progress(progress, lines.stream, "gorm");
  dfa().progress = &progress;
  build();

  EXPECT_EQ(5, dfa().dfa_count);
  EXPECT_EQ(
      "gorm: 1 DFA states made\ngorm: 2 DFA states made\n"
      "gorm: 4 DFA states made\ngorm: 5 DFA states made\n",
      lines.text());
}

TEST_F(DfaBuild, FullTableRowsAndBacktrackingReport) {
  options().opt_full_table = 1;
  options().opt_backtrack_report = 1;
  begin_rules();
  rule(1, [&] { return seq("ab"); });
  rule(2, [&] { return seq("ac"); });
  build();

  // Classes: 1 the rest (with NUL, so no NUL table), 2 a, 3 b, 4 c.
  EXPECT_EQ(nullptr, dfa().nul_target);
  EXPECT_EQ(
      "static short int yy_nxt[][5] =\n"
      "    {\n"
      "        0,    0,    0,    0,    0,\n\n"
      "        3,   -1,    4,   -1,   -1,\n\n"
      "        3,   -2,    4,   -2,   -2,\n\n"
      "       -3,   -3,   -3,   -3,   -3,\n\n"
      "        3,   -4,   -4,    5,    6,\n\n"
      "        3,   -5,   -5,   -5,   -5,\n\n"
      "        3,   -6,   -6,   -6,   -6\n\n"
      "    } ;\n\n",
      code.text().substr(code.text().find("static short int yy_nxt")));
  EXPECT_EQ(
      "State #4 is non-accepting -\n"
      " associated rule line numbers:\n"
      "\t1\t2\n"
      " out-transitions: [ b-c ]\n"
      " jam-transitions: EOF [ \\000-a  d-\\377 ]\n"
      "\n",
      report.text());
  EXPECT_EQ(1, dfa().backtrack_state_count);
}

TEST_F(DfaBuild, FastTableHasNoEndOfBufferState) {
  options().opt_fast_table = 1;
  begin_rules();
  rule(1, [&] { return seq("ab"); });
  rule(2, [&] { return seq("ac"); });
  build();
  EXPECT_EQ(0, dfa().end_buffer_state);
  EXPECT_EQ(5, dfa().dfa_count);  // 1, 2 start; 3 after a; 4 and 5 accept
  EXPECT_EQ(1, dfa().backtrack_state_count);
  EXPECT_EQ(nullptr, dfa().nul_target);
}

// The numbers of a full table's rows, after its header.
std::vector<std::vector<int>> full_table_rows(const std::string& code, int width) {
  std::vector<std::vector<int>> rows;
  size_t at = code.find("    {\n");
  size_t end = code.find("} ;", at);
  std::string body = code.substr(at + 6, end - at - 6);
  for (char& c : body)
    if (c == ',') c = ' ';
  std::istringstream numbers(body);
  int value;
  while (numbers >> value) {
    if (rows.empty() || static_cast<int>(rows.back().size()) == width) rows.emplace_back();
    rows.back().push_back(value);
  }
  return rows;
}

TEST_F(DfaBuild, NulTableDecision) {
  enum Kind { COMPRESSED, FULL, FAST };
  struct Case {
    int classes;
    Kind kind;
    const char* characters;  // "0" stands for NUL
    bool nul_table;
  };
  const Case cases[] = {
      {1, FULL, "0", true},         // classes: rest, NUL: two, a power of two
      {1, FULL, "0a", false},       // three
      {1, FULL, "0ab", true},       // four
      {1, COMPRESSED, "0", false},  // compressed rows need all 256 classes
      {1, FULL, "a", false},        // NUL shares the first class
      {0, COMPRESSED, "a", true},   // without classes NUL is symbol 256, the last
      {0, FULL, "a", true},        {0, FAST, "a", false},
  };
  for (const Case& c : cases) {
    SetUp();
    Capture table;
    stores->arrays.out = table.stream;
    options().opt_equiv_classes = c.classes;
    options().opt_meta_equiv_classes = c.classes;
    options().opt_full_table = c.kind == FULL;
    options().opt_fast_table = c.kind == FAST;
    begin_rules();
    for (const char* p = c.characters; *p; ++p) {
      int ch = *p == '0' ? 0 : *p;
      rule(1, [&, ch] { return chr(ch); });
    }
    build();
    std::string label = std::string(c.characters) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(c.nul_table, dfa().nul_target != nullptr) << label;
    if (c.kind == FULL) {
      int width = c.nul_table ? ecs().ec_count : ecs().ec_count + 1;
      EXPECT_NE(std::string::npos, table.text().find("yy_nxt[][" + std::to_string(width) + "]"))
          << label;
      EXPECT_EQ(static_cast<size_t>(dfa().dfa_count + 1),
                full_table_rows(table.text(), width).size())
          << label;
    }
  }
}

TEST_F(DfaBuild, NulMoveLeavesTheRowForTheNulTable) {
  options().opt_equiv_classes = options().opt_meta_equiv_classes = 0;
  begin_rules();
  rule(1, [&] { return chr(0); });
  build();
  ASSERT_NE(nullptr, dfa().nul_target);
  EXPECT_EQ(4, dfa().nul_target[1]);  // start state 1 moves only on NUL, to state 4
  EXPECT_EQ(4, dfa().nul_target[2]);
  EXPECT_EQ(0, dfa().nul_target[4]);
  EXPECT_EQ(JAM_MARK, dfa().row_base[1]);  // handed to the compressor without moves
  EXPECT_EQ(JAM_MARK, dfa().row_default[1]);
  EXPECT_EQ(JAM_MARK, dfa().row_default[dfa().end_buffer_state]);
}

TEST_F(DfaBuild, CaseInsensitiveCopiesLowerCaseMovesWithoutClasses) {
  options().opt_equiv_classes = options().opt_meta_equiv_classes = 0;
  options().opt_full_table = options().opt_case_insensitive = 1;
  begin_rules();
  rule(1, [&] { return chr('q'); });
  build();
  // 256 symbols and NUL last: NUL has its own table and the row 256 entries.
  auto rows = full_table_rows(code.text(), 256);
  ASSERT_EQ(5u, rows.size());
  for (int d : {1, 2}) {
    EXPECT_EQ(4, rows[d]['q']) << d;
    EXPECT_EQ(4, rows[d]['Q']) << d;
    EXPECT_EQ(-d, rows[d]['r']) << d;
    EXPECT_EQ(-d, rows[d]['R']) << d;
  }

  // With classes the upper-case letter keeps its class and is not copied.
  SetUp();
  Capture table;
  stores->arrays.out = table.stream;
  options().opt_full_table = options().opt_case_insensitive = 1;
  begin_rules();
  rule(1, [&] { return chr('q'); });
  build();
  rows = full_table_rows(table.text(), ecs().ec_count + 1);
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ(4, rows[1][symbol_of('q')]);
  EXPECT_EQ(-1, rows[1][symbol_of('Q')]);
}

// a, then a|[ab]: the move on a reaches the alternation's end twice.
TEST_F(DfaBuild, AcceptListsWithReject) {
  for (int reject : {0, 1}) {
    SetUp();
    options().uses_reject = reject;
    begin_rules();
    rule(1, [&] { return chr('a'); });
    rule(2, [&] {
      int a = chr('a');
      return alt(a, cls({'a', 'b'}));
    });
    build();
    ASSERT_EQ(5, dfa().dfa_count) << reject;
    if (reject) {
      ASSERT_EQ(2, dfa().accept_count[4]);
      EXPECT_EQ(1, dfa().accept[4].list[1]);
      EXPECT_EQ(2, dfa().accept[4].list[2]);
      ASSERT_EQ(1, dfa().accept_count[5]);
      EXPECT_EQ(2, dfa().accept[5].list[1]);
      EXPECT_EQ(nullptr, dfa().accept[1].list);
      EXPECT_EQ(4, dfa().accept_entries);  // 2 + 1, and the end-of-buffer action
    } else {
      EXPECT_EQ(1, dfa().accept[4].number);
      EXPECT_EQ(2, dfa().accept[5].number);
      EXPECT_EQ(5, dfa().accept_entries);  // every number the closures collected
    }
    EXPECT_EQ(0, dfa().backtrack_state_count) << reject;
  }
}

// One rule, a|[ab]|[a-c]: on a, three moves reach its one accepting state, so
// the closure collects more accepting numbers than there are rules.
TEST_F(DfaBuild, OneAcceptingStateReachedByManyMoves) {
  for (int reject : {0, 1}) {
    SetUp();
    options().uses_reject = reject;
    begin_rules();
    rule(1, [&] {
      int a = chr('a');
      int ab = alt(a, cls({'a', 'b'}));
      return alt(ab, cls({'a', 'b', 'c'}));
    });
    build();
    ASSERT_EQ(6, dfa().dfa_count) << reject;  // after a, b and c: states 4, 5 and 6
    for (int d = 4; d <= 6; ++d) {
      if (reject) {
        ASSERT_EQ(1, dfa().accept_count[d]) << d;
        EXPECT_EQ(1, dfa().accept[d].list[1]) << d;
      } else {
        EXPECT_EQ(1, dfa().accept[d].number) << d;
      }
    }
    EXPECT_EQ(reject ? 3 + 1 : 3 + 2 + 1 + 1, dfa().accept_entries) << reject;
  }
}

// ------------------------------------------------------------ finishing

// After the construction build_dfa finishes the stores for the writers: the
// end-of-buffer state accepts the end-of-buffer action (rules 1 and 2: 3),
// as a REJECT list in the compressed tables with REJECT; the compressed
// tables always back up, and their rows hold state numbers only; the fast
// table has no end-of-buffer state but a pseudo-state after its last row.
TEST_F(DfaBuild, FinishingGivesTheEndOfBufferStateItsActionAndCompletesTheTables) {
  enum Kind { COMPRESSED, FULL, FAST };
  struct Case {
    Kind kind;
    int reject;
    int backtrack_added;  // to the states that back up
  } cases[] = {{COMPRESSED, 0, 1}, {COMPRESSED, 1, 1}, {FULL, 0, 0}, {FAST, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    options().opt_full_table = c.kind == FULL;
    options().opt_fast_table = c.kind == FAST;
    options().uses_reject = c.reject;
    begin_rules();
    rule(1, [&] { return seq("ab"); });
    rule(2, [&] { return seq("ac"); });
    build();
    int backtracking = dfa().backtrack_state_count;
    int eob = dfa().end_buffer_state;
    finish_dfa(dfa(), stores->tables, options(), rules());
    std::string label = std::to_string(c.kind) + " reject " + std::to_string(c.reject);
    EXPECT_EQ(backtracking + c.backtrack_added, dfa().backtrack_state_count) << label;
    EXPECT_EQ(c.kind == FAST ? 0 : 3, eob) << label;
    if (c.kind == FAST) {
      EXPECT_EQ(stores->tables.table_end + 2, dfa().row_base[dfa().dfa_count + 1]) << label;
      EXPECT_EQ(FAST_EOB_SLOT, stores->tables.check_entries[dfa().row_base[1]]) << label;
    } else if (c.reject) {
      ASSERT_EQ(1, dfa().accept_count[eob]) << label;
      EXPECT_EQ(3, dfa().accept[eob].list[1]) << label;
      EXPECT_EQ(0, dfa().accept[eob].number) << label;
    } else {
      EXPECT_EQ(3, dfa().accept[eob].number) << label;
      EXPECT_EQ(nullptr, dfa().accept[eob].list) << label;
    }
    if (c.kind == COMPRESSED) {
      for (int s = 1; s <= dfa().dfa_count + stores->tables.template_count; ++s) {
        EXPECT_NE(JAM_MARK, dfa().row_base[s]) << label << " state " << s;
        EXPECT_GE(dfa().row_default[s], 0) << label << " state " << s;
      }
    }
  }
}

// ------------------------------------------------------------ backtracking report

using DfaReport = DfaTest;

TEST_F(DfaReport, RuleLinesDistinctSortedEightToARow) {
  begin_rules();
  int d = state_with_rule_lines({90, 80, 70, 70, 60, 50, 40, 30, 20, 10, 90});
  list_rule_lines(report.stream, dfa(), in(), d);
  EXPECT_EQ(
      " associated rule line numbers:\n"
      "\t10\t20\t30\t40\t50\t60\t70\t80\n"
      "\t90\n",
      report.text());
}

TEST_F(DfaReport, RuleLinesStopAtOneHundred) {
  begin_rules();
  std::vector<int> lines;
  for (int i = 0; i < 120; ++i) lines.push_back(1000 - i);  // the first 100: 1000 .. 901
  int d = state_with_rule_lines(lines);
  list_rule_lines(report.stream, dfa(), in(), d);
  std::string expected = " associated rule line numbers:";
  for (int j = 1; j <= 100; ++j) {
    if (j % 8 == 1) expected += "\n";
    expected += "\t" + std::to_string(900 + j);
  }
  EXPECT_EQ(expected + "\n", report.text());
}

TEST_F(DfaReport, TransitionSetsReadTheMovesThroughTheClasses) {
  begin_rules();
  chr('a');
  chr(0);
  finish_classes();
  // Classes: 1 the rest, 2 a, 3 NUL.
  struct Case {
    std::vector<int> vector;  // targets on symbols 1 .. 3
    const char* text;
  };
  const Case cases[] = {
      {{0, 5, 0}, " out-transitions: [ a ]\n jam-transitions: EOF [ \\000-`  b-\\377 ]\n"},
      {{0, 0, 7}, " out-transitions: [ \\000 ]\n jam-transitions: EOF [ \\001-\\377 ]\n"},
      {{4, 4, 4}, " out-transitions: [ \\000-\\377 ]\n jam-transitions: EOF []\n"},
  };
  for (const Case& c : cases) {
    Capture out;
    std::vector<int> vector{0};
    vector.insert(vector.end(), c.vector.begin(), c.vector.end());
    list_state_transitions(out.stream, ecs(), vector.data());
    EXPECT_EQ(c.text, out.text());
  }
}

TEST_F(DfaReport, DangerousTrailingContextNamesTheTrailingRule) {
  begin_rules();
  begin_rule(11);  // rule 1: its head accepts in the state
  int head = chr('a');
  begin_rule(22);  // rule 2: variable trailing context, its trail is in the state
  rules().rule_kind[2] = RULE_VARIABLE_TRAILING;
  nfa().current_state_kind = STATE_TRAILING;
  int trail = chr('b');
  begin_rule(33);  // rule 3: a trailing part of a rule with fixed lengths
  rules().rule_kind[3] = RULE_NORMAL;
  int fixed_trail = chr('c');
  nfa().current_state_kind = STATE_NORMAL;

  struct Case {
    std::vector<int> set;
    std::vector<int> accepts;
    const char* warning;
  };
  const Case cases[] = {
      {{head, trail},
       {1 | HEAD_ACCEPT_FLAG},
       "gorm: Dangerous trailing context in rule at line 22\n"},
      {{head, trail}, {1, 3}, ""},                             // no head accepts here
      {{head, fixed_trail}, {1 | HEAD_ACCEPT_FLAG}, ""},  // the trail is not variable
      {{fixed_trail, trail, trail},
       {3, 1 | HEAD_ACCEPT_FLAG, 2 | HEAD_ACCEPT_FLAG},
       "gorm: Dangerous trailing context in rule at line 22\n"},  // one warning per state
  };
  for (const Case& c : cases) {
    Capture warnings;
    stores->diag.stream = warnings.stream;
    std::vector<int> set{0}, accepts{0};
    set.insert(set.end(), c.set.begin(), c.set.end());
    accepts.insert(accepts.end(), c.accepts.begin(), c.accepts.end());
    check_dangerous_trailing(in(), set.data(), static_cast<int>(c.set.size()), accepts.data(),
                             static_cast<int>(c.accepts.size()));
    EXPECT_EQ(c.warning, warnings.text());
    stores->diag.stream = errors.stream;
  }
}

}  // namespace
