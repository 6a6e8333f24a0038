// Sets of code points as sorted lists of disjoint, non-adjacent ranges.
// Interface: add_code_points, add_code_point_set, complement_code_points,
// contains_code_point (unicode/unicode.h).
#include <algorithm>

#include "unicode/unicode.h"

namespace {

constexpr uint32_t SURROGATE_FIRST = 0xD800;
constexpr uint32_t SURROGATE_LAST = 0xDFFF;

using Range = std::pair<uint32_t, uint32_t>;

// Whether range b starts no later than one past the end of range a, so that
// the two overlap or touch.
bool joins(const Range& a, const Range& b) { return b.first <= a.second + 1; }

}  // namespace

// The new range swallows every range it overlaps or touches: those form one
// run in the sorted list, replaced by their union.
void add_code_points(CodePointSet& set, uint32_t lo, uint32_t hi) {
  if (lo > hi) return;
  auto& ranges = set.ranges;
  // First range that ends at or after lo - 1 (could join the new one).
  auto first = std::lower_bound(ranges.begin(), ranges.end(), lo,
                                [](const Range& r, uint32_t v) { return r.second + 1 < v; });
  auto last = first;
  while (last != ranges.end() && last->first <= hi + 1) {
    lo = std::min(lo, last->first);
    hi = std::max(hi, last->second);
    ++last;
  }
  first = ranges.erase(first, last);
  ranges.insert(first, Range(lo, hi));
}

// A merge of the two sorted lists.
void add_code_point_set(CodePointSet& set, const CodePointSet& more) {
  std::vector<Range> merged;
  merged.reserve(set.ranges.size() + more.ranges.size());
  size_t a = 0, b = 0;
  const std::vector<Range>& ours = set.ranges;
  const std::vector<Range>& theirs = more.ranges;
  while (a < ours.size() || b < theirs.size()) {
    bool take_ours = b == theirs.size() || (a < ours.size() && ours[a].first <= theirs[b].first);
    const Range& next = take_ours ? ours[a++] : theirs[b++];
    if (!merged.empty() && joins(merged.back(), next))
      merged.back().second = std::max(merged.back().second, next.second);
    else
      merged.push_back(next);
  }
  set.ranges.swap(merged);
}

// The gaps between the ranges, with the surrogates taken out of each gap.
CodePointSet complement_code_points(const CodePointSet& set) {
  CodePointSet gaps;
  uint32_t next = 0;  // first code point not yet passed
  bool done = false;
  for (const Range& r : set.ranges) {
    if (r.first > next) gaps.ranges.emplace_back(next, r.first - 1);
    if (r.second >= UNICODE_MAX) {
      done = true;
      break;
    }
    next = r.second + 1;
  }
  if (!done) gaps.ranges.emplace_back(next, UNICODE_MAX);

  CodePointSet out;
  for (const Range& g : gaps.ranges) {
    if (g.first < SURROGATE_FIRST)
      out.ranges.emplace_back(g.first, std::min(g.second, SURROGATE_FIRST - 1));
    if (g.second > SURROGATE_LAST)
      out.ranges.emplace_back(std::max(g.first, SURROGATE_LAST + 1), g.second);
  }
  return out;
}

bool contains_code_point(const CodePointSet& set, uint32_t c) {
  auto it = std::lower_bound(set.ranges.begin(), set.ranges.end(), c,
                             [](const Range& r, uint32_t v) { return r.second < v; });
  return it != set.ranges.end() && it->first <= c;
}
