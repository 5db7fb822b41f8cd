// Files a sweep writes (kept tables, the summary): each is written whole to
// a temporary name beside its final one and renamed over it only once
// complete, so a failed or interrupted run never leaves a half-written file
// under a final name.
#pragma once

#include <string>
#include <string_view>

// Writes `text` to `path` by way of a temporary file in the same
// directory. Returns false with "cannot write PATH: REASON" in `error`.
bool writeFileAtomically(const std::string& path, std::string_view text, std::string* error);

// Makes sure `dir` exists (creating it, not its parents) and that files can
// be created in it. Returns false with "cannot write tables in DIR: REASON".
bool prepareTableDirectory(const std::string& dir, std::string* error);
