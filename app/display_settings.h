// DisplaySettings: the process-wide view toggles, mode flags and pending
// view commands. Commands (keys, menus) only record their request here; the
// next frame that runs carries it out and clears it.
//
// Every field is a 32-bit int; flags hold 0 or 1 and are tested for > 0.
#pragma once

struct DisplaySettings {
  int showInfrastructure = 0;  // every arc with its direction arrow
  int showLines = 1;           // the lines in their colours
  int showStops = 0;           // each stop's disc and number
  int showAgenda = 0;          // the line agenda
  int showActiveVehicles = 0;  // the list of vehicles in service
  int showBunchingPoints = 0;  // the bunching points
  int titleStatistics = 0;     // 1: the title shows the statistics line; 0 the clock line
  int automaticMode = 0;       // 1: the timer advances the clock, every redisplay draws
  int redrawNeeded = 1;        // a command asks for a full frame; the first frame runs
  int pendingPan = 0;          // 0 none, kPanUp..kPanLeft shift, kPanReset
  int pendingZoom = 0;         // 0 none, kZoomOut, kZoomIn, kZoomReset
};

// A later command of one kind replaces an earlier one no frame has applied.
inline constexpr int kPanUp = 1;
inline constexpr int kPanRight = 2;
inline constexpr int kPanDown = 3;
inline constexpr int kPanLeft = 4;
inline constexpr int kPanReset = 5;
inline constexpr int kZoomOut = 7;
inline constexpr int kZoomIn = 8;
inline constexpr int kZoomReset = 9;

// What a toggling command makes of a flag.
inline int toggled(int flag) { return (flag + 1) % 2; }
