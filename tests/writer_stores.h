// The finished stores a writer test writes from, fresh for each test, and the
// writer's view of them; the code and the messages are captured, the message
// stream set to the capture.
#ifndef GORM_TESTS_WRITER_STORES_H
#define GORM_TESTS_WRITER_STORES_H

#include "capture.h"
#include "compress/compress.h"
#include "dfa/dfa.h"
#include "driver/options.h"
#include "driver/outputs.h"
#include "driver/report.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "writer/writer.h"

struct WriterStores {
  Capture code, errors;
  Switches switches;
  EquivalenceClasses ecs;
  RuleTable rules;
  StartConditionTable conditions;
  SpecPosition position;
  DfaStore dfa;
  TableStore tables;
  OutputFiles outputs;
  Diagnostics diag;
  ScannerSource source{switches, ecs, rules, conditions, position, dfa, tables, outputs, diag};

  WriterStores() { diag.stream = errors.stream; }
};

#endif  // GORM_TESTS_WRITER_STORES_H
