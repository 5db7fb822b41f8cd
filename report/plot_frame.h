// What both pictures (the time-space diagram and the CV plot) do the same
// way around their plots: the page painted in the background colour, the
// plot's frame and the picture's title drawn in ink, and values placed on
// a scale that runs kPlotPadding inside the frame, so that marks on its
// first and last values stay off the frame's lines.
#pragma once

#include <cairo.h>

#include <string>

void paintPage(cairo_t* cr, double widthPx, double heightPx);
void drawPlotFrame(cairo_t* cr, double left, double top, double right, double bottom);
void drawTitle(cairo_t* cr, double widthPx, const std::string& title);

// The pixel column of `value` on a scale from `from` (left) to `to` (right)
// across a frame from `left` to `right`; the scale's start when it is empty
// (to <= from).
double paddedX(double left, double right, double value, double from, double to);
// The pixel row likewise, `from` at the bottom and `to` at the top.
double paddedY(double bottom, double top, double value, double from, double to);
