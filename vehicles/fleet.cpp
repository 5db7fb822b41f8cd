// The fleet's set-up, rotations, dispatch and activation.
#include "vehicles/fleet.h"

#include <algorithm>

#include "events/event_texts.h"
#include "model/built_in_network.h"
#include "model/simulation.h"

void Vehicle::setUp(int vehicleIndex, double cruisingSpeed,
                    Simulation& simulation) {
  *this = Vehicle{};
  index = vehicleIndex;
  speed = cruisingSpeed;
  tasks = &simulation.taskListArena.emplace_back(simulation.nextTaskListId++);
}

void Vehicle::activate(Simulation& simulation) {
  if (active >= 1) return;
  if (tasks == nullptr || tasks->first == nullptr) return;
  Task* first = tasks->first;
  dwelling = 0;
  dwellLeft = 0;
  line = first->line;
  arcEntryTime = simulation.time;
  arc = simulation.lines[line].arcs[0];
  progress = 0;
  tripDistance = 0;
  lastStopArc = simulation.arcs[arc.index];
  lastStop = arc.fromStop;
  active = 1;
  orderKey = simulation.time + index / 10000.0;
  tasks->current = first;
  storeActivated(simulation, index, line, lastStop);
}

void Simulation::setUpVehicles() {
  const int fleet = std::min(vehicleCount, kScenarioVehicleCount);
  for (int i = 0; i < fleet; ++i) vehicles[i].setUp(i, kFleetSpeed, *this);
}

void Simulation::addTask(int vehicle, int line) {
  if (vehicle < 0 || vehicle >= vehicleCount) return;
  if (vehicles[vehicle].tasks == nullptr) return;  // never set up
  Task& task = taskArena.emplace_back();
  task.id = nextTaskId++;
  task.line = line;
  vehicles[vehicle].tasks->append(&task);
}

void Simulation::assignTasks() {
  for (const RotationEntry& entry : kRotations) addTask(entry.vehicle, entry.line);
}

void Simulation::dispatchVehicles() {
  for (const DispatchWindow& window : kDispatchWindows) {
    if (window.vehicle >= vehicleCount) continue;
    const bool open = window.from <= time && time < window.until;
    // Several clock steps between two frames ('+' pressed or timer events
    // piling up faster than frames) can pass over a whole window; its vehicle
    // then goes out late instead of staying in the depot all day. With one
    // frame per clock step this never happens: every window is wider than a
    // step.
    const bool passedOver = lastDispatchTime < window.from && window.until <= time;
    if (open || passedOver) vehicles[window.vehicle].activate(*this);
  }
  lastDispatchTime = time;
}

int Simulation::activeVehicleCount() const {
  int count = 0;
  for (const Vehicle& vehicle : vehicles) count += vehicle.active;
  return count;
}
