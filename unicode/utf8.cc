// From code-point sets to UTF-8 byte automata: the byte-range sequences of a
// set and the NFA fragment that matches them.
// Interface: utf8_sequences, utf8_machine, utf8_length_bounds
// (unicode/unicode.h).
#include <algorithm>
#include <map>
#include <tuple>

#include "machines/machines.h"
#include "unicode/unicode.h"

namespace {

constexpr uint32_t SURROGATE_FIRST = 0xD800;
constexpr uint32_t SURROGATE_LAST = 0xDFFF;
// The largest code point of each encoded length 1 .. 4.
constexpr uint32_t LENGTH_LAST[4] = {0x7F, 0x7FF, 0xFFFF, UNICODE_MAX};

int encoded_length(uint32_t c) {
  int n = 1;
  while (c > LENGTH_LAST[n - 1]) ++n;
  return n;
}

void encode(uint32_t c, int n, unsigned char* out) {
  static const unsigned char lead[4] = {0x00, 0xC0, 0xE0, 0xF0};
  for (int i = n - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    c >>= 6;
  }
  out[0] = static_cast<unsigned char>(lead[n - 1] | c);
}

// note [UTF-8 range splitting]
//
// The encodings of lo .. hi (both of n bytes) are one product of byte ranges
// lo[0]..hi[0] x lo[1]..hi[1] x ... exactly when, at every position where
// the two encodings first differ, the range covers whole blocks below it:
// every later byte of lo is 80 and of hi is BF. So the range is cut, from
// the last byte towards the first, wherever a block below such a position is
// only partly covered: at the end of lo's partial block and at the start of
// hi's. Each cut is forced, so every range gives its fewest pieces. Pieces
// of different ranges that differ in one position only, by adjacent byte
// ranges, are then merged (U+0100..U+0105 and U+0140..U+0145 are C4-C5 then
// 80-85).
void split_range(uint32_t lo, uint32_t hi, int n, std::vector<Utf8Sequence>& out) {
  for (int i = 1; i < n; ++i) {
    uint32_t m = (1u << (6 * i)) - 1;  // the bits of the last i bytes
    if ((lo & ~m) == (hi & ~m)) continue;
    if ((lo & m) != 0) {
      split_range(lo, lo | m, n, out);
      split_range((lo | m) + 1, hi, n, out);
      return;
    }
    if ((hi & m) != m) {
      split_range(lo, (hi & ~m) - 1, n, out);
      split_range(hi & ~m, hi, n, out);
      return;
    }
  }
  Utf8Sequence s;
  s.length = n;
  encode(lo, n, s.lo);
  encode(hi, n, s.hi);
  out.push_back(s);
}

// Cuts a range at the encoded-length bounds and around the surrogates.
void split_scalar_range(uint32_t lo, uint32_t hi, std::vector<Utf8Sequence>& out) {
  if (lo <= SURROGATE_LAST && hi >= SURROGATE_FIRST) {
    if (lo < SURROGATE_FIRST) split_scalar_range(lo, SURROGATE_FIRST - 1, out);
    if (hi > SURROGATE_LAST) split_scalar_range(SURROGATE_LAST + 1, hi, out);
    return;
  }
  while (lo <= hi) {
    int n = encoded_length(lo);
    uint32_t end = std::min(hi, LENGTH_LAST[n - 1]);
    split_range(lo, end, n, out);
    lo = end + 1;
  }
}

// The sequence with position k left out, as a sort and grouping key.
std::tuple<int, uint32_t, uint32_t> key_without(const Utf8Sequence& s, int k) {
  uint32_t los = 0, his = 0;
  for (int i = 0; i < s.length; ++i) {
    uint32_t lo = i == k ? 0 : s.lo[i], hi = i == k ? 0 : s.hi[i];
    los = los << 8 | lo;
    his = his << 8 | hi;
  }
  return {s.length, los, his};
}

// One merging sweep at position k; true when two sequences became one.
// See note [UTF-8 range splitting].
bool merge_at(std::vector<Utf8Sequence>& seqs, int k) {
  auto before = [k](const Utf8Sequence& a, const Utf8Sequence& b) {
    auto ka = key_without(a, k), kb = key_without(b, k);
    if (ka != kb) return ka < kb;
    return a.lo[k] < b.lo[k];
  };
  std::stable_sort(seqs.begin(), seqs.end(), before);
  std::vector<Utf8Sequence> merged;
  bool changed = false;
  for (const Utf8Sequence& s : seqs) {
    if (!merged.empty()) {
      Utf8Sequence& last = merged.back();
      if (s.length > k && last.length == s.length && key_without(last, k) == key_without(s, k) &&
          last.hi[k] + 1 == s.lo[k]) {
        last.hi[k] = s.hi[k];
        changed = true;
        continue;
      }
    }
    merged.push_back(s);
  }
  seqs.swap(merged);
  return changed;
}

// Code point order: the order of the encodings, shorter forms first.
bool sequence_before(const Utf8Sequence& a, const Utf8Sequence& b) {
  if (a.length != b.length) return a.length < b.length;
  return std::lexicographical_compare(a.lo, a.lo + a.length, b.lo, b.lo + b.length);
}

// note [Byte automaton]
//
// utf8_machine builds the minimal acyclic automaton of a set's sequences
// over byte ranges, then writes it out as NFA states. A node stands for the
// set of byte suffixes still to be read; it is made by splitting the byte
// range of its position at every bound of its sequences, giving each piece
// the node of the sequences that cover it, and joining neighbouring pieces
// that lead to the same node. Nodes are kept unique by their edges, built
// from the deepest position up, so two nodes with equal suffixes are one node
// (\p{L}'s many sequences that end in 80-BF 80-BF share those two nodes), and
// the automaton is the smallest one: prefixes are shared because each node's
// edges are disjoint, suffixes because equal nodes are merged.
//
// In the NFA each edge is one state on its byte range (made by the caller's
// byte_range_state), whose one transition goes to the entry of its target
// node; a node with several edges enters through a chain of epsilon states,
// one per extra edge; the node of the empty suffix is the machine's one final
// state, an epsilon state without transitions. Children are written before
// their parents, all in new states, so the machine fills one contiguous range
// of the store (note [Machine ranges] in machines/nfa.cc) and its start, the
// root's entry, is its last state or close to it.

struct Edge {
  int lo, hi, target;
  bool operator<(const Edge& o) const {
    return std::tie(lo, hi, target) < std::tie(o.lo, o.hi, o.target);
  }
};

struct ByteAutomaton {
  std::vector<std::vector<Edge>> edges;      // outgoing edges of each node; node 0 is final
  std::map<std::vector<Edge>, int> node_of;  // the node of each edge list
  std::vector<std::map<std::vector<int>, int>> built;  // node of each subset, per position
};

int node_for_edges(ByteAutomaton& a, const std::vector<Edge>& edges) {
  auto found = a.node_of.find(edges);
  if (found != a.node_of.end()) return found->second;
  int node = static_cast<int>(a.edges.size());
  a.edges.push_back(edges);
  a.node_of.emplace(edges, node);
  return node;
}

// The node that reads position p onwards of the sequences `subset` (indexes
// into seqs, all with the same first p bytes). See note [Byte automaton].
int build_node(ByteAutomaton& a, const std::vector<Utf8Sequence>& seqs,
               const std::vector<int>& subset, int p) {
  // A lead byte fixes the length, so a subset is complete for all or none.
  if (seqs[static_cast<size_t>(subset[0])].length == p) return 0;
  auto memo = a.built[static_cast<size_t>(p)].find(subset);
  if (memo != a.built[static_cast<size_t>(p)].end()) return memo->second;

  std::vector<int> bounds;
  for (int i : subset) {
    bounds.push_back(seqs[static_cast<size_t>(i)].lo[p]);
    bounds.push_back(seqs[static_cast<size_t>(i)].hi[p] + 1);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

  std::vector<Edge> edges;
  for (size_t b = 0; b + 1 < bounds.size(); ++b) {
    int lo = bounds[b], hi = bounds[b + 1] - 1;
    std::vector<int> covering;
    for (int i : subset) {
      const Utf8Sequence& s = seqs[static_cast<size_t>(i)];
      if (s.lo[p] <= lo && s.hi[p] >= hi) covering.push_back(i);
    }
    if (covering.empty()) continue;
    int target = build_node(a, seqs, covering, p + 1);
    if (!edges.empty() && edges.back().hi + 1 == lo && edges.back().target == target)
      edges.back().hi = hi;
    else
      edges.push_back({lo, hi, target});
  }
  int node = node_for_edges(a, edges);
  a.built[static_cast<size_t>(p)].emplace(subset, node);
  return node;
}

// The NFA state that enters `node`, writing the nodes below it first; see
// note [Byte automaton].
int write_node(NfaStore& nfa, const ByteAutomaton& a, int node, std::vector<int>& entry,
               const std::function<int(int, int)>& byte_range_state) {
  if (entry[static_cast<size_t>(node)] != 0) return entry[static_cast<size_t>(node)];
  const std::vector<Edge>& edges = a.edges[static_cast<size_t>(node)];
  std::vector<int> targets;
  for (const Edge& e : edges)
    targets.push_back(write_node(nfa, a, e.target, entry, byte_range_state));
  std::vector<int> states;
  for (size_t i = 0; i < edges.size(); ++i) {
    int s = byte_range_state(edges[i].lo, edges[i].hi);
    mkxtion(nfa, s, targets[i]);
    states.push_back(s);
  }
  int head = states.back();
  for (size_t i = states.size() - 1; i-- > 0;) {
    int e = new_nfa_state(nfa, EPSILON_SYMBOL);
    mkxtion(nfa, e, states[i]);
    mkxtion(nfa, e, head);
    head = e;
  }
  entry[static_cast<size_t>(node)] = head;
  return head;
}

}  // namespace

std::vector<Utf8Sequence> utf8_sequences(const CodePointSet& set) {
  std::vector<Utf8Sequence> seqs;
  for (const auto& r : set.ranges)
    split_scalar_range(r.first, std::min(r.second, UNICODE_MAX), seqs);
  for (bool changed = true; changed;) {
    changed = false;
    for (int k = 3; k >= 0; --k) changed = merge_at(seqs, k) || changed;
  }
  std::sort(seqs.begin(), seqs.end(), sequence_before);
  return seqs;
}

int utf8_machine(NfaStore& nfa, const CodePointSet& set,
                 const std::function<int(int lo, int hi)>& byte_range_state) {
  std::vector<Utf8Sequence> seqs = utf8_sequences(set);
  int first = nfa.state_count + 1;
  if (seqs.empty()) {
    // A start that leads nowhere and a final state it never reaches.
    int start = new_nfa_state(nfa, EPSILON_SYMBOL);
    int end = new_nfa_state(nfa, EPSILON_SYMBOL);
    nfa.final_state[start] = end;
    nfa.highest_state[start] = end;
    return start;
  }
  ByteAutomaton a;
  a.edges.emplace_back();  // node 0: the empty suffix
  a.node_of.emplace(std::vector<Edge>(), 0);
  a.built.resize(5);
  std::vector<int> all(seqs.size());
  for (size_t i = 0; i < seqs.size(); ++i) all[i] = static_cast<int>(i);
  int root = build_node(a, seqs, all, 0);

  std::vector<int> entry(a.edges.size(), 0);
  entry[0] = new_nfa_state(nfa, EPSILON_SYMBOL);
  int start = write_node(nfa, a, root, entry, byte_range_state);
  nfa.lowest_state[start] = first;
  nfa.highest_state[start] = nfa.state_count;
  nfa.final_state[start] = entry[0];
  return start;
}

std::pair<int, int> utf8_length_bounds(const CodePointSet& set) {
  int fewest = 0, most = 0;
  for (const auto& r : set.ranges) {
    uint32_t lo = r.first, hi = std::min(r.second, UNICODE_MAX);
    if (lo >= SURROGATE_FIRST && lo <= SURROGATE_LAST) lo = SURROGATE_LAST + 1;
    if (hi >= SURROGATE_FIRST && hi <= SURROGATE_LAST) hi = SURROGATE_FIRST - 1;
    if (lo > hi) continue;
    if (fewest == 0) fewest = encoded_length(lo);
    most = encoded_length(hi);
  }
  return {fewest, most};
}
