// gorm as a library: one call runs the generator exactly as the gorm command
// does, on the command line's words, and returns its exit status. Runs in one
// process may follow one another or go on at the same time in different
// threads (on different files); each run owns all of its state.
#ifndef GORM_GORM_H
#define GORM_GORM_H

#include <ostream>
#include <string>
#include <vector>

namespace gorm {

// Settings of an embedded run that the command line does not carry.
struct RunSettings {
  std::string program_name = "gorm";  // prefix of the run's messages
  // Bounds of the subset construction, 0 for none: the number of DFA states,
  // and the NFA states of all their sets together. A run that passes one
  // fails with a message, as any user error does.
  int dfa_state_limit = 0;
  int dfa_set_word_limit = 0;
};

// Runs the generator on `args` (the command line's words without the program
// name): the same files, the same texts and the same status as the command.
// What the command writes to standard error goes to `messages`; with -t the
// scanner goes to standard output, as the command writes it.
int run(const std::vector<std::string>& args, std::ostream& messages);
int run(const std::vector<std::string>& args, std::ostream& messages,
        const RunSettings& settings);

// Removes the temporary files of every run going on in this process (the
// outputs written under temporary names until their run succeeds, and the
// action files). Async-signal-safe: a program that embeds gorm and ends on a
// signal can call it from its own handler, as the gorm command's handlers do;
// the runs themselves never change how signals are handled. While it runs
// in one thread, a run finishing in another may free a name it is reading,
// so a program with other threads should stop their runs first.
void remove_temporary_files();

}  // namespace gorm

#endif  // GORM_GORM_H
