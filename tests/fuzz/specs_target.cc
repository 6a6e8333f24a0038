// Fuzz target: specifications mutated by their structure. An input is a
// specification whose optional first line "# options..." chooses the options;
// that line is a comment to gorm, so every input is also a file gorm reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "spec_mutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gorm_fuzz::initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::string first_line(text, size);
  first_line = first_line.substr(0, first_line.find('\n'));
  gorm_fuzz::run_spec(data, size, gorm_fuzz::flags_from_header(first_line));
  return 0;
}

#ifndef GORM_FUZZ_REPLAY
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  return gorm_fuzz::mutate_spec(data, size, max_size, seed, LLVMFuzzerMutate);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* a, size_t a_size, const uint8_t* b,
                                            size_t b_size, uint8_t* out, size_t max_out,
                                            unsigned int seed) {
  return gorm_fuzz::cross_over_specs(a, a_size, b, b_size, out, max_out, seed);
}
#endif
