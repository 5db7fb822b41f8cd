// Constants of the vehicle movement step.
#pragma once

inline constexpr double kStepMinutes = 0.1;  // driving or dwelling per step
// The built-in day's dwell; a Scenario may give others.
inline constexpr double kBaseDwell = 0.75;   // minutes at every stop
// Weight of the random part of a dwell, 2 k / 1000 with k uniform in
// 0..1000 from the dwell stream. At 0 the stream is not consulted at all.
inline constexpr double kDwellSpread = 0.0;
// How far (km) a follower may close up beyond the distance the vehicle ahead
// has covered on the same arc.
inline constexpr double kFollowingTolerance = 0.00001;

struct Simulation;

// The km that the view's 2 units stand for in the movement step: the x
// extent of the widened box, or its y extent when the stops all share one
// x. (Not the longer side, which the view mapping scales by: the built-in
// day has always moved by the x extent.)
double kmToViewExtent(const Simulation& simulation);

// Step length in km for a speed in km/h.
inline constexpr double stepLengthKm(double speed) {
  return speed / 60 * kStepMinutes;
}
