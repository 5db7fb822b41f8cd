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

// The same in two steps, for a file that must appear only if something
// else succeeds too: stageFile() writes the temporary file, then either
// commitFile() renames it to its final name or abandonFile() removes it.
struct StagedFile {
  std::string path;       // the final name
  std::string temporary;  // empty once committed or abandoned
};
bool stageFile(const std::string& path, std::string_view text, StagedFile* staged,
               std::string* error);
bool commitFile(StagedFile* staged, std::string* error);
void abandonFile(StagedFile* staged);

// Makes sure `dir` exists (creating it, not its parents) and that files can
// be created in it. Returns false with "cannot write tables in DIR: REASON".
bool prepareTableDirectory(const std::string& dir, std::string* error);
