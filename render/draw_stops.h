// Drawing the stops: a filled square on each stop of kind 2 (every frame),
// and, while the stops layer is on, each stop as a disc with its number.
#pragma once

struct Simulation;
struct Stop;

inline constexpr int kSquaredStopKind = 2;
inline constexpr double kStopSquareHalfSide = 0.01;  // view units
inline constexpr float kStopRadius = 0.01f;          // view units
inline constexpr double kStopLabelOffset = 0.01;     // view units

// Where a stop's number starts, for a labelPosition code 0..8.
struct RasterPosition {
  double x = 0.0;
  double y = 0.0;
};

// Returns true iff `labelPosition` is one of the codes 0..8, and then sets
// `position` from the stop's view position: 0 on the stop, 1 upper right,
// then anticlockwise 2 above ... 8 right.
bool stopLabelPosition(const Stop& stop, RasterPosition& position);

// A filled GL_POLYGON square of side 0.02 centred on every stop of kind 2,
// in index order, in the colour in force.
void drawStopSquares(const Simulation& simulation);

// A disc of radius kStopRadius on the stop, in the colour in force.
void drawStop(const Stop& stop);

// The stop's index in green, in Helvetica 12, placed by its labelPosition.
// For a code outside 0..8 no raster position is set, so the text continues
// where the previous text ended.
void drawStopLabel(const Stop& stop);
