// The one model object of a run: the network (stops, arcs, lines), the
// fleet, the clock, the event log, the bunching points and the relation of
// who followed whom. Its operations are defined next to the subject they belong to:
// model/ (start-up, network), vehicles/ (fleet, dispatch, frames,
// bunching points), events/ (the log).
//
// The arrays are sized once, at construction, from a Scenario (or, for
// small test networks, from bare counts; the day's values are then the
// built-in day's). Linked nodes (line passes, events, tasks, task lists,
// bunching points) live in arenas owned by the Simulation, so nothing is
// freed one by one and nothing leaks.
// A Simulation is not copyable: its nodes point into its own arenas.
//
// Not thread-safe; everything runs on one thread.
#pragma once

#include <cstdio>
#include <deque>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "events/event_record.h"
#include "model/arc.h"
#include "model/arc_geometry.h"
#include "model/built_in_fleet.h"
#include "model/clock.h"
#include "model/line.h"
#include "model/random_stream.h"
#include "model/scenario.h"
#include "model/stop.h"
#include "model/units.h"
#include "vehicles/arc_occupancy.h"
#include "vehicles/block_relation.h"
#include "vehicles/bunching_point.h"
#include "vehicles/control.h"
#include "vehicles/dispatch_index.h"
#include "vehicles/passengers.h"
#include "vehicles/passing.h"
#include "vehicles/running_noise.h"
#include "vehicles/task.h"
#include "vehicles/vehicle.h"

struct Simulation {
  int stopCount;
  int bunchingHitCount = 0;  // bunching-point registrations, merged ones included
  int arcCount;
  int lineCount;
  int vehicleCount;
  int eventCount = 0;  // records in the event log
  int nextTaskId = 0;
  int nextTaskListId = 0;
  // Geographic bounding box of the stops (km), widened by the margins.
  double minX = 1000000.0;
  double maxX = -1000000.0;
  double minY = 1000000.0;
  double maxY = -1000000.0;
  double scaleX = 1.0;  // aspect factors of the view mapping
  double scaleY = 1.0;
  double viewShiftX = 0.0;  // what centreView took off every view position
  double viewShiftY = 0.0;
  // The km rule (model/arc_geometry.h): each arc moves by its own lengthKm.
  // False: the view rule, km converted with kmToViewExtent().
  bool trueKm = false;
  double speedUp = 10.0;  // timer speed-up factor; never below 1
  double time = 0.0;      // minutes since the start of the day
  // The clock at the previous dispatch; below every clock before the first.
  double lastDispatchTime = -std::numeric_limits<double>::infinity();
  int closing = 0;  // 1 once time has reached dayEnd
  // The clock past which the run is stopped (model/run_limit.h), and whether
  // it was: the run then ended with vehicles still in service.
  double runLimit = std::numeric_limits<double>::infinity();
  bool overran = false;
  int bunchesDetected = 0;
  // The day's values, from the Scenario.
  double dayEnd = kDayEnd;  // closing mode starts when the clock reaches it
  double dwellBase = kBaseDwell;
  double dwellSpread = kDwellSpread;  // 0: no dwell draws anything
  std::vector<DispatchWindow> dispatchWindows{std::begin(kDispatchWindows),
                                              std::end(kDispatchWindows)};
  DispatchIndex dispatch;     // the windows by opening time; see vehicles/dispatch_index.h
  RandomStream dwellStream;   // the random part of dwells, and nothing else
  PassengerState passengers;  // off unless the Scenario has passengers
  ControlState control;       // no control stops unless the Scenario names some
  RunningNoise noise;         // off unless the Scenario has [noise]
  PassingState passing;       // single file, no berth limit unless the Scenario says
  // The arcs of the Scenario this Simulation was built from, worked out once
  // (scenarioNetwork); empty when it was built from counts until
  // initialise(scenario) works them out.
  ScenarioNetwork network;
  std::vector<Stop> stops;
  std::vector<Arc> arcs;  // only these carry LinePass lists
  // By arc: its shape in view units, end stops included; empty for a
  // straight arc.
  std::vector<std::vector<ViewPoint>> arcShapes;
  std::vector<Line> lines;
  std::vector<Vehicle> vehicles;
  EventRecord* firstEvent = nullptr;
  EventRecord* lastEvent = nullptr;
  BunchingPoint* firstBunchingPoint = nullptr;
  BunchingPoint* lastBunchingPoint = nullptr;
  // (b, a) in the relation: vehicle a, at its last comparison with b on an
  // arc both ran on, had entered that arc after b.
  BlockRelation followers;
  ArcOccupancy occupancy;  // who can hold whom up; see vehicles/arc_occupancy.h

  // Arenas of the linked nodes. Deques never move their elements.
  std::deque<LinePass> passArena;
  // Events in blocks: a deque gives records of this size a node (and an
  // allocation) for every four, and a day stores a thousand and more of them.
  static constexpr int kEventsPerBlock = 32;
  struct EventBlock {
    // Not `= default`: a deque's new element would be zero-filled before
    // its records take their initial values.
    EventBlock() {}
    EventRecord records[kEventsPerBlock];
  };
  std::deque<EventBlock> eventArena;
  int eventsInLastBlock = kEventsPerBlock;  // a full block: the next starts one
  std::deque<Task> taskArena;
  std::deque<TaskList> taskListArena;
  std::deque<BunchingPoint> bunchingArena;
  // The points by grid cell (vehicles/bunching_point.h): the indices in
  // bunchingArena of the points in each cell, oldest first.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> bunchingCells;

