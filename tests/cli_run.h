// A program as a user runs it, for the command-line tests: a shell command
// line run in a directory, its exit status, and its standard output and
// error kept apart; with the few file helpers those tests share.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_contents.h"
#include "tests/temp_dir.h"

struct CliResult {
  int status = -1;  // the exit status; -1 when the shell did not exit
  std::string out;
  std::string err;
};

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs `command` in `dir`. Braces: the redirections and the directory hold
// for every command of a list, a background job's too.
inline CliResult runCommand(const TempDir& dir, const std::string& command) {
  static const TempDir io;
  const std::string line = "cd '" + dir.path() + "' && { " + command + "; } >'" + io.file("out") +
                           "' 2>'" + io.file("err") + "'";
  const int raw = std::system(line.c_str());
  CliResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = contents(io.file("out"));
  result.err = contents(io.file("err"));
  return result;
}
