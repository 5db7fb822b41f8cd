// Benchmarks of the simulation core. Not run as tests; see bench/README.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "model/built_in_network.h"
#include "model/clock.h"
#include "model/simulation.h"
#include "straight_line.h"

namespace {

// The whole built-in day: start-up, every frame until the end test fires.
void BM_BuiltInDay(benchmark::State& state) {
  for (auto _ : state) {
    Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                          kScenarioVehicleCount);
    simulation.initialise();
    simulation.runToEnd();
    benchmark::DoNotOptimize(simulation.eventCount);
  }
}
BENCHMARK(BM_BuiltInDay)->Unit(benchmark::kMicrosecond);

// The built-in day and its table written to memory, as korvel-batch does.
void BM_BuiltInDayWithTable(benchmark::State& state) {
  for (auto _ : state) {
    Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                          kScenarioVehicleCount);
    simulation.initialise();
    simulation.runToEnd();
    std::ostringstream out;
    simulation.dumpEvents(out);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_BuiltInDayWithTable)->Unit(benchmark::kMicrosecond);

// One frame with state.range(0) vehicles in service, spread along a long
// straight line, each entering its arc at its own time. Each vehicle's
// blocking check looks only at the vehicles on its arc and at its last stop
// (vehicles/arc_occupancy.h), so a frame grows with the vehicles in service.
// Frames of `vehicles` vehicles in service on a straight line of `stops`
// stops, vehicle v on arc arcOf(v, arcCount) of the outbound line.
template <typename ArcOf>
void runFramesWithFleet(benchmark::State& state, int stops, ArcOf arcOf) {
  const int vehicles = static_cast<int>(state.range(0));
  StraightLine net(stops, vehicles);
  Simulation& simulation = net.simulation;
  const Line& out = simulation.lines[0];
  for (int v = 0; v < vehicles; ++v) {
    for (int t = 0; t < 4; ++t) simulation.addTask(v, t % 2);
    net.activateAt(v, 0.0);
    Vehicle& vehicle = net.vehicle(v);
    vehicle.arc = out.arcs[arcOf(v, out.arcCount)];
    vehicle.arcEntryTime = -v;
  }
  net.listAgain();
  simulation.time = 1000;  // past every dispatch window
  for (auto _ : state) {
    simulation.time += kClockStep;
    benchmark::DoNotOptimize(simulation.runFrame());
  }
  state.counters["active"] = simulation.activeVehicleCount();
}

void BM_FrameWithVehicles(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  runFramesWithFleet(state, 2001, [vehicles](int v, int arcs) { return v * arcs / vehicles; });
}
BENCHMARK(BM_FrameWithVehicles)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// The same frame with a line that grows with the fleet: two arcs per
// vehicle, so the vehicles per arc, and with them the work of one blocking
// check, stay the same; a frame then grows in proportion to the fleet.
void BM_FrameAtEvenDensity(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  runFramesWithFleet(state, 2 * vehicles + 1, [](int v, int) { return 2 * v; });
}
BENCHMARK(BM_FrameAtEvenDensity)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// A whole day of 1000 minutes, frame by frame, with state.range(0)
// dispatch windows spread evenly over it, of a vehicle without tasks: the
// cost of the dispatch alone. Looking at every window every frame grows
// with windows x frames; the index by opening time with the frames and the
// windows.
void BM_DispatchWindows(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    StraightLine net(3, 2);
    Simulation& simulation = net.simulation;
    simulation.addTask(0, 0);
    simulation.dispatchWindows.clear();
    simulation.dispatchWindows.push_back({0, 0.5, 0});
    for (int w = 1; w < windows; ++w) {
      const double from = w * 1000.0 / windows;
      simulation.dispatchWindows.push_back({from, from + 0.5, 1});
    }
    state.ResumeTiming();
    bool ahead = true;
    for (int frame = 0; frame <= 10000; ++frame) {
      simulation.time = frame * kClockStep;
      simulation.dispatchVehicles();
      ahead = simulation.dispatchAhead();
    }
    benchmark::DoNotOptimize(ahead);
  }
}
BENCHMARK(BM_DispatchWindows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `vehicles` vehicles in service queued on one arc, each entering it a step
// after the one ahead and standing a step and a half behind it, so that
// none is close enough to be held. (The check reads distances on the arc,
// not its length: they may stand further along than the arc is long.)
// Each vehicle entered after every one below its index, so a check that
// passes those grows with the vehicles on the arc, and a frame with their
// square.
void queueOnOneArc(StraightLine& net, int vehicles) {
  const double gapKm = 1.5 * stepLengthKm(kFleetSpeed);
  for (int v = 0; v < vehicles; ++v) {
    net.simulation.addTask(v, 0);
    net.activateAt(v, 0.0);
    Vehicle& vehicle = net.vehicle(v);
    vehicle.arcEntryTime = v * kClockStep;
    vehicle.arcDistance = (vehicles - v) * gapKm;
  }
  net.listAgain();
  net.simulation.time = 1000;
}

// A frame of the queue after its first.
void BM_CrowdedArc(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  StraightLine net(2, vehicles);
  queueOnOneArc(net, vehicles);
  Simulation& simulation = net.simulation;
  simulation.runFrame();
  for (auto _ : state) {
    simulation.time += kClockStep;
    benchmark::DoNotOptimize(simulation.runFrame());
  }
}
BENCHMARK(BM_CrowdedArc)->Arg(300)->Arg(3000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The queue's first frame, which puts half the square of its vehicles in
// the relation of who followed whom: every vehicle followed every one that
// entered before it.
void BM_CrowdedArcFirstFrame(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<StraightLine>(2, vehicles);
    queueOnOneArc(*net, vehicles);
    state.ResumeTiming();
    benchmark::DoNotOptimize(net->simulation.runFrame());
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdedArcFirstFrame)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