  // Sized for `scenario` (its network's arcs counted), with its day's
  // values; initialise(scenario) then loads it, and REQUIRES the same
  // scenario: the network is not worked out again.
  explicit Simulation(const Scenario& scenario);
  // The same, with the network of `scenario` worked out already.
  Simulation(const Scenario& scenario, ScenarioNetwork arcsOfScenario);
  // A count of 0 or less creates no array for it.
  Simulation(int stopCount, int arcCount, int lineCount, int vehicleCount);
  // Releases the arrays; the arenas go with the object.
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // --- Start-up (model/simulation.cpp) ---
  // The whole start-up from `scenario`: stops, arcs, view mapping, lines,
  // fleet, rotations and line passes. Each loader loads only what fits into
  // the arrays this Simulation holds.
  void initialise(const Scenario& scenario);
  // initialise(builtInScenario()).
  void initialise();
  // Bounding box with margins, view mapping, centring and arc geometry, for
  // whatever stops and arcs the Simulation holds.
  void mapNetworkToView();
  // Moves the stops' view positions so that their box is centred on 0/0.
  void centreView();
  // The km that the view's 2 units stand for (model/units.h), from the
  // widened box; the movement step converts km to view units with it.
  double kmToViewExtent() const { return viewExtentKm(minX, maxX, minY, maxY); }
  // The km a vehicle covers over the whole of `arc`: its lengthKm under the
  // km rule, else its view length converted back with kmToViewExtent().
  double arcKm(const Arc& arc) const {
    return trueKm ? arc.lengthKm : arc.length * (kmToViewExtent() / 2);
  }
  // The view position of a point given in the stops' km, as the stops were
  // mapped (centring included).
  ViewPoint viewPointOf(double x, double y) const;
  // The shape of network arc `index` in view units, its stops included;
  // empty for a straight arc and for an index outside the arcs.
  const std::vector<ViewPoint>& arcShape(int index) const;
  // The point `share` (0..1) of the way along `arc`: along its shape where
  // it has one, else on the straight line between its stops.
  ViewPoint pointOnArc(const Arc& arc, double share) const;
  // Registers every line of kind 1 on the network arcs it runs over.
  void buildLinePasses();
  // Frees the arrays and sets the counts to 0. Runs at destruction, so the
  // process's Simulation is released at exit, whichever way the run ends.
  void release();

  // --- Loading a Scenario (model/simulation.cpp) ---
  void loadStops(const Scenario& scenario);
  // Arcs and lines come from `network` (and the timetable of `scenario`).
  void loadArcs();
  void loadLines(const Scenario& scenario);
  // The km rule and each arc's km, and the shapes of the arcs that have one
  // (after mapNetworkToView, before loadLines copies the arcs).
  void loadArcGeometry(const Scenario& scenario);

  // --- Fleet and dispatch (vehicles/fleet.cpp) ---
  void setUpVehicles(const Scenario& scenario);
  // Gives `vehicle` one more task on `line`, not to leave its first stop
  // before `departure` (minutes); a vehicle outside the fleet is ignored.
  void addTask(int vehicle, int line, double departure = -std::numeric_limits<double>::infinity());
  // Vehicle by vehicle, each rotation in order: task ids follow that order.
  void assignTasks(const Scenario& scenario);
  // Activates the vehicles whose dispatch window holds the clock, and those
  // whose whole window the clock passed over since the previous dispatch.
  void dispatchVehicles();
  // True iff dispatchVehicles() at the current clock would activate a
  // vehicle of the fleet.
  bool dispatchDue() const;
  int activeVehicleCount() const;
  // True while a dispatch window lies ahead of the clock (its end after it)
  // whose vehicle has tasks: the run must wait for it.
  bool dispatchAhead() const;

  // --- One frame of simulation work (vehicles/frame.cpp) ---
  // Dispatch, one step of every vehicle in index order, the switch to
  // closing mode at the end of the day. Returns true iff the run is over:
  // the clock has started, no vehicle is in service any more and no
  // dispatch window is ahead; or the clock has passed runLimit, which sets
  // `overran`.
  bool runFrame();
  // The end of runFrame, after the vehicles' steps: the switch to closing
  // mode and the test for the end of the run (vehicles/decision_run.h runs
  // frames in pieces).
  bool finishFrame();
  // The frames of a run without a window: one at the current clock, then
  // one after every advance of the clock by kClockStep, until runFrame
  // reports the end. Without vehicles the end never comes: returns at once.
  void runToEnd();
  // The frames of the day's empty start, as runToEnd (and the window's
  // timer in automatic mode) runs them: one at the current clock, then one
  // after every clock step, for as long as nobody is in service and no
  // vehicle is due; stops with the clock at the first frame that
  // dispatches, which it leaves to the caller. These frames store nothing,
  // so the day's table is the one it would have been. Returns the frames
  // run (0 when a vehicle is in service or due now, or none is ahead).
  long skipToFirstDispatch();

  // --- Bunching points (vehicles/bunching_point.cpp) ---
  void addBunchingPoint(double x, double y);

  // --- Event log (events/event_log.cpp) ---
  // Copies `record` into the log's tail and returns the stored record.
  EventRecord& appendEvent(const EventRecord& record);
  // The same for a record of `kind` stamped `time`, its other fields as
  // constructed, made in its place in the log for the caller to fill.
  EventRecord& appendEvent(double time, int kind);
  // Prints every record, oldest first, flushing after each line (the window
  // keeps a table line by line). Returns false if writing failed.
  bool dumpEvents(std::ostream& out) const;
  // The same lines as one string, for a writer that sends the whole table
  // at once.
  std::string eventTable() const;
  // The same lines written to `out` in pieces of at least `pieceBytes`
  // (whole lines; the last piece shorter): a city's table (0.3 GB for 5000
  // vehicles) need not be held beside its records. Returns false if a
  // write failed; does not flush.
  bool writeEventTable(std::FILE* out, std::size_t pieceBytes = std::size_t{1} << 20) const;
};
