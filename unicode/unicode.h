// The Unicode character domain of UTF-8 scanners: sets of code points, the
// property and case data they are made from (ICU, at generation time only),
// and their translation into byte-level NFA fragments.
// Interface: CodePointSet and the routines below; nothing here keeps state
// between calls.
#ifndef GORM_UNICODE_UNICODE_H
#define GORM_UNICODE_UNICODE_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct NfaStore;

constexpr uint32_t UNICODE_MAX = 0x10FFFF;

// Code points as ascending, disjoint, non-adjacent closed ranges.
struct CodePointSet {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

void add_code_points(CodePointSet& set, uint32_t lo, uint32_t hi);  // lo <= hi <= UNICODE_MAX
void add_code_point_set(CodePointSet& set, const CodePointSet& more);
// Every scalar value (U+0000..U+10FFFF less the surrogates) not in `set`.
CodePointSet complement_code_points(const CodePointSet& set);
bool contains_code_point(const CodePointSet& set, uint32_t c);

// The set a property name denotes, as \p{name} writes it: general categories
// (short and long names), scripts (plain or Script=...), binary properties,
// and other Name=Value forms ICU knows. False when the name is unknown.
bool property_code_points(const std::string& name, CodePointSet& out);
// The set of a bracket's [:name:] class in its Unicode meaning; false when
// the name is not one of the POSIX class names.
bool posix_class_code_points(const std::string& name, CodePointSet& out);
// Adds to `set` every code point that simple case folding makes equal to one
// of its members (for -i).
void close_over_simple_case(CodePointSet& set);
// The Unicode version of the data in use, as "15.0".
std::string unicode_version();

// One UTF-8 form: `length` byte ranges lo[i]..hi[i].
struct Utf8Sequence {
  int length = 0;
  unsigned char lo[4] = {}, hi[4] = {};
};
// The shortest list of byte-range sequences whose matches are exactly the
// well-formed UTF-8 encodings of the set's members.
std::vector<Utf8Sequence> utf8_sequences(const CodePointSet& set);

// The NFA fragment that matches one member of `set` encoded in UTF-8, with
// common prefixes and suffixes of the sequences shared. `byte_range_state`
// makes one NFA state on the bytes lo..hi (the caller's character class and
// equivalence-class bookkeeping). Returns the machine; an empty set gives a
// machine that matches nothing.
int utf8_machine(NfaStore& nfa, const CodePointSet& set,
                 const std::function<int(int lo, int hi)>& byte_range_state);
// Fewest and most bytes a member of the set takes in UTF-8 (0, 0 when empty).
std::pair<int, int> utf8_length_bounds(const CodePointSet& set);

#endif  // GORM_UNICODE_UNICODE_H
