// The whole of a file as bytes, for tests that compare a file with a text.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The whole file; "" when it cannot be read.
inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
