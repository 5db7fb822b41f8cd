// Writes a file whole or not at all: the text goes to a temporary file beside
// it, which replaces the file by rename only once everything is written, so
// a failure never leaves a part-written or a missing file.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// Returns false with `error` set ("cannot write 'PATH': reason") on failure.
bool writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string* error);
