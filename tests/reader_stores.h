// The stores a reader test reads into, fresh for each test, and the reader's
// view of them. The test sets the streams it needs (the outputs and the
// message stream) and takes them back before the stores go.
#ifndef GORM_TESTS_READER_STORES_H
#define GORM_TESTS_READER_STORES_H

#include "driver/options.h"
#include "driver/outputs.h"
#include "driver/report.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "writer/writer.h"

struct ReaderStores {
  Diagnostics diag;
  CommandLine command_line;
  OutputFiles outputs;
  SpecificationFacts facts;
  SkeletonCopier skeleton;
  Machines machines;
  Reader reader;
  ReadContext ctx{reader, machines, facts, skeleton, command_line, outputs, diag};
};

#endif  // GORM_TESTS_READER_STORES_H
