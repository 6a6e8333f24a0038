// Fuzz target: arbitrary bytes as a specification. The first byte chooses
// the options (see flags_from_byte), the rest is the specification.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gorm_fuzz::initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  gorm_fuzz::run_spec(data + 1, size - 1, gorm_fuzz::flags_from_byte(data[0]));
  return 0;
}
