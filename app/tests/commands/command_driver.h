// Drives the shell's command surface the way the toolkit does: keys, main-
// and line-menu values, timer ticks and display calls, in any order, against
// the recording GL/GLUT stand-in. After every action the caller can check
// the invariants. A run that ends (quit, or no vehicle left in service) has
// its table written to memory and checked, and a fresh run starts, so one
// sequence can cover many runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/display_settings.h"
#include "app/menus.h"
#include "model/simulation.h"

enum class ActionKind { Key, MainMenu, LineMenu, TimerTick, Display };

struct Action {
  ActionKind kind;
  int value;  // the key byte or the menu value; unused otherwise
};

// Menu values worth trying beside random ones: every main-menu value, the
// line menu's values for the built-in two lines, and the values next to them.
extern const int kInterestingMenuValues[];
extern const int kInterestingMenuValueCount;

struct CommandDriver {
  struct Run {
    Simulation simulation;
    DisplaySettings settings;
    Menus menus;
    Run();
  };

  std::unique_ptr<Run> run = std::make_unique<Run>();
  int runsEnded = 0;    // by quit or by the end of service
  int framesDrawn = 0;  // over all runs

  // Performs one action. Returns a description of what went wrong, or "".
  std::string perform(const Action& action);

  // The shell's invariants on the current run, "" when all hold.
  std::string invariantViolation() const;

 private:
  std::string endRun();
  std::string display();
};

// Decodes a fuzzer's bytes into actions, one at a time. Returns false when
// the bytes are used up.
bool nextAction(const std::uint8_t*& data, std::size_t& size, Action& action);
