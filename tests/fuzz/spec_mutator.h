// A structure-aware mutator for scanner specifications: it works on lines
// and sections, on the units of rule patterns and on the option header, so
// that most mutants of a valid specification are still valid and reach the
// automaton and table stages instead of stopping in the reader.
#ifndef GORM_TESTS_FUZZ_SPEC_MUTATOR_H
#define GORM_TESTS_FUZZ_SPEC_MUTATOR_H

#include <cstddef>
#include <cstdint>

namespace gorm_fuzz {

// A byte-level mutator of the same shape as the fuzzing engine's own, used
// for a small share of the mutations; may be nullptr.
using ByteMutator = size_t (*)(uint8_t* data, size_t size, size_t max_size);

// Mutates data[0 .. size) in place; returns the new size, at most max_size.
size_t mutate_spec(uint8_t* data, size_t size, size_t max_size, unsigned seed,
                   ByteMutator byte_mutator);

// Writes into out a specification made of the sections of a and b (a's
// header and user code, the definitions of both, a's rules with some of b's
// mixed in); returns its size, at most max_out, or 0 if none fits.
size_t cross_over_specs(const uint8_t* a, size_t a_size, const uint8_t* b, size_t b_size,
                        uint8_t* out, size_t max_out, unsigned seed);

}  // namespace gorm_fuzz

#endif  // GORM_TESTS_FUZZ_SPEC_MUTATOR_H
