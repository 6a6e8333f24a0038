// The skeleton lookup: the candidate directories for the running program and
// the choice of the first readable skeleton among them.
// Interface: skeleton_directories, locate_skeletons.
#include "driver/skeleton_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// The configured directory (absolute), where it lies relative to the
// configured install prefix, and for a program of the build tree the build
// directory and the source tree's skeletons. The build defines all four.
#ifndef GORM_SKELETON_DIR
#define GORM_SKELETON_DIR "/gorm"
#endif
#ifndef GORM_SKELETON_DIR_FROM_PREFIX
#define GORM_SKELETON_DIR_FROM_PREFIX "../../gorm"
#endif
#ifndef GORM_BUILD_TREE_DIR
#define GORM_BUILD_TREE_DIR ""
#endif
#ifndef GORM_SOURCE_SKELETON_DIR
#define GORM_SOURCE_SKELETON_DIR ""
#endif

namespace {

const char* const CODE_SKELETON_NAME = "gormskel.cc";
const char* const HEADER_SKELETON_NAME = "gormskel.h";
// Where an install made with a prefix other than the configured one puts the
// skeletons, relative to that prefix.
const char* const PREFIX_SKELETON_DIR = "share/gorm";

// `path` with "." and ".." components and repeated slashes folded away
// (lexically: a moved tree is addressed through its own names).
std::string normalized(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

std::string parent_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The path of the running program, empty when the system does not tell it.
std::string running_executable() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  return std::string(path, static_cast<size_t>(length));
}

bool readable_file(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

// The first readable `name` in `directories`, else the last one tried.
std::shared_ptr<const std::string> find_skeleton(const std::vector<std::string>& directories,
                                                 const char* name) {
  std::string tried;
  for (const std::string& directory : directories) {
    tried = directory + "/" + name;
    if (readable_file(tried)) break;
  }
  return std::make_shared<const std::string>(tried);
}

}  // namespace

std::vector<std::string> skeleton_directories(const std::string& executable) {
  std::vector<std::string> directories = {GORM_SKELETON_DIR};
  if (executable.empty() || executable[0] != '/') return directories;
  std::string build_tree = GORM_BUILD_TREE_DIR;
  if (!build_tree.empty() && executable.compare(0, build_tree.size() + 1, build_tree + "/") == 0) {
    directories.push_back(GORM_SOURCE_SKELETON_DIR);
    return directories;
  }
  // The program is <prefix>/bin/gorm of an install, perhaps moved elsewhere.
  std::string prefix = parent_of(parent_of(executable));
  for (const char* relative : {GORM_SKELETON_DIR_FROM_PREFIX, PREFIX_SKELETON_DIR}) {
    std::string directory = normalized(prefix + "/" + relative);
    bool known = false;
    for (const std::string& earlier : directories) known = known || earlier == directory;
    if (!known) directories.push_back(directory);
  }
  return directories;
}

void locate_skeletons(CommandLine& command_line) {
  if (command_line.skeleton_option != nullptr && command_line.header_skeleton_option != nullptr)
    return;
  std::vector<std::string> directories = skeleton_directories(running_executable());
  if (command_line.skeleton_option == nullptr) {
    command_line.located_skeleton_path = find_skeleton(directories, CODE_SKELETON_NAME);
    command_line.skeleton_path = command_line.located_skeleton_path->c_str();
  }
  if (command_line.header_skeleton_option == nullptr) {
    command_line.located_header_skeleton_path = find_skeleton(directories, HEADER_SKELETON_NAME);
    command_line.header_skeleton_path = command_line.located_header_skeleton_path->c_str();
  }
}
