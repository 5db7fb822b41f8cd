#include "report/plot_frame.h"

#include "report/diagram_style.h"
#include "report/picture_text.h"

void paintPage(cairo_t* cr, double widthPx, double heightPx) {
  setColour(cr, kBackground);
  cairo_rectangle(cr, 0, 0, widthPx, heightPx);
  cairo_fill(cr);
}

void drawPlotFrame(cairo_t* cr, double left, double top, double right, double bottom) {
  setColour(cr, kInk);
  cairo_set_line_width(cr, kFrameWidth);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_stroke(cr);
}

void drawTitle(cairo_t* cr, double widthPx, const std::string& title) {
  setColour(cr, kInk);
  setFont(cr, kTitleFontSize, true);
  showText(cr, widthPx / 2, 28, title, Align::Centre);
}

double paddedX(double left, double right, double value, double from, double to) {
  const double low = left + kPlotPadding;
  const double high = right - kPlotPadding;
  if (to <= from) return low;
  return low + (value - from) / (to - from) * (high - low);
}

double paddedY(double bottom, double top, double value, double from, double to) {
  const double low = bottom - kPlotPadding;
  const double high = top + kPlotPadding;
  if (to <= from) return low;
  return low - (value - from) / (to - from) * (low - high);
}
