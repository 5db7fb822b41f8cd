// The two text overlays: the line agenda at the upper left (one row per
// line, by index) and the list of vehicles in service at the upper right.
// Both in Helvetica 12; each text takes the colour set before its raster
// position.
#pragma once

#include <string>

struct Line;
struct Simulation;
struct Vehicle;

// Line agenda: row i at (-0.9, 0.8 - 0.05 i), so rows follow line indices
// and a line of another kind than 1 leaves its row empty.
inline constexpr double kAgendaX = -0.9;
inline constexpr double kAgendaTopY = 0.8;
inline constexpr double kAgendaRowHeight = 0.05;

// Active-vehicle list: the heading at (0.7, 0.95); entry m at
// (0.6, 0.95 - (0.05 + 0.03 m)).
inline constexpr double kActiveHeadingX = 0.7;
inline constexpr double kActiveTopY = 0.95;
inline constexpr double kActiveEntryX = 0.6;
inline constexpr double kActiveFirstGap = 0.05;
inline constexpr double kActiveRowHeight = 0.03;
inline constexpr const char* kActiveHeading = "active vehicles: ";

// "%s (%d)": the line's name and its visible flag.
std::string agendaRow(const Line& line);

// "V%d on arc %d (%.2f) rot. %ld": index, arc index, orderKey and the id of
// the current task (-1 if the vehicle has none).
std::string activeVehicleEntry(const Vehicle& vehicle);

// One row per line of kind 1, in its own colour.
void drawLineAgenda(const Simulation& simulation);

// The green heading (drawn even when no vehicle is in service), then one
// entry per vehicle in service, in index order and in its line's colour,
// without gaps for the vehicles skipped.
void drawActiveVehicles(const Simulation& simulation);
