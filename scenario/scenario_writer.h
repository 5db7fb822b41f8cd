// Writing a Scenario record as a scenario file (docs/scenario.md) that
// scenario_reader.h reads back into the same record: numbers in their
// shortest exact form, stops as x/y (lat/lon in a geographic record), keys
// at their defaults left out where the format allows.
#pragma once

#include <string>

#include "model/scenario.h"

std::string writeScenario(const Scenario& scenario);
