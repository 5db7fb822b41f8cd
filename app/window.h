// Opening the window and handing control to the toolkit's main loop.
#pragma once

inline constexpr int kWindowSize = 1000;  // pixels, both sides
inline constexpr char kWindowTitle[] = "Korvel V 1.1";

// Initialises the toolkit with the command line (which it may shorten),
// opens the window at (0, 0) (the toolkit would otherwise place it one
// pixel off the screen without a window manager) and sets up the model-view
// matrix to show view coordinates -1..1.
void openWindow(int* argc, char** argv);

// openWindow, then builds the menus, registers the callbacks and runs the
// main loop. REQUIRES: the process's Simulation is initialised. Returns only if
// the main loop does.
void runWindow(int* argc, char** argv);
