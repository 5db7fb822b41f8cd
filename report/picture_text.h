// Small drawing steps both pictures share (the time-space diagram and the
// CV plot): colours, fonts, text placed by its middle, straight lines.
#pragma once

#include <cairo.h>

#include <string>

#include "report/diagram_style.h"

enum class Align { Left, Centre, Right };

void setColour(cairo_t* cr, const Rgb& colour);
void setFont(cairo_t* cr, double size, bool bold = false);

// Writes `text` with its vertical middle at y, aligned at x.
void showText(cairo_t* cr, double x, double y, const std::string& text, Align align);

// Text turned a quarter left, centred on (x, y): for the vertical axes.
void showUpwardText(cairo_t* cr, double x, double y, const std::string& text);

void line(cairo_t* cr, double x1, double y1, double x2, double y2);

// "%g" of `value`.
std::string number(double value);
