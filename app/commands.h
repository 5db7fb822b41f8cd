// The user's commands: one table from keys and main-menu entries to what
// each asks for. A command only records its request (in DisplaySettings, the
// clock, the speed-up factor); the next frame that runs carries it out. The
// one exception is quit, which the caller carries out at once by ending the
// run. Keys and menu values outside the table do nothing.
#pragma once

struct DisplaySettings;
struct Simulation;

enum class Command {
  Quit,
  ManualStep,
  AutomaticOn,
  AutomaticOff,
  Faster,
  Slower,
  ToggleInfrastructure,
  ToggleLines,
  ToggleStops,
  ToggleAgenda,
  ToggleActiveVehicles,
  ToggleBunchingPoints,
  ToggleTitle,
  ViewReset,
  PanUp,
  PanRight,
  PanDown,
  PanLeft,
  ZoomOut,
  ZoomIn,
  ZoomReset,
  Redraw,
};

inline constexpr int kNoMenuEntry = -1;

// One command: its key and, if the main menu offers it, the entry's label
// and value. The labels stand as the users know them, including the pan
// labels that name another direction than the picture moves.
struct CommandEntry {
  unsigned char key;
  const char* menuLabel;  // null without a main-menu entry
  int menuValue;          // kNoMenuEntry without a main-menu entry
  Command command;
};

// In main-menu order.
inline constexpr CommandEntry kCommands[] = {
    {'q', "<q> quit", 0, Command::Quit},
    {'+', "<+> manual time step", 1, Command::ManualStep},
    {'a', "<a> enable automatic mode", 2, Command::AutomaticOn},
    {'m', "<m> stop automatic mode", 3, Command::AutomaticOff},
    {'f', "<f> increase speedup factor", 4, Command::Faster},
    {'s', "<s> increase speedup factor", 5, Command::Slower},
    {'i', "<i> show infrastructure", 6, Command::ToggleInfrastructure},
    {'L', "<L> show lines", 7, Command::ToggleLines},
    {'S', "<S> show stops", 8, Command::ToggleStops},
    {'A', "<A> display line agenda", 9, Command::ToggleAgenda},
    {'V', "<V> display list of active vehicles", 10, Command::ToggleActiveVehicles},
    {'B', "<B> print bunching points", 12, Command::ToggleBunchingPoints},
    {'N', "<N> switch information in window title", 13, Command::ToggleTitle},
    {'5', "<5> restore all view settings", 20, Command::ViewReset},
    {'1', "<1> move left", 21, Command::PanUp},
    {'2', "<2> move up", 22, Command::PanRight},
    {'3', "<3> move right", 23, Command::PanDown},
    {'4', "<4> move down", 24, Command::PanLeft},
    {'7', "<7> zoom out", 30, Command::ZoomOut},
    {'8', "<8> zoom in", 31, Command::ZoomIn},
    {'9', nullptr, kNoMenuEntry, Command::ZoomReset},
    {'M', nullptr, kNoMenuEntry, Command::Redraw},
};

// The step of the manual clock command, and the change of the speed-up
// factor per command. The factor never drops below kMinSpeedUp.
inline constexpr double kSpeedUpStep = 1.0;
inline constexpr double kMinSpeedUp = 1.0;

// The entry for a key (case-sensitive) or a main-menu value; null if none.
const CommandEntry* commandForKey(unsigned char key);
const CommandEntry* commandForMenuValue(int value);

// Records what `command` asks for. Quit changes nothing: the caller ends
// the run.
void applyCommand(Command command, DisplaySettings& settings, Simulation& simulation);

// The keyboard callback's work. Returns true iff the key is quit; otherwise
// applies the key's command, if it has one, and posts a redisplay (also for
// a key without a command).
bool handleKey(unsigned char key, DisplaySettings& settings, Simulation& simulation);

// The main menu's work. Returns true iff the value is quit; otherwise
// applies the entry's command, if any. Posts no redisplay: the next timer
// event brings the frame.
bool handleMainMenu(int value, DisplaySettings& settings, Simulation& simulation);
