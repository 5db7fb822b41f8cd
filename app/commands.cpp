#include "app/commands.h"

#include <GL/freeglut.h>

#include "app/display_settings.h"
#include "model/clock.h"
#include "model/simulation.h"

const CommandEntry* commandForKey(unsigned char key) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

const CommandEntry* commandForMenuValue(int value) {
  if (value == kNoMenuEntry) return nullptr;
  for (const CommandEntry& entry : kCommands) {
    if (entry.menuValue == value) return &entry;
  }
  return nullptr;
}

void applyCommand(const CommandEntry& entry, DisplaySettings& settings, Simulation& simulation) {
  DisplaySettings& s = settings;
  switch (entry.command) {
    case Command::Quit: break;
    case Command::ManualStep: simulation.time += kClockStep; break;
    case Command::AutomaticOn: s.automaticMode = 1; break;
    case Command::AutomaticOff: s.automaticMode = 0; break;
    case Command::Faster: simulation.speedUp += kSpeedUpStep; break;
    case Command::Slower: {
      const double lowered = simulation.speedUp - kSpeedUpStep;
      simulation.speedUp = lowered < kMinSpeedUp ? kMinSpeedUp : lowered;
      break;
    }
    case Command::ToggleInfrastructure: s.showInfrastructure = toggled(s.showInfrastructure); break;
    case Command::ToggleLines: s.showLines = toggled(s.showLines); break;
    case Command::ToggleStops: s.showStops = toggled(s.showStops); break;
    case Command::ToggleAgenda: s.showAgenda = toggled(s.showAgenda); break;
    case Command::ToggleActiveVehicles: s.showActiveVehicles = toggled(s.showActiveVehicles); break;
    case Command::ToggleBunchingPoints: s.showBunchingPoints = toggled(s.showBunchingPoints); break;
    case Command::ToggleTitle: s.titleStatistics = toggled(s.titleStatistics); break;
    case Command::ViewReset: s.pendingPan = kPanReset; break;
    case Command::PanUp: s.pendingPan = kPanUp; break;
    case Command::PanRight: s.pendingPan = kPanRight; break;
    case Command::PanDown: s.pendingPan = kPanDown; break;
    case Command::PanLeft: s.pendingPan = kPanLeft; break;
    case Command::ZoomOut: s.pendingZoom = kZoomOut; break;
    case Command::ZoomIn: s.pendingZoom = kZoomIn; break;
    case Command::ZoomReset: s.pendingZoom = kZoomReset; break;
    case Command::Redraw: break;
  }
  if (entry.asksForFrame) s.redrawNeeded = 1;
}

bool handleKey(unsigned char key, DisplaySettings& settings, Simulation& simulation) {
  const CommandEntry* entry = commandForKey(key);
  if (entry != nullptr && entry->command == Command::Quit) return true;
  if (entry != nullptr) applyCommand(*entry, settings, simulation);
  glutPostRedisplay();
  return false;
}

bool handleMainMenu(int value, DisplaySettings& settings, Simulation& simulation) {
  const CommandEntry* entry = commandForMenuValue(value);
  if (entry == nullptr) return false;
  if (entry->command == Command::Quit) return true;
  applyCommand(*entry, settings, simulation);
  return false;
}
