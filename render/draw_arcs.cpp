#include "render/draw_arcs.h"

#include <cmath>

#include "model/simulation.h"
#include "render/segment.h"

void drawArc(const Arc& arc) {
  drawSegment(arc.x1, arc.y1, arc.x2, arc.y2);
  const double dx = arc.x2 - arc.x1;
  const double dy = arc.y2 - arc.y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return;  // dividing by it would put NaN vertices out
  const double headX = arc.x1 + kArrowHeadAt * dx;
  const double headY = arc.y1 + kArrowHeadAt * dy;
  const double unitX = dx / length, unitY = dy / length;
  // (unitY, -unitX) is the normal on the right-hand side.
  const double backX = headX - kArrowBarb * unitX;
  const double backY = headY - kArrowBarb * unitY;
  drawSegment(headX, headY, backX + kArrowBarb * unitY, backY - kArrowBarb * unitX);
  drawSegment(headX, headY, backX - kArrowBarb * unitY, backY + kArrowBarb * unitX);
}

void drawBareArcs(const Simulation& simulation) {
  for (const Arc& arc : simulation.arcs) {
    if (arc.passCount <= 0) drawSegment(arc.x1, arc.y1, arc.x2, arc.y2);
  }
}
