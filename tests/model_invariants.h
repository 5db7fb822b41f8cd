// Checks that hold for a Simulation at any moment of a run: the event log's
// links and count, times non-decreasing along the log, hold-ups counted
// alike everywhere, at most four vehicles of the built-in fleet in service,
// an active vehicle serving its current task's line and listed where the
// blocking check looks for it (vehicles/arc_occupancy.h).
//
// Returns a description of the first violation, or "" when all hold. Free
// of any test framework, so fuzz targets can use it too.
#pragma once

#include <algorithm>
#include <string>

#include "model/simulation.h"

inline std::string modelInvariantViolation(const Simulation& simulation) {
  int records = 0;
  int blocked = 0;
  const EventRecord* older = nullptr;
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    if (r->prev != older) return "event prev link broken";
    if (older && older->time > r->time) return "event times go backwards";
    if (r->kind < 0 || r->kind > 5) return "event kind outside 0-5";
    blocked += r->kind == Blocked;
    older = r;
    ++records;
  }
  if (older != simulation.lastEvent) return "lastEvent is not the end of the log";
  if (records != simulation.eventCount) return "eventCount differs from the log";

  int hits = 0;
  const BunchingPoint* olderPoint = nullptr;
  for (const BunchingPoint* p = simulation.firstBunchingPoint; p; p = p->next) {
    if (p->prev != olderPoint) return "bunching point prev link broken";
    hits += p->hits;
    olderPoint = p;
  }
  if (olderPoint != simulation.lastBunchingPoint) return "lastBunchingPoint is not the end";
  if (hits != simulation.bunchingHitCount) return "hits differ from bunchingHitCount";
  if (simulation.bunchingHitCount != simulation.bunchesDetected) {
    return "bunchingHitCount differs from bunchesDetected";
  }
  if (simulation.bunchesDetected != blocked) return "bunchesDetected differs from Blocked events";

  if (simulation.activeVehicleCount() > 4) return "more than four vehicles in service";
  for (const Vehicle& vehicle : simulation.vehicles) {
    if (vehicle.active != 0 && vehicle.active != 1) return "active flag not 0 or 1";
    if (vehicle.dwelling != 0 && vehicle.dwelling != 1) return "dwelling flag not 0 or 1";
    if (vehicle.active &&
        (vehicle.tasks->current == nullptr || vehicle.line != vehicle.tasks->current->line)) {
      return "active vehicle off its current task's line";
    }
    const auto listed = [&](const std::vector<std::vector<int>>& lists, int arc) {
      if (arc < 0 || arc >= static_cast<int>(lists.size())) return true;
      return std::binary_search(lists[arc].begin(), lists[arc].end(), vehicle.index);
    };
    const ArcOccupancy& occupancy = simulation.occupancy;
    if (vehicle.active && !listed(occupancy.running, vehicle.arc.index)) {
      return "vehicle in service not listed on its arc";
    }
    if (vehicle.active && vehicle.progress >= 1 &&
        !listed(occupancy.standing, vehicle.lastStopArc.index)) {
      return "vehicle standing at a stop not listed there";
    }
  }
  return "";
}
