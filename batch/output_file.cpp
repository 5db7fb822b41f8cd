#include "batch/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string reasonOf(int error) { return error != 0 ? std::strerror(error) : "write error"; }

// Creates a fresh temporary file beside `path`; returns its descriptor
// (-1 on failure, errno set) and its name in `temporary`.
int createTemporary(const std::string& path, std::string* temporary) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string name = dir + "." + base + ".XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  *temporary = buffer.data();
  return fd;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool stageFile(const std::string& path, std::string_view text, StagedFile* staged,
               std::string* error) {
  staged->path = path;
  errno = 0;
  const int fd = createTemporary(path, &staged->temporary);
  if (fd < 0) {
    staged->temporary.clear();
    *error = "cannot write " + path + ": " + reasonOf(errno);
    return false;
  }
  // mkstemp makes the file private; a table is as readable as any other
  // file the user writes. The mask is read once: reading it means setting
  // it, which other threads must not see.
  static const mode_t mask = [] {
    const mode_t current = umask(0);
    umask(current);
    return current;
  }();
  bool done = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, text);
  int reason = done ? 0 : errno;
  if (close(fd) != 0 && done) {
    done = false;
    reason = errno;
  }
  if (!done) {
    abandonFile(staged);
    *error = "cannot write " + path + ": " + reasonOf(reason);
  }
  return done;
}

bool commitFile(StagedFile* staged, std::string* error) {
  errno = 0;
  if (std::rename(staged->temporary.c_str(), staged->path.c_str()) != 0) {
    const int reason = errno;
    abandonFile(staged);
    *error = "cannot write " + staged->path + ": " + reasonOf(reason);
    return false;
  }
  staged->temporary.clear();
  return true;
}

void abandonFile(StagedFile* staged) {
  if (!staged->temporary.empty()) unlink(staged->temporary.c_str());
  staged->temporary.clear();
}

bool writeFileAtomically(const std::string& path, std::string_view text, std::string* error) {
  StagedFile staged;
  return stageFile(path, text, &staged, error) && commitFile(&staged, error);
}

bool prepareTableDirectory(const std::string& dir, std::string* error) {
  errno = 0;
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    *error = "cannot write tables in " + dir + ": " + reasonOf(errno);
    return false;
  }
  std::string probe;
  errno = 0;
  const int fd = createTemporary(dir + "/probe", &probe);
  if (fd < 0) {
    *error = "cannot write tables in " + dir + ": " + reasonOf(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}
