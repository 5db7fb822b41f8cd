#include "app/timer.h"

#include <GL/freeglut.h>

#include "app/display_settings.h"
#include "model/clock.h"
#include "model/simulation.h"

unsigned timerDelayMs(double speedUp) {
  if (!(speedUp >= 1.0)) return 1000;  // NaN included
  return static_cast<unsigned>(1000.0 / speedUp);
}

void timerTick(DisplaySettings& settings, Simulation& simulation, void (*onTimer)(int)) {
  if (settings.automaticMode > 0) simulation.time += kClockStep;
  glutTimerFunc(timerDelayMs(simulation.speedUp), onTimer, kTimerValue);
  glutPostRedisplay();
}
