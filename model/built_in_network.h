// The built-in day's network: 36 stops in a row served in both directions
// by two lines numbered 13, plus stop 0 at the origin that no arc touches.
// builtInScenario() (model/scenario.h) builds the day from these constants;
// the counts are those a Simulation of that day has.
#pragma once

inline constexpr int kScenarioStopCount = 37;
inline constexpr int kScenarioArcCount = 70;
inline constexpr int kScenarioLineCount = 2;
inline constexpr int kScenarioVehicleCount = 10;

// Arcs 0..34 run outbound, stop k+1 to k+2; arcs 35..69 inbound, stop 36-k
// to 35-k. Arc 35+k is the reverse of arc 34-k.
inline constexpr int kArcsPerDirection = 35;

// Geographic stop positions in km, by stop index.
struct StopPosition {
  double x;
  double y;
};
extern const StopPosition kBuiltInStopPositions[kScenarioStopCount];

inline constexpr const char* kOutboundLineName = "Linie 13: Prohlis->Mickten";
inline constexpr const char* kInboundLineName = "Linie 13: Mickten->Prohlis";
inline constexpr int kRouteNumber = 13;
