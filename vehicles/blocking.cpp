// Blocking detection: a vehicle may not overtake another one.
#include "events/event_texts.h"
#include "model/simulation.h"
#include "vehicles/movement.h"

bool Vehicle::checkBlocking(Simulation& simulation, double stepKm) {
  for (const Vehicle& other : simulation.vehicles) {
    if (other.index == index || other.active <= 0) continue;
    bool marked = false;
    if (other.arc.index == arc.index) {
      int& followed = simulation.blockMatrix[other.index][index];
      followed = 0;
      // Equal entry times never block.
      if (!(arcEntryTime > other.arcEntryTime)) continue;
      followed = 1;
      if (!(arcDistance + stepKm > other.arcDistance + kFollowingTolerance)) {
        continue;
      }
    } else {
      // Held at a stop by the vehicle it followed into it, which still stands
      // there, while this one is less than halfway along its next arc.
      const bool heldAtStop =
          other.lastStopArc.index >= 0 &&
          other.lastStopArc.index == lastStopArc.index &&
          other.lastStop == lastStop && other.progress >= 1 &&
          progress < 0.5 && simulation.blockMatrix[other.index][index] >= 1;
      if (!heldAtStop) continue;
      marked = true;
    }
    storeBlocked(simulation, marked, index, line, other.index, other.line,
                 arc.index);
    ++simulation.bunchesDetected;
    return true;
  }
  return false;
}
