// A member of the fleet. Out of service (`active` 0) it does nothing; in
// service it runs along the arcs of its line (`dwelling` 0, `progress` < 1)
// and dwells at each arc's end stop (`dwelling` 1, `progress` 1), taking the
// next task of its rotation at the end of a line or leaving service.
//
// Units: times in simulation minutes, distances in km, speeds in km/h,
// `progress` as the covered fraction of `arc`.
#pragma once

#include <limits>

#include "model/arc.h"
#include "model/stop_service.h"
#include "vehicles/task.h"

struct Simulation;

// Where a vehicle standing at a stop is in deciding its hold (control
// stops only; without control it stays at Dwelling).
enum class HoldState {
  Dwelling,  // its dwell still runs
  Ready,     // the dwell is over; it waits to decide (behind a vehicle that stands ahead)
  Decided,   // the hold is decided; it stands out the held steps, if any, then leaves
};

struct Vehicle {
  int index = -1;                // position in Simulation::vehicles; names it in `followers`
  int line = -1;                 // line served; set at activation and at a change of task
  double speed = -1.0;           // km/h
  int active = 0;                // 1 while in service
  int dwelling = 0;              // 1 while standing at a stop
  double dwellLeft = -1.0;       // minutes still to stand
  Arc arc;                       // copy of the line's arc it runs on (its position = place in line)
  double progress = -1.0;        // covered fraction of arc: 0 at fromStop, 1 at toStop
  double tripDistance = 0;       // km since the current task began
  double arcDistance = 0;        // km on `arc` since entering it
  double arcEntryTime = -1.0;    // Simulation time at which `arc` was entered
  TaskList* tasks = nullptr;     // the rotation, in the Simulation's arena
  Arc lastStopArc;               // network record of the arc into lastStop
  int lastStop = -1;             // stop last stood at
  double orderKey = -1.0;        // time of last activation or arrival + index / 10000
  double activationTime = -1.0;  // clock at the last activation
  // With passengers (vehicles/passengers.h): people on board, what it served
  // at its last stop, and the minutes its dwells so far overshot their exact
  // lengths by standing whole steps (0 to 0.1).
  double load = 0.0;
  StopService service;
  double dwellCarry = 0.0;
  // True while it stands on at the end of a line until its next task's
  // departure: those steps are no dwell's, and carry nothing.
  bool standsOn = false;
  // With boarding until departure: whether people who come still board
  // within the dwell (lengthening it), and the clock at which the dwell
  // ended while those who come during a hold are still to board (NaN when
  // none are).
  bool doorsOpen = false;
  double dwellEnded = std::numeric_limits<double>::quiet_NaN();
  // With control (vehicles/control.h): where it is in deciding its hold at
  // the stop it stands at, and the hold in whole steps.
  HoldState hold = HoldState::Dwelling;
  int heldSteps = 0;
  // At an arrival-headway point: its arrival there less the previous
  // vehicle's of its line; NaN before any.
  double arrivalGap = std::numeric_limits<double>::quiet_NaN();
  // With running-time noise (vehicles/running_noise.h): the factor on its
  // time over `arc`, drawn as it entered it; 1 without noise.
  double runningFactor = 1.0;

  // Makes this vehicle fleet member `vehicleIndex`: every field returns to its
  // constructed value, and it gets a new, empty task list from the arena.
  void setUp(int vehicleIndex, double cruisingSpeed, Simulation& simulation);

  // Puts the vehicle into service at the first stop of its first task's
  // line and stores `Activated`. Does nothing if it is in service already or
  // has no task.
  void activate(Simulation& simulation);

  // One step of kStepMinutes, in phases: standing at a stop it counts its
  // dwell down, then decides its hold, then departs (changing task or
  // leaving service at the end of a line); running, it moves along its arc
  // or arrives, serves the stop and sets its dwell. Does nothing while the
  // clock is at 0 or the vehicle is out of service.
  void step(Simulation& simulation);

  // Returns true iff another vehicle in service holds this one up for an
  // advance of `stepKm`; then stores a `Blocked` event and counts the
  // detection. Compares with the vehicles in index order and stops at the
  // first that blocks.
  bool checkBlocking(Simulation& simulation, double stepKm);

 private:
  // step() for a vehicle in service, before its occupancy is updated.
  void stepInService(Simulation& simulation);
  // The phases of a step, in order. Each returns true when the vehicle
  // stands on at its stop for this step, so the later phases do not run.
  bool countDownDwell(Simulation& simulation);
  // With boarding until departure, at the step the dwell would end (`left`
  // minutes to go, 0 or less): boards those who came during it and returns
  // what is left of the dwell they lengthened.
  double boardDuringDwell(Simulation& simulation, double left);
  bool decideHold(Simulation& simulation);
  // Leaves the stop; returns false if the vehicle left service or stands
  // on at a terminal until its next task's departure.
  bool depart(Simulation& simulation);
  // At a control stop: stores the hold, if any, and notes the departure.
  void leaveControlStop(Simulation& simulation);
  // Runs a step along the arc, or arrives at its end stop.
  void move(Simulation& simulation);
  // move() under the km rule: by the arc's own km (Simulation::trueKm).
  void moveByKm(Simulation& simulation);
  // Reaching the arc's end stop: stores the arrival and, if let in, serves
  // the stop and sets the dwell.
  void arrive(Simulation& simulation, double stepKm, double pointX, double pointY);
  // The arc just entered takes the running minutes of the task's timing
  // (Line::timings), if it has one.
  void enterArcTimes(const Simulation& simulation);
  // Draws the running-time factor for the arc just entered.
  void enterArcNoise(Simulation& simulation);
  // The one rule for a dwell's minutes, on arrival at the stop just
  // reached: with passengers it follows from those served (`served`, and
  // what the last dwell overshot), else the line's base dwell plus the
  // random part.
  double dwellAt(Simulation& simulation, const StopService& served);
};
