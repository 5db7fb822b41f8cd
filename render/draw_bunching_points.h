// Drawing the bunching points: one grey disc per point, oldest first, whose
// lightness shows the point's share of all registrations.
#pragma once

struct Simulation;

inline constexpr float kBunchingRadius = 0.01f;  // view units

// (hits / total) * 0.7 + 0.3: 1 for a point holding every hit, towards 0.3
// for a small share. Quotient and product in double, the product rounded to
// single precision, the 0.3 added in single precision.
float bunchingGrey(int hits, int total);

// Each point's colour is set inside its loop, before the first vertex; the
// grey of the last point stays in force. No point: nothing, not even a
// colour change.
void drawBunchingPoints(const Simulation& simulation);
