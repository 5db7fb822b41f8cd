#include "render/draw_line.h"

#include <cmath>

#include "model/simulation.h"
#include "render/colour.h"
#include "render/segment.h"

namespace {

constexpr double kBarSquared = kStartBarHalfLength * kStartBarHalfLength;

void drawStartBar(const Line& line, const Arc& first) {
  const StartBar bar = startBar(first.x2 - first.x1, first.y2 - first.y1);
  setColour(lineColour(line));
  drawSegment(first.x1, first.y1, first.x1 + bar.s, first.y1 + bar.t);
  drawSegment(first.x1, first.y1, first.x1 - bar.s, first.y1 - bar.t);
}

// The 2n pieces of one arc, coloured pass by pass from firstPass around.
void drawPieces(const Arc& copy, const Arc& network, const Simulation& simulation) {
  const int pieces = 2 * network.passCount;
  const double stepX = (copy.x2 - copy.x1) / pieces;
  const double stepY = (copy.y2 - copy.y1) / pieces;
  double x = copy.x1, y = copy.y1;
  const LinePass* pass = network.firstPass;
  for (int k = 0; k < pieces; ++k) {
    if (pass == nullptr) pass = network.firstPass;  // starts again after the last
    if (pass != nullptr && pass->line >= 0 &&
        pass->line < static_cast<int>(simulation.lines.size())) {
      setColour(lineColour(simulation.lines[pass->line]));
    }
    drawSegment(x, y, x + stepX, y + stepY);
    x += stepX;
    y += stepY;
    if (pass != nullptr) pass = pass->next;
  }
}

}  // namespace

StartBar startBar(double dx, double dy) {
  if (dx == 0) return StartBar{kStartBarHalfLength, 0.0};
  const double r = dy * dy / (dx * dx);
  // r overflows for a dx that is tiny next to dy: the arc is then vertical.
  if (!std::isfinite(r)) return StartBar{kStartBarHalfLength, 0.0};
  const double s = std::sqrt(kBarSquared * r / (r + 1));
  // Rounding may put s * s a hair above kBarSquared; t is then 0, not NaN.
  const double rest = kBarSquared - s * s;
  return StartBar{s, rest > 0 ? std::sqrt(rest) : 0.0};
}

void drawLine(const Line& line, const Simulation& simulation) {
  if (line.visible <= 0) return;
  const int networkArcs = static_cast<int>(simulation.arcs.size());
  for (int j = 0; j < line.arcCount; ++j) {
    const Arc& copy = line.arcs[j];
    if (copy.index < 0 || copy.index >= networkArcs) continue;
    const Arc& network = simulation.arcs[copy.index];
    if (network.passCount <= 0) continue;
    if (j == 0) drawStartBar(line, copy);
    drawPieces(copy, network, simulation);
  }
}
