#include "app/callbacks.h"

#include <GL/freeglut.h>

#include <exception>

#include "app/commands.h"
#include "app/ending_signals.h"
#include "app/frame_cycle.h"
#include "app/line_menu.h"
#include "app/run_end.h"
#include "app/timer.h"
#include "app/window_presence.h"
#include "app/window_size.h"
#include "model/built_in_network.h"

namespace {

Shell theShell;

// Runs `body`; an exception ends the run instead of unwinding into the
// toolkit's C code.
template <typename Body>
void guarded(Body body) noexcept {
  try {
    body();
  } catch (const std::exception& failure) {
    abandonRun(theShell.simulation, failure.what());
  } catch (...) {
    abandonRun(theShell.simulation, "unknown failure");
  }
}

// Ends the run if a signal asked for it since the last callback.
void endRunOnSignal() {
  const int signal = caughtEndingSignal();
  if (signal != 0) endRun(theShell.simulation, signalExitStatus(signal));
}

}  // namespace

Shell::Shell()
    : simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                 kScenarioVehicleCount) {}

Shell& processShell() { return theShell; }

void onDisplay() {
  guarded([] {
    endRunOnSignal();
    Shell& s = theShell;
    if (runFrameCycle(s.settings, s.simulation, s.menus) == FrameOutcome::RunOver) {
      endRun(s.simulation);
    }
  });
}

void onKeyboard(unsigned char key, int, int) {
  guarded([key] {
    Shell& s = theShell;
    if (handleKey(key, s.settings, s.simulation)) endRun(s.simulation);
  });
}

void onTimer(int) {
  guarded([] {
    endRunOnSignal();
    if (theShell.windowHidden && !windowExists()) endRun(theShell.simulation);
    timerTick(theShell.settings, theShell.simulation, onTimer);
  });
}

void onMainMenu(int value) {
  guarded([value] {
    Shell& s = theShell;
    if (handleMainMenu(value, s.settings, s.simulation)) endRun(s.simulation);
  });
}

void onLineMenu(int value) {
  guarded([value] { handleLineMenu(value, theShell.settings, theShell.simulation); });
}

void onWindowClose() {
  guarded([] {
    if (!runEnding()) endRun(theShell.simulation);
  });
}

void onMenuStatus(int status, int, int) {
  theShell.menus.inUse = status == GLUT_MENU_IN_USE;
}

void onReshape(int width, int height) { fitWindow(width, height); }

void onWindowStatus(int state) { theShell.windowHidden = state == GLUT_HIDDEN; }
