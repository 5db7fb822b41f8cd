// Drawing the network's arcs: with a direction arrow (the infrastructure
// layer) and, every frame, the arcs that no line runs over. Both draw in the
// colour and line width that the caller set.
#pragma once

struct Arc;
struct Simulation;

// Where the arrow head sits along an arc, and the length of each barb
// against the arc's direction and to one side (view units).
inline constexpr double kArrowHeadAt = 0.9;
inline constexpr double kArrowBarb = 0.01;

// The segment P1-P2, then two barbs running back from the head point
// P1 + 0.9 (P2 - P1). An arc of length 0 draws its point segment only: it
// has no direction to put barbs on.
void drawArc(const Arc& arc);

// One plain segment for each network arc, in index order, whose passCount
// is 0 or less.
void drawBareArcs(const Simulation& simulation);
