// Colours as the drawing routines give them to OpenGL: red, green, blue
// from 0 to 1 and an alpha of 0. Blending is never enabled, so alpha has no
// visible effect; it stays 0 everywhere so that every colour call reads alike.
#pragma once

struct Rgb {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

// The network's own colour: arcs, stops, labels, overlay headings.
inline constexpr Rgb kGreen{0.0, 1.0, 0.0};

// Sets the current colour to `rgb` with alpha 0, in single precision.
void setColour(const Rgb& rgb);

struct Line;

// A line's own colour, the one of its trace, start bar, vehicles and their
// labels, agenda row and entries in the list of vehicles in service.
Rgb lineColour(const Line& line);
