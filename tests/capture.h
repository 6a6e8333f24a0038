// A stream written to memory whose text tests read back at any time.
#ifndef GORM_TESTS_CAPTURE_H
#define GORM_TESTS_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <string>

struct Capture {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  std::string text() {
    fflush(stream);
    return std::string(buffer, size);
  }
  ~Capture() {
    fclose(stream);
    free(buffer);
  }
};

#endif  // GORM_TESTS_CAPTURE_H
