// Runtime tests of generated scanners (see groups.h).
#include <gtest/gtest.h>

#include "runtime/groups.h"

namespace {}  // namespace
