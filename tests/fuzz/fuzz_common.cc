// See fuzz_common.h.
#include "fuzz_common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "in_process.h"

#ifndef GORM_SOURCE_DIR
#define GORM_SOURCE_DIR "."
#endif

namespace gorm_fuzz {
namespace {

// A few bytes can ask for an exponentially large DFA, and packing the rows
// of a large DFA into the compressed tables takes time that grows with the
// square of its states (first fit, slot by slot); neither is a fault, so the
// construction is cut off well before a run gets slow.
constexpr int DFA_STATE_BOUND = 500;
constexpr int DFA_SET_WORD_BOUND = 50000;

// The name list in remove_work_directory goes up to spec4.l to match this limit, so the two must
// change together.
constexpr size_t MAX_FILES = 4;
// Empty until initialize has run, which is how a repeated call knows to return at once.
std::string work_directory;
std::string skeleton_directory;
long runs = 0, successful_runs = 0;

// rmdir removes only an empty directory, so a name absent from this list would leave the directory
// behind when the process ends.
void remove_work_directory() {
  for (const char* name : {"spec.l", "spec2.l", "spec3.l", "spec4.l", "lex.yy.c", "lex.yy.h",
                           "lex.backtrack"})
    unlink((work_directory + "/" + name).c_str());
  rmdir(work_directory.c_str());
}

void print_stats() {
  fprintf(stderr, "gorm fuzz: %ld runs, %ld with status 0 (%.1f%%)\n", runs, successful_runs,
          runs > 0 ? 100.0 * static_cast<double>(successful_runs) / static_cast<double>(runs) : 0.0);
}

// The file is closed even after a short write, because fclose stands before the && and ok. Its
// result counts too, since buffered bytes may fail to reach the file only at the close.
bool write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

}  // namespace

void initialize() {
  if (!work_directory.empty()) return;
  const char* base = getenv("TMPDIR");
  // mkdtemp replaces the six X characters in place, so afterwards this string holds the real path.
  std::string name_template = std::string(base != nullptr && *base ? base : "/tmp") +
                              "/gorm-fuzz-XXXXXX";
  if (mkdtemp(&name_template[0]) == nullptr) {
    perror("mkdtemp");
    abort();
  }
  work_directory = name_template;
  atexit(remove_work_directory);
  const char* skeletons = getenv("GORM_FUZZ_SKELETON_DIR");
  skeleton_directory = skeletons != nullptr ? skeletons : GORM_SOURCE_DIR "/skeleton";
  if (getenv("GORM_FUZZ_STATS") != nullptr) atexit(print_stats);
}

// For example, 0xC9 has 1 in its low three bits and gives -Ce, then 0x08 adds -i, 0x40 adds -vp,
// 0x80 adds -hdLs, and the two top bits together add -T. Byte 0 gives no words at all.
std::vector<std::string> flags_from_byte(unsigned char flags) {
  static const char* const TABLE_KINDS[8] = {nullptr, "-Ce", "-Cm", "-C",
                                             "-Cfe",  "-CFe", "-f", "-F"};
  std::vector<std::string> words;
  if (TABLE_KINDS[flags & 7] != nullptr) words.push_back(TABLE_KINDS[flags & 7]);
  if (flags & 0x08) words.push_back("-i");
  if (flags & 0x10) words.push_back("-I");
  if (flags & 0x20) words.push_back("-b");
  if (flags & 0x40) words.push_back("-vp");
  if (flags & 0x80) words.push_back("-hdLs");
  if ((flags & 0xc0) == 0xc0) words.push_back("-T");
  return words;
}

// A line without the leading # gives no words. In "# -Ce -t stdin" the word -Ce is kept, while -t
// is dropped because t is not among the accepted letters.
std::vector<std::string> flags_from_header(const std::string& line) {
  std::vector<std::string> words;
  if (line.size() < 2 || line[0] != '#') return words;
  size_t at = 1;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    at = end;
    if (word.size() < 2 || word[0] != '-') continue;
    bool safe;
    // The search starts after the letter C, so a bare -C or -c passes as well.
    if (word[1] == 'C' || word[1] == 'c')
      safe = word.find_first_not_of("efFm", 2) == std::string::npos;
    else if (word == "-h" || word == STDIN_WORD)
      safe = true;
    else
      safe = word.find_first_not_of("bdfFiIpsTvL8n", 1) == std::string::npos;
    if (safe) words.push_back(word);
  }
  return words;
}

