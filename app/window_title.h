// The window title that every frame sets: the statistics line while
// titleStatistics is on, else the clock line, which ends "(closing mode)"
// and shows 100.00% progress once closing mode is on. The title is set
// before the frame's switch to closing mode, so that form first shows one
// frame after the clock reached the day's end.
#pragma once

#include <string>

struct DisplaySettings;
struct Simulation;

inline constexpr char kStatisticsTitle[] =
    "Statistics: %d stops - %d arcs - %d lines - %d vehicles";
inline constexpr char kClockTitle[] =
    "Menue: right mouse buttom - Current Sim Time=%.1f - Speed-Up Factor=%.1f"
    " - %ld stored events - %d bunches detected - x/y: %.2f/%.2f"
    " - %.2f%% progress";
inline constexpr char kClosingTitle[] =
    "Menue: right mouse buttom - Current Sim Time=%.1f - Speed-Up Factor=%.1f"
    " - %ld stored events - %d bunches detected - x/y: %.2f/%.2f"
    " - %.2f%% progress (closing mode)";

std::string windowTitle(const DisplaySettings& settings, const Simulation& simulation);
