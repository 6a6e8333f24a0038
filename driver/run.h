// The run object: every store of one run of the generator, each owned by the
// stage named in its type's header, and the run sequence over them.
// Interface: Run, run_generator (driver/run.cc).
#ifndef GORM_DRIVER_RUN_H
#define GORM_DRIVER_RUN_H

#include <cstdio>
#include <string>
#include <vector>

#include "compress/compress.h"
#include "dfa/dfa.h"
#include "driver/options.h"
#include "driver/outputs.h"
#include "driver/progress.h"
#include "driver/report.h"
#include "machines/machines.h"
#include "reader/reader.h"
#include "writer/writer.h"

struct Run {
  Diagnostics diag;                // the message stream and prefix
  std::vector<std::string> words;  // the command line's words, owned for the run
  CommandLine command_line;        // parsed from words; then read-only
  SpecificationFacts facts;        // written by the reader
  Switches switches;               // command_line and facts merged after reading; read-only
  OutputFiles outputs;             // opened and closed by the driver
  Reader reader;
  Machines machines;
  DfaStore dfa;
  TableStore tables;
  Writer writer;
  std::string start_time_text;  // local time when the run started, for -v
  Progress progress;            // -v: the DFA construction's progress lines

  // How far the run has come. A run that ends early does what the stages it
  // reached call for (see note [Early ends] in driver/run.cc).
  enum Stage {
    PARSING_WORDS,     // the words are being read: a usage request ends the run at once
    OPENING_FILES,     // the command line is complete; the files are being opened
    HEADER_NAMED,      // the header is being opened: the -v report shows its final name
    READING,           // every file is open: the -v report shows the stores' capacities
    CLASSES_NUMBERED,  // the equivalence classes are numbered (a %t table switched them on)
  };
  Stage stage = PARSING_WORDS;

  // The stage contexts over this run's stores.
  ReadContext read_context();
};

// Runs the generator on `words` (without the program name) with `run`'s
// message stream, prefix and limits; returns the exit status. Every end of
// the run, normal or not, leaves through here and is cleaned up here. A Run
// serves one call.
int run_generator(Run& run, const std::vector<std::string>& words);

// The -v report (driver/statistics.cc).
void write_statistics(const Run& run);

#endif  // GORM_DRIVER_RUN_H
