#include "model/built_in_network.h"

#include <algorithm>

#include "model/simulation.h"

const StopPosition kBuiltInStopPositions[kScenarioStopCount] = {
    {0.0, 0.0},       {4.638, -4.471},  {4.577, -4.18},   {4.66, -3.815},
    {5.028, -3.402},  {4.752, -3.249},  {4.389, -2.954},  {4.072, -2.898},
    {3.833, -2.672},  {3.571, -2.433},  {3.331, -2.213},  {2.933, -1.89},
    {2.553, -1.672},  {2.25, -1.878},   {2.021, -1.636},  {1.873, -1.354},
    {1.996, -0.908},  {1.747, -0.544},  {1.39, -0.334},   {1.038, -0.209},
    {1.304, 0.362},   {1.556, 0.788},   {1.706, 1.169},   {1.746, 1.359},
    {1.72, 1.634},    {1.383, 2.205},   {1.384, 2.588},   {1.428, 2.912},
    {1.583, 3.359},   {1.246, 3.563},   {0.962, 3.607},   {0.517, 3.776},
    {-0.031, 4.109},  {-0.54, 4.136},   {-0.826, 4.194},  {-1.117, 4.208},
    {-1.427, 4.553},
};

void Simulation::loadStops() {
  const int loaded = std::min(stopCount, kScenarioStopCount);
  for (int i = 0; i < loaded; ++i) {
    stops[i].x = kBuiltInStopPositions[i].x;
    stops[i].y = kBuiltInStopPositions[i].y;
  }
  for (int i = 0; i < stopCount; ++i) stops[i].index = i;
}

void Simulation::loadArcs() {
  const int loaded = std::min(arcCount, 2 * kArcsPerDirection);
  for (int i = 0; i < loaded; ++i) {
    const bool outbound = i < kArcsPerDirection;
    const int k = outbound ? i : i - kArcsPerDirection;
    arcs[i].index = i;
    arcs[i].fromStop = outbound ? k + 1 : 36 - k;
    arcs[i].toStop = outbound ? k + 2 : 35 - k;
  }
}

void Simulation::loadLines() {
  struct LineData {
    const char* name;
    int firstArc;
  };
  static constexpr LineData kLines[kScenarioLineCount] = {
      {kOutboundLineName, 0},
      {kInboundLineName, kArcsPerDirection},
  };
  const int loaded = std::min(lineCount, kScenarioLineCount);
  for (int i = 0; i < loaded; ++i) {
    // Both lines are yellow.
    lines[i].setAttributes(i, kRouteNumber, 1.0, 1.0, 0.0, kLines[i].name);
    const int end = std::min(kLines[i].firstArc + kArcsPerDirection, arcCount);
    for (int a = kLines[i].firstArc; a < end; ++a) lines[i].appendArc(arcs[a]);
  }
}
