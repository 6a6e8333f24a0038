// Writes re2c definitions of the code-point classes the UTF-8 benchmark
// needs, as ranges of code points taken from ICU, the data gorm's own
// \p{...} classes come from: one line "NAME = [\Uxxxxxxxx-\Uxxxxxxxx...];"
// per property named on the command line (re2c-classes XID_Start ...).
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set;
    set.applyPropertyAlias(icu::UnicodeString::fromUTF8(argv[i]), icu::UnicodeString(), status);
    if (U_FAILURE(status)) {
      fprintf(stderr, "re2c-classes: unknown property %s\n", argv[i]);
      return 1;
    }
    set.remove(0xD800, 0xDFFF);
    printf("    %s = [", argv[i]);
    for (int32_t r = 0; r < set.getRangeCount(); ++r)
      printf("\\U%08X-\\U%08X", static_cast<unsigned>(set.getRangeStart(r)),
             static_cast<unsigned>(set.getRangeEnd(r)));
    printf("];\n");
  }
  return 0;
}
