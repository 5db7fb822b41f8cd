// The line menu's values, labels and command. Line i carries the value
// 1000 + i, "hide all" carries lineCount and "unhide all" lineCount + 1;
// the values stay distinct while lineCount is below 999. Every label ends
// with a newline, as the users know the menu.
#pragma once

#include <string>

struct DisplaySettings;
struct Line;
struct Simulation;

inline constexpr int kLineMenuValueBase = 1000;
// The most lines whose menu values stay distinct: with one more, "unhide
// all" would take line 0's value.
inline constexpr int kMaxMenuLines = kLineMenuValueBase - 2;

inline constexpr char kHideLineLabel[] = "hide line %d (%s)\n";
inline constexpr char kUnhideLineLabel[] = "unhide line %d (%s)\n";
inline constexpr char kHideAllLabel[] = "hide all %d lines\n";
inline constexpr char kUnhideAllLabel[] = "unhide all %d lines\n";

// The hide form while the line is visible, else the unhide form; cut to the
// text buffer.
std::string lineEntryLabel(const Line& line);

// 1000 + i flips line i and asks for a frame; lineCount hides every line
// and lineCount + 1 shows every line, neither asking for a frame; anything
// else (or a Simulation without lines) does nothing.
void handleLineMenu(int value, DisplaySettings& settings, Simulation& simulation);