namespace {

// The pieces of a specification split at its FILE_BREAK lines, at most
// MAX_FILES of them.
std::vector<std::string> split_into_files(const uint8_t* spec, size_t size) {
  // For example, "a\n#next file\nb\n" gives the pieces "a\n" and "b\n". The result has at least
  // one piece, which is empty for empty input.
  const std::string text(reinterpret_cast<const char*>(spec), size);
  const size_t break_length = strlen(FILE_BREAK);
  std::vector<std::string> pieces;
  size_t start = 0, search = 0;
  for (;;) {
    size_t at = text.find(FILE_BREAK, search);
    // After three splits the fourth piece takes all the remaining text, including further break
    // lines.
    if (at == std::string::npos || pieces.size() + 1 == MAX_FILES) break;
    search = at + 1;
    // A match in the middle of a line is ordinary text: the search moves on one byte while start
    // stays, so the piece keeps it.
    if (at > start && text[at - 1] != '\n') continue;
    pieces.push_back(text.substr(start, at - start));
    start = search = at + break_length;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

int run_spec(const uint8_t* spec, size_t size, const std::vector<std::string>& flags) {
  initialize();
  // The descriptor holds on to the caller's directory, so fchdir can return there after the run.
  int back = open(".", O_RDONLY | O_DIRECTORY);
  if (back < 0 || chdir(work_directory.c_str()) != 0) abort();

  std::vector<std::string> args = {"gorm"};
  bool from_stdin = false;
  for (const std::string& word : flags) {
    if (word == STDIN_WORD)
      from_stdin = true;
    else
      args.push_back(word);
  }
  args.push_back("-S" + skeleton_directory + "/gormskel.cc");
  args.push_back("-H" + skeleton_directory + "/gormskel.h");
  args.push_back("-a" + work_directory);
  std::vector<std::string> pieces = split_into_files(spec, size);
  std::vector<std::string> names;
  for (size_t i = 0; i < pieces.size(); ++i) {
    names.push_back(i == 0 ? "spec.l" : "spec" + std::to_string(i + 1) + ".l");
    if (!write_file(names[i], reinterpret_cast<const uint8_t*>(pieces[i].data()),
                    pieces[i].size()))
      abort();
  }
  // Standard input serves a specification of one file.
  int saved_stdin = -1;
  if (from_stdin && pieces.size() == 1) {
    // The original descriptor is duplicated before dup2 replaces it, or it could not be restored
    // after the run.
    saved_stdin = dup(STDIN_FILENO);
    int fd = open("spec.l", O_RDONLY);
    if (saved_stdin < 0 || fd < 0 || dup2(fd, STDIN_FILENO) < 0) abort();
    close(fd);
  } else {
    args.insert(args.end(), names.begin(), names.end());
  }

  gorm::RunSettings bounds;
  bounds.dfa_state_limit = DFA_STATE_BOUND;
  bounds.dfa_set_word_limit = DFA_SET_WORD_BOUND;
  int status = run_in_process(args, nullptr, bounds);

  if (saved_stdin >= 0) {
    dup2(saved_stdin, STDIN_FILENO);
    close(saved_stdin);
  }
  // These names are relative, so the files must be removed before fchdir leaves the private
  // directory. An output the run did not make just lets unlink fail, which is ignored.
  for (const std::string& name : names) unlink(name.c_str());
  for (const char* name : {"lex.yy.c", "lex.yy.h", "lex.backtrack"}) unlink(name);
  if (fchdir(back) != 0) abort();
  close(back);
  count_run(status);
  return status;
}

// run_spec already calls this, so its callers must not count the same run again.
void count_run(int status) {
  ++runs;
  if (status == 0) ++successful_runs;
}

}  // namespace gorm_fuzz
