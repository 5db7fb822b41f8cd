// The cost of one full frame of the korvel window in a real window (run it
// under Xvfb: the software renderer is what the figures are about). Each
// iteration advances the clock one step and runs the frame cycle as the
// window does in automatic mode, then waits for the renderer to finish
// (glFinish), so the figure is the whole frame, submission and drawing.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/display_settings.h"
#include "app/frame_cycle.h"
#include "app/menus.h"
#include "app/window.h"
#include "model/built_in_network.h"
#include "model/clock.h"
#include "model/simulation.h"

namespace {

// A run at mid-morning: four vehicles in service.
constexpr double kStartClock = 30.0;

std::unique_ptr<Simulation> freshRun(DisplaySettings& settings, const Menus& menus) {
  auto simulation = std::make_unique<Simulation>(kScenarioStopCount, kScenarioArcCount,
                                                 kScenarioLineCount, kScenarioVehicleCount);
  simulation->initialise();
  settings.automaticMode = 1;
  while (simulation->time < kStartClock) {
    runFrameCycle(settings, *simulation, menus);
    simulation->time += kClockStep;
  }
  glFinish();
  return simulation;
}

void runFrames(benchmark::State& state, DisplaySettings settings) {
  const Menus menus;  // automatic mode never touches them
  std::unique_ptr<Simulation> simulation = freshRun(settings, menus);
  for (auto _ : state) {
    simulation->time += kClockStep;
    if (runFrameCycle(settings, *simulation, menus) == FrameOutcome::RunOver) {
      state.PauseTiming();
      simulation = freshRun(settings, menus);
      state.ResumeTiming();
    }
    glFinish();
  }
}

void BM_FrameDefaultLayers(benchmark::State& state) { runFrames(state, DisplaySettings{}); }

void BM_FrameEveryLayer(benchmark::State& state) {
  DisplaySettings settings;
  settings.showInfrastructure = settings.showLines = settings.showStops = 1;
  settings.showAgenda = settings.showActiveVehicles = settings.showBunchingPoints = 1;
  runFrames(state, settings);
}

void BM_FrameNoLayer(benchmark::State& state) {
  DisplaySettings settings;
  settings.showLines = 0;
  runFrames(state, settings);
}

BENCHMARK(BM_FrameDefaultLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEveryLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameNoLayer)->Unit(benchmark::kMillisecond);

// The window as korvel opens it, shown before the first frame is timed.
void showWindow(int* argc, char** argv) {
  openWindow(argc, argv);
  glClearColor(0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glutDisplayFunc([] {});
  for (int i = 0; i < 20; ++i) glutMainLoopEvent();  // map and expose it
}

}  // namespace

int main(int argc, char** argv) {
  showWindow(&argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
