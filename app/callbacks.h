// The window toolkit's callbacks and the process-wide state they work on.
// Each callback only translates the toolkit's call into the shell's own
// functions (frame cycle, commands, timer, end of run), and none lets an
// exception out into the toolkit: a failure there ends the run with the
// table written and status 1.
//
// Known limitation: the toolkit calls back without user data, so the state
// is one static instance, built at start-up from the chosen scenario and
// never replaced while the window is open.
#pragma once

#include "app/display_settings.h"
#include "app/menus.h"
#include "model/scenario.h"
#include "model/simulation.h"

struct Shell {
  Simulation simulation;  // initialised from the scenario
  DisplaySettings settings;
  Menus menus;
  // The toolkit reported the window unmapped: iconified, or destroyed by
  // another client (app/window_presence.h).
  bool windowHidden = false;

  explicit Shell(const Scenario& scenario);
};

// Builds the process's one Shell (static storage) from `scenario`, in place
// of any built before. Before the window opens.
Shell& startShell(const Scenario& scenario);

// The process's Shell; the built-in day's if none was started.
Shell& processShell();

// The display and timer callbacks first end the run if an ending signal
// was caught (app/ending_signals.h); the timer also ends it as a close does
// once a hidden window turns out to be gone.
void onDisplay();
void onKeyboard(unsigned char key, int mouseX, int mouseY);
void onTimer(int value);
void onMainMenu(int value);
void onLineMenu(int value);
// A close by the window manager ends the run as quit does.
void onWindowClose();
// Sets the viewport and shrinks a window over the size cap
// (app/window_size.h); the toolkit then asks for a redisplay, as it does
// after its own reshape.
void onReshape(int width, int height);
// Tracks whether the window is hidden (the toolkit's window status callback).
void onWindowStatus(int state);
// Tracks whether a pop-up menu is open (the toolkit's menu status callback).
void onMenuStatus(int status, int mouseX, int mouseY);
