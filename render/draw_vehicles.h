// Drawing a vehicle in service: a disc in its line's colour at its place
// between the two stops of its arc, with a short label beside it.
#pragma once

#include <string>

struct Line;
struct Simulation;
struct Vehicle;

inline constexpr float kVehicleRadius = 0.015f;  // view units
// The label starts this far right of and below the vehicle's centre.
inline constexpr double kVehicleLabelDx = 0.02;
inline constexpr double kVehicleLabelDy = -0.01;
// Only vehicles of lines of this kind are labelled without "(S)".
inline constexpr int kRegularLineKind = 1;

// "V%d (w %.1f min)" while dwelling, else "V%d (%.2f km)" on a line of kind
// 1 and "V%d (S) (%.2f km)" on any other.
std::string vehicleLabel(const Vehicle& vehicle, const Line& line);

// Nothing for a vehicle out of service, without a line, or on a hidden line.
// Sets its line's colour itself.
void drawVehicle(const Vehicle& vehicle, const Simulation& simulation);
