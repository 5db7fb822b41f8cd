// The timer: in automatic mode each tick advances the clock by one step;
// every tick re-arms itself after 1000 / speedUp milliseconds and asks for a
// redisplay. It never asks for a frame itself: in manual mode its
// redisplays draw nothing unless a command set redrawNeeded.
#pragma once

struct DisplaySettings;
struct Simulation;

inline constexpr unsigned kFirstTimerDelayMs = 10;
inline constexpr int kFirstTimerValue = 3;  // the value is never read
inline constexpr int kTimerValue = 1;

// 1000 / speedUp truncated toward zero: 1 gives 1000 ms, 10 gives 100 ms,
// anything above 1000 gives 0 ms. A factor below 1 (which the commands never
// leave) is treated as 1, so the delay never exceeds 1000 ms.
unsigned timerDelayMs(double speedUp);

// One tick: advance the clock if automatic mode is on, re-arm `onTimer`
// with the delay for the current factor, post a redisplay.
void timerTick(DisplaySettings& settings, Simulation& simulation, void (*onTimer)(int));
