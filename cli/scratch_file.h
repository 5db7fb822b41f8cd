// A file for a program's own scratch bytes (what it must read twice but
// can read only once, such as standard input): made without a name in
// $TMPDIR (else /tmp), so that nothing is left behind however the program
// ends, and read back with pread. Removed when its descriptor is closed.
#pragma once

#include <string>
#include <string_view>

// The descriptor, open for reading and writing; -1 with the reason
// (strerror's words, after the folder's name).
int openScratchFile(std::string* reason);

// Writes all of `bytes` at the end of what `fd` holds. False with the
// reason.
bool appendScratch(int fd, std::string_view bytes, std::string* reason);
