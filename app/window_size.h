// The window's size, checked at every resize in place of the toolkit's own
// reshape (which sets the viewport to the whole window). The software
// renderer allocates the window's whole picture in memory and crashes once
// that passes 4 GiB (a window resized to 32767 x 32767 by another client),
// and the run's table would be lost; capping the viewport alone does not
// help. So a window wider or taller than kMaxWindowSide is shrunk back to it
// and the viewport never exceeds it. Up to that size nothing changes: the
// viewport is the whole window, as the toolkit sets it.
#pragma once

inline constexpr int kMaxWindowSide = 8192;  // pixels; 256 MiB of picture

// A window side as the cap leaves it (0 for a negative one).
int cappedSide(int side);

// Sets the viewport for a window of width x height pixels and, if either
// side is over the cap, asks the toolkit to shrink the window to the cap.
void fitWindow(int width, int height);
