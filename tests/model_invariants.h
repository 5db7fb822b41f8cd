// Checks that hold for a Simulation at any moment of a run: the event log's
// links and count, times non-decreasing along the log, hold-ups counted
// alike everywhere, at most four vehicles of the built-in fleet in service.
#pragma once

#include <gtest/gtest.h>

#include "model/simulation.h"

inline void expectModelInvariants(const Simulation& simulation) {
  int records = 0;
  int blocked = 0;
  const EventRecord* older = nullptr;
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    ASSERT_EQ(r->prev, older);
    if (older) {
      ASSERT_LE(older->time, r->time);
    }
    ASSERT_GE(r->kind, 0);
    ASSERT_LE(r->kind, 5);
    blocked += r->kind == Blocked;
    older = r;
    ++records;
  }
  ASSERT_EQ(older, simulation.lastEvent);
  ASSERT_EQ(records, simulation.eventCount);

  int hits = 0;
  const BunchingPoint* olderPoint = nullptr;
  for (const BunchingPoint* p = simulation.firstBunchingPoint; p; p = p->next) {
    ASSERT_EQ(p->prev, olderPoint);
    hits += p->hits;
    olderPoint = p;
  }
  ASSERT_EQ(olderPoint, simulation.lastBunchingPoint);
  ASSERT_EQ(hits, simulation.bunchingHitCount);
  ASSERT_EQ(simulation.bunchingHitCount, simulation.bunchesDetected);
  ASSERT_EQ(simulation.bunchesDetected, blocked);

  ASSERT_LE(simulation.activeVehicleCount(), 4);
  for (const Vehicle& vehicle : simulation.vehicles) {
    ASSERT_TRUE(vehicle.active == 0 || vehicle.active == 1);
    ASSERT_TRUE(vehicle.dwelling == 0 || vehicle.dwelling == 1);
    if (vehicle.active) {
      ASSERT_NE(vehicle.tasks->current, nullptr);
      ASSERT_EQ(vehicle.line, vehicle.tasks->current->line);
    }
  }
}
