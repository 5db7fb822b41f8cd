// The fleet's set-up, rotations, dispatch and activation.
#include <algorithm>
#include <limits>

#include "events/event_store.h"
#include "model/scenario.h"
#include "model/simulation.h"

void Vehicle::setUp(int vehicleIndex, double cruisingSpeed, Simulation& simulation) {
  *this = Vehicle{};
  index = vehicleIndex;
  speed = cruisingSpeed;
  tasks = &simulation.taskListArena.emplace_back(simulation.nextTaskListId++);
  simulation.occupancy.update(*this);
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
  activationTime = simulation.time;
  load = 0;  // whoever was on board left with the vehicle
  dwellCarry = 0;
  standsOn = false;
  tasks->current = first;
  enterArcTimes(simulation);
  if (simulation.noise.enabled()) enterArcNoise(simulation);
  simulation.occupancy.update(*this);
  if (simulation.control.enabled()) noteStopDeparture(simulation, *this, lastStop);
  storeActivated(simulation, index, line, lastStop);
}

void Simulation::setUpVehicles(const Scenario& scenario) {
  const int fleet = std::min(vehicleCount, static_cast<int>(scenario.vehicles.size()));
  for (int i = 0; i < fleet; ++i) vehicles[i].setUp(i, scenario.vehicles[i].speed, *this);
}

void Simulation::addTask(int vehicle, int line, double departure) {
  if (vehicle < 0 || vehicle >= vehicleCount) return;
  if (vehicles[vehicle].tasks == nullptr) return;  // never set up
  Task& task = taskArena.emplace_back();
  task.id = nextTaskId++;
  task.line = line;
  task.departure = departure;
  if (line >= 0 && line < lineCount) task.timing = lines[line].timingAt(departure);
  vehicles[vehicle].tasks->append(&task);
}

void Simulation::assignTasks(const Scenario& scenario) {
  const int fleet = static_cast<int>(scenario.vehicles.size());
  for (int v = 0; v < fleet; ++v) {
    const ScenarioVehicle& vehicle = scenario.vehicles[v];
    for (std::size_t t = 0; t < vehicle.rotation.size(); ++t) {
      if (t < vehicle.departures.size()) {
        addTask(v, vehicle.rotation[t], vehicle.departures[t]);
      } else {
        addTask(v, vehicle.rotation[t]);
      }
    }
  }
}

namespace {

// Whether `window` sends its vehicle out at `time`.
bool windowDue(const DispatchWindow& window, double time, double lastDispatchTime,
               int vehicleCount) {
  const bool open = window.from <= time && time < window.until;
  return (open || windowPassedOver(window, lastDispatchTime, time)) && window.vehicle >= 0 &&
         window.vehicle < vehicleCount;
}

bool hasTasks(const Simulation& simulation, const DispatchWindow& window) {
  if (window.vehicle < 0 || window.vehicle >= simulation.vehicleCount) return false;
  const TaskList* tasks = simulation.vehicles[window.vehicle].tasks;
  return tasks != nullptr && tasks->first != nullptr;
}

void buildIndex(const Simulation& simulation, DispatchIndex& index) {
  const std::vector<DispatchWindow>& windows = simulation.dispatchWindows;
  index = DispatchIndex{};
  index.byFrom.resize(windows.size());
  for (std::size_t w = 0; w < windows.size(); ++w) index.byFrom[w] = static_cast<int>(w);
  std::stable_sort(index.byFrom.begin(), index.byFrom.end(),
                   [&](int a, int b) { return windows[a].from < windows[b].from; });
  index.lastUntil = -std::numeric_limits<double>::infinity();
  for (const DispatchWindow& window : windows) {
    if (hasTasks(simulation, window)) index.lastUntil = std::max(index.lastUntil, window.until);
  }
  index.built = true;
  index.windowsAtBuild = windows.size();
  index.tasksAtBuild = simulation.nextTaskId;
  index.dispatchTimeSet = simulation.lastDispatchTime;
}

}  // namespace

void Simulation::dispatchVehicles() {
  DispatchIndex& index = dispatch;
  if (!index.built || index.windowsAtBuild != dispatchWindows.size() ||
      index.tasksAtBuild != nextTaskId || !(index.dispatchTimeSet == lastDispatchTime) ||
      time < lastDispatchTime) {
    buildIndex(*this, index);
  }
  // Windows whose `from` the clock has reached join the live ones.
  const std::size_t liveBefore = index.live.size();
  while (index.nextToOpen < index.byFrom.size() &&
         dispatchWindows[index.byFrom[index.nextToOpen]].from <= time) {
    index.live.push_back(index.byFrom[index.nextToOpen++]);
  }
  if (index.live.size() != liveBefore) std::sort(index.live.begin(), index.live.end());
  std::size_t kept = 0;
  for (const int w : index.live) {
    const DispatchWindow& window = dispatchWindows[w];
    if (windowDue(window, time, lastDispatchTime, vehicleCount)) {
      vehicles[window.vehicle].activate(*this);
    }
    // Tested at a clock at or past its end: from now on neither open nor
    // passed over.
    if (time < window.until) index.live[kept++] = w;
  }
  index.live.resize(kept);
  lastDispatchTime = time;
  index.dispatchTimeSet = time;
}

bool Simulation::dispatchDue() const {
  return std::any_of(dispatchWindows.begin(), dispatchWindows.end(),
                     [this](const DispatchWindow& window) {
                       return windowDue(window, time, lastDispatchTime, vehicleCount);
                     });
}

bool Simulation::dispatchAhead() const {
  if (dispatch.built && dispatch.windowsAtBuild == dispatchWindows.size() &&
      dispatch.tasksAtBuild == nextTaskId) {
    return dispatch.lastUntil > time;
  }
  for (const DispatchWindow& window : dispatchWindows) {
    if (window.until > time && hasTasks(*this, window)) return true;
  }
  return false;
}

int Simulation::activeVehicleCount() const {
  int count = 0;
  for (const Vehicle& vehicle : vehicles) count += vehicle.active;
  return count;
}
