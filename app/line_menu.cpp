#include "app/line_menu.h"

#include "app/display_settings.h"
#include "model/simulation.h"
#include "render/text.h"

std::string lineEntryLabel(const Line& line) {
  if (line.visible > 0) return formatText(kHideLineLabel, line.index, line.name.c_str());
  return formatText(kUnhideLineLabel, line.index, line.name.c_str());
}

void handleLineMenu(int value, DisplaySettings& settings, Simulation& simulation) {
  const int count = static_cast<int>(simulation.lines.size());
  if (simulation.lineCount <= 0 || count <= 0) return;
  // Subtracting in 64 bits: a value near INT_MIN must not overflow.
  const long long line = static_cast<long long>(value) - kLineMenuValueBase;
  if (line >= 0 && line < count) {
    Line& chosen = simulation.lines[line];
    chosen.visible = toggled(chosen.visible);
    settings.redrawNeeded = 1;
  } else if (value == simulation.lineCount) {
    for (Line& each : simulation.lines) each.visible = 0;
  } else if (value == simulation.lineCount + 1) {
    for (Line& each : simulation.lines) each.visible = 1;
  }
}
