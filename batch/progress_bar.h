// The progress bar a sweep draws on standard error when that is a terminal:
// one line, redrawn in place, ended with a newline when the sweep is done.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The line for `done` of `total` days, without the carriage return.
std::string progressLine(std::uint64_t done, std::uint64_t total);

// Draws it at the start of the terminal's current line; a newline once
// done == total.
void drawProgress(std::FILE* terminal, std::uint64_t done, std::uint64_t total);
