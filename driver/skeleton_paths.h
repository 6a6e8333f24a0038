// Where a run finds its skeletons when -S or -H does not name them: the
// configured skeleton directory first, then the one that belongs to the
// running program, found from its own path. Interface: locate_skeletons.
#ifndef GORM_DRIVER_SKELETON_PATHS_H
#define GORM_DRIVER_SKELETON_PATHS_H

#include <string>
#include <vector>

#include "driver/options.h"

// The directories to try, in order, for a program at `executable` (an
// absolute path; empty when it is not known): the configured directory, then
// the source tree's skeleton folder for a program of gorm's build tree, or
// else the skeleton directory of the install the program sits in (wherever
// that tree was moved to).
std::vector<std::string> skeleton_directories(const std::string& executable);

// Replaces each skeleton path that -S or -H did not give with the first of
// the candidates that is a readable file, or with the last one tried when
// none is, so that the message of the failed open names it.
void locate_skeletons(CommandLine& command_line);

#endif  // GORM_DRIVER_SKELETON_PATHS_H
