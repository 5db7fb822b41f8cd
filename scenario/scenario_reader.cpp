#include "scenario/scenario_reader.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "cli/input_file.h"
#include "model/line.h"

namespace {

// A problem found while reading; caught once, at the top, and turned into
// the one message.
struct Problem {
  toml::source_position where;
  std::string what;
};

[[noreturn]] void fail(const toml::source_position& where, std::string what) {
  throw Problem{where, std::move(what)};
}

[[noreturn]] void fail(const toml::node& node, std::string what) {
  fail(node.source().begin, std::move(what));
}

constexpr toml::source_position kFileStart{1, 1};

// Shortest text that reads back as the same double.
std::string shown(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

const char* typeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date-time";
    default: return "nothing";
  }
}

// `where` names the table for messages: "[day]", "a [[stops]] entry".
void checkKeys(const toml::table& table, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
  for (const auto& [key, node] : table) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key.str() == name;
    if (known) continue;
    std::string list;
    for (std::string_view name : allowed) {
      if (!list.empty()) list += ", ";
      list += name;
    }
    const toml::source_position at =
        key.source().begin.line > 0 ? key.source().begin : node.source().begin;
    fail(at, "unknown key '" + std::string(key.str()) + "' in " + where + " (known keys: " + list +
                 ")");
  }
}

const toml::node& required(const toml::table& table, std::string_view key,
                           const std::string& where) {
  const toml::node* node = table.get(key);
  if (node == nullptr) fail(table, where + " has no '" + std::string(key) + "'");
  return *node;
}

double number(const toml::node& node, std::string_view key) {
  if (const auto* i = node.as_integer()) return static_cast<double>(i->get());
  if (const auto* f = node.as_floating_point()) return f->get();
  fail(node, "'" + std::string(key) + "' must be a number, not " + typeName(node));
}

// A number in [low, high]; NaN and infinities never are.
double numberIn(const toml::node& node, std::string_view key, double low, double high,
                const char* range) {
  const double value = number(node, key);
  if (!(value >= low && value <= high)) {
    fail(node, "'" + std::string(key) + "' must be " + range + ", not " + shown(value));
  }
  return value;
}

std::int64_t integer(const toml::node& node, std::string_view key) {
  if (const auto* i = node.as_integer()) return i->get();
  fail(node, "'" + std::string(key) + "' must be an integer, not " + typeName(node));
}

int integerIn(const toml::node& node, std::string_view key, std::int64_t low, std::int64_t high) {
  const std::int64_t value = integer(node, key);
  if (value < low || value > high) {
    fail(node, "'" + std::string(key) + "' must be from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not " + std::to_string(value));
  }
  return static_cast<int>(value);
}

std::string text(const toml::node& node, std::string_view key) {
  const auto* s = node.as_string();
  if (s == nullptr) {
    fail(node, "'" + std::string(key) + "' must be a string, not " + typeName(node));
  }
  if (s->get().size() > Line::kMaxNameLength) {
    fail(node, "'" + std::string(key) + "' is longer than " + std::to_string(Line::kMaxNameLength) +
                   " bytes");
  }
  return s->get();
}

const toml::table& tableOf(const toml::node& node, std::string_view key) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    fail(node, "'" + std::string(key) + "' must be a table ([" + std::string(key) + "]), not " +
                   typeName(node));
  }
  return *table;
}

// The entries of an array of tables ([[key]]), at most `limit` of them.
const toml::array& entriesOf(const toml::node& node, std::string_view key, int limit,
                             const std::string& reason = "") {
  const auto* array = node.as_array();
  if (array == nullptr) {
    fail(node, "'" + std::string(key) + "' must be an array of tables ([[" + std::string(key) +
                   "]]), not " + typeName(node));
  }
  for (const toml::node& entry : *array) {
    if (!entry.is_table()) {
      fail(entry,
           "each entry of '" + std::string(key) + "' must be a table, not " + typeName(entry));
    }
  }
  if (array->size() > static_cast<std::size_t>(limit)) {
    fail((*array)[static_cast<std::size_t>(limit)],
         "more than " + std::to_string(limit) + " " + std::string(key) + reason);
  }
  return *array;
}

// The entries' `number` keys: each 0 .. count-1 exactly once. Returns the
// entry for each number.
std::vector<const toml::table*> numbered(const toml::array& entries, std::string_view noun,
                                         int count, const std::string& where) {
  std::vector<const toml::table*> byNumber(static_cast<std::size_t>(count), nullptr);
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    const toml::node& key = required(table, "number", where);
    const std::int64_t n = integer(key, "number");
    if (n < 0 || n >= count) {
      fail(key, std::string(noun) + " number " + std::to_string(n) + " is out of range (" +
                    (count == 0
                         ? "there are none"
                         : std::string(noun) + "s are numbered 0 to " + std::to_string(count - 1)) +
                    ")");
    }
    const toml::table*& slot = byNumber[static_cast<std::size_t>(n)];
    if (slot != nullptr) {
      fail(key, std::string(noun) + " " + std::to_string(n) + " is given twice (first on line " +
                    std::to_string(slot->source().begin.line) + ")");
    }
    slot = &table;
  }
  return byNumber;
}

// A reference to something numbered 0 .. count-1.
int reference(const toml::node& node, std::string_view noun, int count) {
  const auto* i = node.as_integer();
  if (i == nullptr) {
    fail(node, std::string(noun) + " numbers must be integers, not " + typeName(node));
  }
  if (i->get() < 0 || i->get() >= count) {
    fail(node,
         std::string(noun) + " " + std::to_string(i->get()) + " does not exist (" +
             (count == 0 ? "there are none"
                         : std::string(noun) + "s are numbered 0 to " + std::to_string(count - 1)) +
             ")");
  }
  return static_cast<int>(i->get());
}

// An array of numbers, each checked by numberIn; `count` of them, where
// `count` says what they belong to ("one per arc of line 0: 13").
std::vector<double> numbersIn(const toml::node& node, std::string_view key, std::size_t count,
                              const std::string& countReason, double low, double high,
                              const char* range) {
  const auto* array = node.as_array();
  if (array == nullptr) {
    fail(node, "'" + std::string(key) + "' must be an array of numbers, not " + typeName(node));
  }
  if (array->size() != count) {
    fail(node, "'" + std::string(key) + "' has " + std::to_string(array->size()) +
                   " numbers, not " + std::to_string(count) + " (" + countReason + ")");
  }
  std::vector<double> values;
  for (const toml::node& value : *array) values.push_back(numberIn(value, key, low, high, range));
  return values;
}

constexpr double kMaxKm = 10000.0;
constexpr double kMaxDayEnd = 100000.0;
constexpr double kMaxDwell = kMaxScenarioMinutes;
constexpr double kMaxSpeed = kMaxScenarioSpeed;
constexpr const char* kMinuteRange = "from -100000 to 100000 minutes";
// Mean earth radius, km per degree of latitude.
constexpr double kKmPerDegree = 6371.0088 * 3.14159265358979323846 / 180.0;

// A minute of the day as every timed entry takes it: a day may start before
// midnight's 0 and run past 1440, within the longest day a scenario has.
double minuteOfDay(const toml::node& node, std::string_view key) {
  return numberIn(node, key, -kMaxDayEnd, kMaxDayEnd, kMinuteRange);
}

void readDay(const toml::table& root, Scenario& scenario) {
  const toml::node* node = root.get("day");
  if (node == nullptr) return;
  const toml::table& day = tableOf(*node, "day");
  checkKeys(day, {"end", "seed"}, "[day]");
  if (const toml::node* end = day.get("end")) {
    scenario.dayEnd = number(*end, "end");
    if (!(scenario.dayEnd > 0 && scenario.dayEnd <= kMaxDayEnd)) {
      fail(*end, "'end' must be above 0 and at most 100000 minutes, not " + shown(scenario.dayEnd));
    }
  }
  if (const toml::node* seed = day.get("seed")) {
    const std::int64_t value = integer(*seed, "seed");
    if (value < 0) fail(*seed, "'seed' must not be negative, not " + std::to_string(value));
    scenario.seed = static_cast<std::uint64_t>(value);
  }
}

void readDwell(const toml::table& root, Scenario& scenario) {
  const toml::node* node = root.get("dwell");
  if (node == nullptr) return;
  const toml::table& dwell = tableOf(*node, "dwell");
  checkKeys(dwell, {"base", "spread"}, "[dwell]");
  if (const toml::node* base = dwell.get("base")) {
    scenario.dwellBase = numberIn(*base, "base", 0, kMaxDwell, "from 0 to 1440 minutes");
  }
  if (const toml::node* spread = dwell.get("spread")) {
    scenario.dwellSpread = numberIn(*spread, "spread", 0, kMaxDwell, "from 0 to 1440 minutes");
  }
}

void readStops(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("stops");
  if (node == nullptr) fail(kFileStart, "no [[stops]]: a scenario needs at least two stops");
  const toml::array& entries = entriesOf(*node, "stops", limits.maxStops);
  const int count = static_cast<int>(entries.size());
  if (count < 2) fail(*node, "a scenario needs at least two stops, not " + std::to_string(count));
  const std::string where = "a [[stops]] entry";
  for (const toml::node& entry : entries) {
    checkKeys(*entry.as_table(),
              {"number", "name", "id", "x", "y", "lat", "lon", "kind", "label", "berths"}, where);
  }
  const std::vector<const toml::table*> byNumber = numbered(entries, "stop", count, where);

  // Either x/y for every stop or lat/lon for every stop.
  const toml::table& first = *byNumber[0];
  const bool geographic = first.contains("lat") || first.contains("lon");
  std::vector<double> lat(static_cast<std::size_t>(count)), lon(lat.size());
  scenario.stops.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const toml::table& table = *byNumber[static_cast<std::size_t>(i)];
    ScenarioStop& stop = scenario.stops[static_cast<std::size_t>(i)];
    const bool hasGeo = table.contains("lat") || table.contains("lon");
    const bool hasKm = table.contains("x") || table.contains("y");
    if (hasGeo && hasKm) fail(table, "stop " + std::to_string(i) + " gives both x/y and lat/lon");
    if (hasGeo != geographic) {
      fail(table, "stop " + std::to_string(i) + " gives " + (hasGeo ? "lat/lon" : "x/y") +
                      " but stop 0 gives " + (geographic ? "lat/lon" : "x/y") +
                      ": all stops give the same kind of position");
    }
    const std::string name = "stop " + std::to_string(i);
    if (geographic) {
      lat[i] = numberIn(required(table, "lat", name), "lat", -90, 90, "from -90 to 90 degrees");
      lon[i] = numberIn(required(table, "lon", name), "lon", -180, 180, "from -180 to 180 degrees");
    } else {
      stop.x =
          numberIn(required(table, "x", name), "x", -kMaxKm, kMaxKm, "from -10000 to 10000 km");
      stop.y =
          numberIn(required(table, "y", name), "y", -kMaxKm, kMaxKm, "from -10000 to 10000 km");
    }
    if (const toml::node* n = table.get("name")) stop.name = text(*n, "name");
    if (const toml::node* n = table.get("id")) stop.id = text(*n, "id");
    if (const toml::node* k = table.get("kind")) stop.kind = integerIn(*k, "kind", 1, 2);
    if (const toml::node* l = table.get("label")) stop.labelPosition = integerIn(*l, "label", 0, 8);
    if (const toml::node* b = table.get("berths")) {
      stop.berths = integerIn(*b, "berths", 1, kMaxBerths);
    }
  }
  scenario.geographic = geographic;
  if (geographic) {
    for (int i = 0; i < count; ++i) {
      scenario.stops[i].lat = lat[i];
      scenario.stops[i].lon = lon[i];
    }
    projectStops(scenario.stops);
  }
}

void readColour(const toml::node& node, ScenarioLine& line) {
  const auto* array = node.as_array();
  if (array == nullptr || array->size() != 3) {
    fail(node, "'colour' must be an array of three numbers [red, green, blue], not " +
                   (array == nullptr ? std::string(typeName(node))
                                     : "an array of " + std::to_string(array->size())));
  }
  double* parts[] = {&line.red, &line.green, &line.blue};
  for (std::size_t i = 0; i < 3; ++i) {
    *parts[i] = numberIn((*array)[i], "colour", 0, 1, "made of numbers from 0 to 1");
  }
}

void readLines(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("lines");
  if (node == nullptr) fail(kFileStart, "no [[lines]]: a scenario needs at least one line");
  const toml::array& entries = entriesOf(*node, "lines", limits.maxLines, limits.lineLimitReason);
  const int count = static_cast<int>(entries.size());
  if (count < 1) fail(*node, "a scenario needs at least one line");
  const int stopCount = static_cast<int>(scenario.stops.size());
  const std::string where = "a [[lines]] entry";
  for (const toml::node& entry : entries) {
    checkKeys(
        *entry.as_table(),
        {"number", "route", "name", "colour", "kind", "stops", "running_minutes", "dwell_minutes"},
        where);
  }
  const std::vector<const toml::table*> byNumber = numbered(entries, "line", count, where);
  scenario.lines.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const toml::table& table = *byNumber[static_cast<std::size_t>(i)];
    ScenarioLine& line = scenario.lines[static_cast<std::size_t>(i)];
    const std::string name = "line " + std::to_string(i);
    line.route = i;
    if (const toml::node* r = table.get("route")) {
      line.route = integerIn(*r, "route", 0, 2147483647);
    }
    line.name = text(required(table, "name", name), "name");
    readColour(required(table, "colour", name), line);
    if (const toml::node* k = table.get("kind")) line.kind = integerIn(*k, "kind", 1, 2);
    const toml::node& stopsNode = required(table, "stops", name);
    const auto* stops = stopsNode.as_array();
    if (stops == nullptr) {
      fail(stopsNode,
           "'stops' must be an array of stop numbers, not " + std::string(typeName(stopsNode)));
    }
    if (stops->size() < 2) {
      fail(stopsNode, "line " + std::to_string(i) + " needs at least two stops, not " +
                          std::to_string(stops->size()));
    }
    if (stops->size() > static_cast<std::size_t>(limits.maxStopsPerLine)) {
      fail(stopsNode, "line " + std::to_string(i) + " has more than " +
                          std::to_string(limits.maxStopsPerLine) + " stops");
    }
    for (const toml::node& stop : *stops) {
      const int s = reference(stop, "stop", stopCount);
      if (!line.stops.empty() && line.stops.back() == s) {
        fail(stop, "stop " + std::to_string(s) + " follows itself on line " + std::to_string(i));
      }
      line.stops.push_back(s);
    }
    const std::size_t stopsOnLine = line.stops.size();
    if (const toml::node* running = table.get("running_minutes")) {
      line.runningMinutes = numbersIn(
          *running, "running_minutes", stopsOnLine - 1, "one per arc of line " + std::to_string(i),
          std::nextafter(0.0, 1.0), kMaxDwell, "above 0 and at most 1440 minutes");
    }
    if (const toml::node* dwell = table.get("dwell_minutes")) {
      line.dwellMinutes = numbersIn(*dwell, "dwell_minutes", stopsOnLine,
                                    "one per stop of line " + std::to_string(i), 0, kMaxDwell,
                                    "from 0 to 1440 minutes");
    }
  }
}

void readNetwork(const toml::table& root, Scenario& scenario) {
  const toml::node* node = root.get("network");
  if (node == nullptr) return;
  const toml::table& network = tableOf(*node, "network");
  checkKeys(network, {"distances", "passing", "lanes", "berths"}, "[network]");
  if (const toml::node* distances = network.get("distances")) {
    const std::string rule = text(*distances, "distances");
    if (rule == "km") {
      scenario.distances = DistanceRule::Km;
    } else if (rule == "view") {
      scenario.distances = DistanceRule::View;
    } else {
      fail(*distances, "'distances' must be \"km\" or \"view\", not \"" + rule + "\"");
    }
  }
  PassingSettings& passing = scenario.passing;
  if (const toml::node* rule = network.get("passing")) {
    const std::string name = text(*rule, "passing");
    if (name != "none" && name != "stops") {
      fail(*rule, "'passing' must be \"none\" or \"stops\", not \"" + name + "\"");
    }
    passing.atStops = name == "stops";
  }
  if (const toml::node* lanes = network.get("lanes")) {
    passing.lanes = integerIn(*lanes, "lanes", 1, kMaxLanes);
  }
  if (const toml::node* berths = network.get("berths")) {
    passing.berths = integerIn(*berths, "berths", 1, kMaxBerths);
  }
}

// A shape's point: [lat, lon] in a geographic file, else [x, y] in km.
ScenarioPoint readPoint(const toml::node& node, bool geographic) {
  const auto* pair = node.as_array();
  const char* form = geographic ? "[lat, lon]" : "[x, y]";
  if (pair == nullptr || pair->size() != 2) {
    fail(node, std::string("each of 'points' must be an array of two numbers ") + form + ", not " +
                   (pair == nullptr ? std::string(typeName(node))
                                    : "an array of " + std::to_string(pair->size())));
  }
  ScenarioPoint point;
  if (geographic) {
    point.lat = numberIn((*pair)[0], "points", -90, 90, "[lat, lon] with lat from -90 to 90");
    point.lon = numberIn((*pair)[1], "points", -180, 180, "[lat, lon] with lon from -180 to 180");
  } else {
    point.x = numberIn((*pair)[0], "points", -kMaxKm, kMaxKm, "[x, y] from -10000 to 10000 km");
    point.y = numberIn((*pair)[1], "points", -kMaxKm, kMaxKm, "[x, y] from -10000 to 10000 km");
  }
  return point;
}

void readArcs(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("arcs");
  if (node == nullptr) return;
  const ScenarioNetwork network = scenarioNetwork(scenario);
  const toml::array& entries = entriesOf(*node, "arcs", static_cast<int>(network.arcs.size()),
                                         ": each arc of the lines at most once");
  std::set<std::pair<int, int>> arcsOfLines, given;
  for (const ScenarioNetwork::ArcEnds& ends : network.arcs) {
    arcsOfLines.insert({ends.fromStop, ends.toStop});
  }
  const int stopCount = static_cast<int>(scenario.stops.size());
  const std::string name = "an [[arcs]] entry";
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    checkKeys(table, {"from", "to", "km", "points", "lanes"}, name);
    ScenarioArc arc;
    const toml::node& from = required(table, "from", name);
    arc.fromStop = reference(from, "stop", stopCount);
    arc.toStop = reference(required(table, "to", name), "stop", stopCount);
    const std::string ends = std::to_string(arc.fromStop) + " -> " + std::to_string(arc.toStop);
    if (arcsOfLines.count({arc.fromStop, arc.toStop}) == 0) {
      fail(from, "no line runs from stop " + std::to_string(arc.fromStop) + " to stop " +
                     std::to_string(arc.toStop) + ": an arc is a pair of a line's stops in a row");
    }
    if (!given.insert({arc.fromStop, arc.toStop}).second) {
      fail(from, "the arc " + ends + " is given twice");
    }
    if (const toml::node* km = table.get("km")) {
      arc.km =
          numberIn(*km, "km", std::nextafter(0.0, 1.0), 2 * kMaxKm, "above 0 and at most 20000 km");
    }
    if (const toml::node* lanes = table.get("lanes")) {
      arc.lanes = integerIn(*lanes, "lanes", 1, kMaxLanes);
    }
    if (const toml::node* points = table.get("points")) {
      const auto* list = points->as_array();
      if (list == nullptr) {
        fail(*points, "'points' must be an array of points, not " + std::string(typeName(*points)));
      }
      if (list->size() > static_cast<std::size_t>(limits.maxPointsPerArc)) {
        fail(*points, "the arc " + ends + " has more than " +
                          std::to_string(limits.maxPointsPerArc) + " points");
      }
      for (const toml::node& point : *list) {
        arc.points.push_back(readPoint(point, scenario.geographic));
      }
    }
    scenario.arcs.push_back(std::move(arc));
  }
  if (scenario.geographic) projectArcPoints(scenario.stops, scenario.arcs);
}

void readFleet(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  int fleetSize = -1;  // none given
  if (const toml::node* node = root.get("fleet")) {
    const toml::table& fleet = tableOf(*node, "fleet");
    checkKeys(fleet, {"size"}, "[fleet]");
    if (const toml::node* size = fleet.get("size")) {
      fleetSize = integerIn(*size, "size", 0, limits.maxVehicles);
    }
  }
  const toml::node* node = root.get("vehicles");
  static const toml::array kNone;
  const toml::array& entries =
      node == nullptr ? kNone : entriesOf(*node, "vehicles", limits.maxVehicles);
  const int listed = static_cast<int>(entries.size());
  const int count = fleetSize >= 0 ? fleetSize : listed;
  const std::string where = "a [[vehicles]] entry";
  for (const toml::node& entry : entries) {
    checkKeys(*entry.as_table(), {"number", "speed", "rotation", "departures", "block", "trips"},
              where);
  }
  const std::vector<const toml::table*> byNumber = numbered(entries, "vehicle", count, where);
  const int lineCount = static_cast<int>(scenario.lines.size());
  scenario.vehicles.assign(static_cast<std::size_t>(count), ScenarioVehicle{});
  for (int v = 0; v < count; ++v) {
    const toml::table* table = byNumber[static_cast<std::size_t>(v)];
    if (table == nullptr) continue;  // idle all day
    ScenarioVehicle& vehicle = scenario.vehicles[static_cast<std::size_t>(v)];
    const std::string name = "vehicle " + std::to_string(v);
    vehicle.speed = numberIn(required(*table, "speed", name), "speed", std::nextafter(0.0, 1.0),
                             kMaxSpeed, "above 0 and at most 1000 km/h");
    const toml::node& rotationNode = required(*table, "rotation", name);
    const auto* rotation = rotationNode.as_array();
    if (rotation == nullptr) {
      fail(rotationNode, "'rotation' must be an array of line numbers, not " +
                             std::string(typeName(rotationNode)));
    }
    if (rotation->empty()) {
      fail(rotationNode, "the rotation of vehicle " + std::to_string(v) +
                             " is empty: a vehicle needs at least one task");
    }
    if (rotation->size() > static_cast<std::size_t>(limits.maxTasksPerVehicle)) {
      fail(rotationNode, "vehicle " + std::to_string(v) + " has more than " +
                             std::to_string(limits.maxTasksPerVehicle) + " tasks");
    }
    for (const toml::node& line : *rotation) {
      vehicle.rotation.push_back(reference(line, "line", lineCount));
    }
    if (const toml::node* block = table->get("block")) vehicle.block = text(*block, "block");
    if (const toml::node* trips = table->get("trips")) {
      const auto* ids = trips->as_array();
      if (ids == nullptr) {
        fail(*trips, "'trips' must be an array of trip ids, not " + std::string(typeName(*trips)));
      }
      if (ids->size() != vehicle.rotation.size()) {
        fail(*trips, "'trips' has " + std::to_string(ids->size()) + " ids, not " +
                         std::to_string(vehicle.rotation.size()) + " (one per task of vehicle " +
                         std::to_string(v) + ")");
      }
      for (const toml::node& id : *ids) vehicle.trips.push_back(text(id, "trips"));
    }
    if (const toml::node* departures = table->get("departures")) {
      vehicle.departures = numbersIn(*departures, "departures", vehicle.rotation.size(),
                                     "one per task of vehicle " + std::to_string(v), -kMaxDayEnd,
                                     kMaxDayEnd, kMinuteRange);
      const toml::array& given = *departures->as_array();
      for (std::size_t t = 1; t < vehicle.departures.size(); ++t) {
        if (vehicle.departures[t] < vehicle.departures[t - 1]) {
          fail(given[t], "the departures of vehicle " + std::to_string(v) +
                             " go back in time: " + shown(vehicle.departures[t]) + " after " +
                             shown(vehicle.departures[t - 1]));
        }
      }
    }
  }
}

void readDispatch(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("dispatch");
  if (node == nullptr) return;
  const toml::array& entries = entriesOf(*node, "dispatch", limits.maxDispatchWindows);
  const int fleet = static_cast<int>(scenario.vehicles.size());
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    checkKeys(table, {"from", "to", "vehicle"}, "a [[dispatch]] entry");
    const std::string name = "a [[dispatch]] entry";
    DispatchWindow window{};
    const toml::node& from = required(table, "from", name);
    const toml::node& to = required(table, "to", name);
    window.from = minuteOfDay(from, "from");
    window.until = minuteOfDay(to, "to");
    if (window.from > window.until) {
      fail(from, "the window starts at " + shown(window.from) + ", after its end at " +
                     shown(window.until));
    }
    window.vehicle = reference(required(table, "vehicle", name), "vehicle", fleet);
    scenario.dispatch.push_back(window);
  }
}

void readHeadways(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("headways");
  if (node == nullptr) return;
  const toml::array& entries = entriesOf(*node, "headways", limits.maxHeadways);
  const int lineCount = static_cast<int>(scenario.lines.size());
  const std::string name = "a [[headways]] entry";
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    checkKeys(table, {"line", "from", "to", "minutes"}, name);
    ScenarioHeadway headway;
    headway.line = reference(required(table, "line", name), "line", lineCount);
    const toml::node& from = required(table, "from", name);
    headway.from = minuteOfDay(from, "from");
    headway.to = minuteOfDay(required(table, "to", name), "to");
    if (headway.from > headway.to) {
      fail(from, "the period starts at " + shown(headway.from) + ", after its end at " +
                     shown(headway.to));
    }
    headway.minutes =
        numberIn(required(table, "minutes", name), "minutes", std::nextafter(0.0, 1.0), kMaxDwell,
                 "above 0 and at most 1440 minutes");
    scenario.headways.push_back(headway);
  }
}

void readRunningTimes(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("running_times");
  if (node == nullptr) return;
  const toml::array& entries = entriesOf(*node, "running_times", limits.maxRunningTimes);
  const int lineCount = static_cast<int>(scenario.lines.size());
  const std::string name = "a [[running_times]] entry";
  std::vector<int> lastOfLine(static_cast<std::size_t>(lineCount), -1);  // entry index
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    checkKeys(table, {"line", "from", "running_minutes", "dwell_minutes"}, name);
    ScenarioRunningTimes times;
    times.line = reference(required(table, "line", name), "line", lineCount);
    const toml::node& from = required(table, "from", name);
    times.from = minuteOfDay(from, "from");
    const int lastIndex = lastOfLine[static_cast<std::size_t>(times.line)];
    const ScenarioRunningTimes* last =
        lastIndex >= 0 ? &scenario.runningTimes[static_cast<std::size_t>(lastIndex)] : nullptr;
    if (last != nullptr && !(times.from > last->from)) {
      fail(from, "the running times of line " + std::to_string(times.line) + " from " +
                     shown(times.from) + " do not come after those from " + shown(last->from));
    }
    const std::size_t stops = scenario.lines[static_cast<std::size_t>(times.line)].stops.size();
    times.runningMinutes =
        numbersIn(required(table, "running_minutes", name), "running_minutes", stops - 1,
                  "one per arc of line " + std::to_string(times.line), std::nextafter(0.0, 1.0),
                  kMaxDwell, "above 0 and at most 1440 minutes");
    if (const toml::node* dwell = table.get("dwell_minutes")) {
      times.dwellMinutes = numbersIn(*dwell, "dwell_minutes", stops,
                                     "one per stop of line " + std::to_string(times.line), 0,
                                     kMaxDwell, "from 0 to 1440 minutes");
    }
    lastOfLine[static_cast<std::size_t>(times.line)] =
        static_cast<int>(scenario.runningTimes.size());
    scenario.runningTimes.push_back(std::move(times));
  }
}

constexpr double kMaxRate = 10000.0;        // people a minute
constexpr double kMaxCapacity = 1000000.0;  // people

void readPassengers(const toml::table& root, Scenario& scenario) {
  const toml::node* node = root.get("passengers");
  if (node == nullptr) return;
  const toml::table& table = tableOf(*node, "passengers");
  checkKeys(table,
            {"arrivals", "boarding", "alighting", "dead", "capacity", "rate", "alight",
             "first_queue", "doors", "crowded_load", "crowded_boarding", "boarding_until"},
            "[passengers]");
  PassengerSettings& settings = scenario.passengers;
  settings.enabled = true;
  if (const toml::node* arrivals = table.get("arrivals")) {
    const std::string mode = text(*arrivals, "arrivals");
    if (mode == "poisson") {
      settings.mode = ArrivalMode::Poisson;
    } else if (mode == "deterministic") {
      settings.mode = ArrivalMode::Deterministic;
    } else {
      fail(*arrivals, "unknown arrivals '" + mode + "' (known: poisson, deterministic)");
    }
  }
  const auto minutes = [&](std::string_view key, double& value) {
    if (const toml::node* n = table.get(key)) {
      value = numberIn(*n, key, 0, kMaxDwell, "from 0 to 1440 minutes");
    }
  };
  minutes("boarding", settings.boardingMinutes);
  minutes("alighting", settings.alightingMinutes);
  minutes("dead", settings.deadMinutes);
  if (const toml::node* n = table.get("first_queue")) {
    settings.firstQueueMinutes =
        numberIn(*n, "first_queue", 0, kMaxDwell, "from 0 to 1440 minutes");
  }
  if (const toml::node* n = table.get("capacity")) {
    settings.capacity = numberIn(*n, "capacity", 1, kMaxCapacity, "from 1 to 1000000 people");
  }
  if (const toml::node* n = table.get("doors")) {
    const std::string doors = text(*n, "doors");
    if (doors == "separate") {
      settings.separateDoors = true;
    } else if (doors != "single") {
      fail(*n, "unknown doors '" + doors + "' (known: single, separate)");
    }
  }
  const toml::node* crowdedLoad = table.get("crowded_load");
  const toml::node* crowdedBoarding = table.get("crowded_boarding");
  if (crowdedLoad != nullptr) {
    settings.crowdedLoad =
        numberIn(*crowdedLoad, "crowded_load", 0, kMaxCapacity, "from 0 to 1000000 people");
    settings.crowdedBoardingMinutes =
        numberIn(required(table, "crowded_boarding", "[passengers] with 'crowded_load'"),
                 "crowded_boarding", 0, kMaxDwell, "from 0 to 1440 minutes");
  } else if (crowdedBoarding != nullptr) {
    fail(*crowdedBoarding, "'crowded_boarding' needs 'crowded_load'");
  }
  if (const toml::node* n = table.get("boarding_until")) {
    const std::string until = text(*n, "boarding_until");
    if (until == "departure") {
      settings.boardUntilDeparture = true;
    } else if (until != "arrival") {
      fail(*n, "unknown boarding_until '" + until + "' (known: arrival, departure)");
    }
  }
  StopDemand every;
  if (const toml::node* n = table.get("rate")) {
    every.rate = numberIn(*n, "rate", 0, kMaxRate, "from 0 to 10000 people a minute");
  }
  if (const toml::node* n = table.get("alight")) {
    every.alightShare = numberIn(*n, "alight", 0, 1, "from 0 to 1");
  }
  settings.stops.assign(scenario.stops.size(), every);
}

// Bands of the day, [from, to, value] each: a stop's arrival rates, a noise
// level's cv. `value` names the third number in messages; `max` and
// `range` bound it.
template <typename Band>
void readDayBands(const toml::node& node, const char* value, double max, const char* range,
                  double Band::*field, std::vector<Band>& out) {
  const auto* bands = node.as_array();
  if (bands == nullptr) {
    std::string what = "'bands' must be an array of [from, to, ";
    what += value;
    what += "] bands, not ";
    what += typeName(node);
    fail(node, what);
  }
  for (const toml::node& entry : *bands) {
    const auto* band = entry.as_array();
    if (band == nullptr || band->size() != 3) {
      std::string what = "each band must be an array of three numbers [from, to, ";
      what += value;
      what += "], not ";
      if (band == nullptr) {
        what += typeName(entry);
      } else {
        what += "an array of ";
        what += std::to_string(band->size());
      }
      fail(entry, what);
    }
    Band read;
    read.from = minuteOfDay((*band)[0], "from");
    read.until = minuteOfDay((*band)[1], "to");
    if (!(read.from < read.until)) {
      fail(entry, "the band starts at " + shown(read.from) + ", not before its end at " +
                      shown(read.until));
    }
    read.*field = numberIn((*band)[2], value, 0, max, range);
    out.push_back(read);
  }
}

// A [[demand]] entry's `lines`: distinct lines that each call at `stop`,
// returned ascending.
std::vector<int> demandLines(const toml::node& node, int stop, const Scenario& scenario) {
  const auto* array = node.as_array();
  if (array == nullptr || array->empty()) {
    fail(node, std::string("'lines' must be a non-empty array of line numbers, not ") +
                   (array == nullptr ? typeName(node) : "an empty array"));
  }
  const int lineCount = static_cast<int>(scenario.lines.size());
  std::vector<int> lines;
  for (const toml::node& each : *array) {
    const int line = reference(each, "line", lineCount);
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
      fail(each, "line " + std::to_string(line) + " is named twice in 'lines'");
    }
    const std::vector<int>& calls = scenario.lines[static_cast<std::size_t>(line)].stops;
    if (std::find(calls.begin(), calls.end(), stop) == calls.end()) {
      fail(each, "line " + std::to_string(line) + " does not call at stop " + std::to_string(stop) +
                     ": its people would wait for ever");
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string lineList(const std::vector<int>& lines) {
  std::string list;
  for (int line : lines) list += (list.empty() ? "" : ", ") + std::to_string(line);
  return "[" + list + "]";
}

void readDemand(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("demand");
  if (node == nullptr) return;
  // A stop's own entry and, in a corridor, one for each set of lines.
  const toml::array& entries = entriesOf(*node, "demand", 2 * limits.maxStops);
  if (!scenario.passengers.enabled && !entries.empty()) {
    fail(entries[0], "[[demand]] without [passengers]: passengers are off");
  }
  const int stopCount = static_cast<int>(scenario.stops.size());
  std::vector<int> seenOn(static_cast<std::size_t>(stopCount), 0);
  // Line entries by (stop, lines): where each is in the settings (an
  // overlay's may be the scenario's), and the file line naming it here.
  std::vector<LineDemand>& lineDemand = scenario.passengers.lineDemand;
  std::map<std::pair<int, std::vector<int>>, std::size_t> lineEntryAt;
  for (std::size_t i = 0; i < lineDemand.size(); ++i) {
    lineEntryAt[{lineDemand[i].stop, lineDemand[i].lines}] = i;
  }
  std::map<std::pair<int, std::vector<int>>, int> seenLines;
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    const std::string where = "a [[demand]] entry";
    const toml::node* linesNode = table.get("lines");
    if (linesNode != nullptr) {
      if (const toml::node* alight = table.get("alight")) {
        fail(*alight,
             "'alight' is the stop's, not its lines' people's: give it in the stop's "
             "[[demand]] entry without 'lines'");
      }
      checkKeys(table, {"stop", "lines", "rate", "bands"}, "a [[demand]] entry with lines");
    } else {
      checkKeys(table, {"stop", "rate", "alight", "bands", "lines"}, where);
    }
    const toml::node& stopNode = required(table, "stop", where);
    const int stop = reference(stopNode, "stop", stopCount);
    if (linesNode != nullptr) {
      std::vector<int> lines = demandLines(*linesNode, stop, scenario);
      const auto [seenAt, fresh] =
          seenLines.emplace(std::pair{stop, lines}, static_cast<int>(table.source().begin.line));
      if (!fresh) {
        fail(stopNode, "the demand at stop " + std::to_string(stop) + " for lines " +
                           lineList(lines) + " is given twice (first on line " +
                           std::to_string(seenAt->second) + ")");
      }
      // An overlay's entry for a (stop, lines) the scenario has replaces
      // the keys it gives; a new one is added after the others.
      const auto [entryAt, added] = lineEntryAt.emplace(std::pair{stop, lines}, lineDemand.size());
      if (added) lineDemand.push_back(LineDemand{stop, std::move(lines), 0.0, {}});
      LineDemand& demand = lineDemand[entryAt->second];
      if (const toml::node* n = table.get("rate")) {
        demand.rate = numberIn(*n, "rate", 0, kMaxRate, "from 0 to 10000 people a minute");
      }
      if (const toml::node* n = table.get("bands")) {
        demand.bands.clear();
        readDayBands(*n, "rate", kMaxRate, "from 0 to 10000 people a minute", &DemandBand::rate,
                     demand.bands);
      }
      continue;
    }
    int& seen = seenOn[static_cast<std::size_t>(stop)];
    if (seen != 0) {
      fail(stopNode, "the demand at stop " + std::to_string(stop) +
                         " is given twice (first on line " + std::to_string(seen) + ")");
    }
    seen = static_cast<int>(table.source().begin.line);
    StopDemand& demand = scenario.passengers.stops[static_cast<std::size_t>(stop)];
    if (const toml::node* n = table.get("rate")) {
      demand.rate = numberIn(*n, "rate", 0, kMaxRate, "from 0 to 10000 people a minute");
    }
    if (const toml::node* n = table.get("alight")) {
      demand.alightShare = numberIn(*n, "alight", 0, 1, "from 0 to 1");
    }
    if (const toml::node* n = table.get("bands")) {
      demand.bands.clear();  // an overlay's bands replace the scenario's
      readDayBands(*n, "rate", kMaxRate, "from 0 to 10000 people a minute", &DemandBand::rate,
                   demand.bands);
    }
  }
}

void readControl(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("control");
  if (node == nullptr) return;
  const toml::array& entries = entriesOf(*node, "control", limits.maxStops);
  const int stopCount = static_cast<int>(scenario.stops.size());
  std::vector<int> seenOn(static_cast<std::size_t>(stopCount), 0);
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    const std::string where = "a [[control]] entry";
    ControlPoint point;
    const toml::node& strategyNode = required(table, "strategy", where);
    const std::string strategy = text(strategyNode, "strategy");
    if (!strategyNamed(strategy, &point.strategy)) {
      std::string known;
      for (const ControlStrategy each : kControlStrategies) {
        known += (known.empty() ? "" : ", ") + std::string(strategyName(each));
      }
      fail(strategyNode, "unknown strategy '" + strategy + "' (known: " + known + ")");
    }
    const std::string kind = "a [[control]] entry of strategy " + strategy;
    switch (point.strategy) {
      case ControlStrategy::None:
      case ControlStrategy::TwoSided: checkKeys(table, {"stop", "strategy", "cap"}, kind); break;
      case ControlStrategy::Schedule:
        checkKeys(table, {"stop", "strategy", "cap", "running", "cycle", "slack"}, kind);
        break;
      case ControlStrategy::Headway:
        checkKeys(table, {"stop", "strategy", "cap", "headway", "gain", "slack"}, kind);
        break;
      case ControlStrategy::External:
        checkKeys(table, {"stop", "strategy", "cap", "running", "cycle", "headway"}, kind);
        break;
      case ControlStrategy::Backward:
        checkKeys(table, {"stop", "strategy", "cap", "alpha"}, kind);
        break;
      case ControlStrategy::ArrivalHeadway:
        checkKeys(table, {"stop", "strategy", "cap", "headway", "gain", "slack"}, kind);
        break;
      case ControlStrategy::HeadwayDispatch:
        checkKeys(table, {"stop", "strategy", "cap", "headway"}, kind);
        break;
      case ControlStrategy::Timetable:
        checkKeys(table, {"stop", "strategy", "cap", "slack"}, kind);
        break;
    }
    const toml::node& stopNode = required(table, "stop", where);
    point.stop = reference(stopNode, "stop", stopCount);
    int& seen = seenOn[static_cast<std::size_t>(point.stop)];
    if (seen != 0) {
      fail(stopNode, "stop " + std::to_string(point.stop) + " has control already (first on line " +
                         std::to_string(seen) + ")");
    }
    seen = static_cast<int>(table.source().begin.line);
    const auto minutes = [&](std::string_view key, double& value, bool needed) {
      const toml::node* n = table.get(key);
      if (n == nullptr && needed) n = &required(table, key, where);
      if (n != nullptr) value = numberIn(*n, key, 0, kMaxDayEnd, "from 0 to 100000 minutes");
    };
    const bool holds = point.strategy != ControlStrategy::None;
    minutes("cap", point.capMinutes, holds);
    minutes("slack", point.slackMinutes, false);
    if (point.strategy == ControlStrategy::Schedule) {
      minutes("running", point.runningMinutes, true);
      minutes("cycle", point.cycleMinutes, false);
    }
    if (point.strategy == ControlStrategy::External) {
      // Only told to the caller with each decision.
      minutes("running", point.runningMinutes, false);
      minutes("cycle", point.cycleMinutes, false);
      minutes("headway", point.headwayMinutes, false);
    }
    if (point.strategy == ControlStrategy::Headway ||
        point.strategy == ControlStrategy::ArrivalHeadway) {
      minutes("headway", point.headwayMinutes, true);
      point.gain = numberIn(required(table, "gain", where), "gain", 0, 1000, "from 0 to 1000");
    }
    if (point.strategy == ControlStrategy::HeadwayDispatch) {
      minutes("headway", point.headwayMinutes, true);
    }
    if (point.strategy == ControlStrategy::Backward) {
      point.alpha = numberIn(required(table, "alpha", where), "alpha", 0, 1, "from 0 to 1");
    }
    scenario.control.push_back(point);
  }
}

void readNoiseLevel(const toml::table& table, NoiseLevel& level) {
  if (const toml::node* n = table.get("cv"))
    level.cv = numberIn(*n, "cv", 0, kMaxNoiseCv, "from 0 to 3");
  if (const toml::node* n = table.get("bands"))
    readDayBands(*n, "cv", kMaxNoiseCv, "from 0 to 3", &NoiseBand::cv, level.bands);
}

void readNoise(const toml::table& root, Scenario& scenario) {
  const toml::node* node = root.get("noise");
  if (node == nullptr) return;
  const toml::table& table = tableOf(*node, "noise");
  checkKeys(table, {"distribution", "cv", "bands"}, "[noise]");
  RunningNoiseSettings& settings = scenario.noise;
  settings.enabled = true;
  if (const toml::node* n = table.get("distribution")) {
    const std::string name = text(*n, "distribution");
    if (name == noiseDistributionName(NoiseDistribution::Lognormal)) {
      settings.distribution = NoiseDistribution::Lognormal;
    } else if (name == noiseDistributionName(NoiseDistribution::Gamma)) {
      settings.distribution = NoiseDistribution::Gamma;
    } else {
      fail(*n, "unknown distribution '" + name + "' (known: lognormal, gamma)");
    }
  }
  readNoiseLevel(table, settings.every);
}

void readLineNoise(const toml::table& root, Scenario& scenario, const ScenarioLimits& limits) {
  const toml::node* node = root.get("line_noise");
  if (node == nullptr) return;
  const toml::array& entries = entriesOf(*node, "line_noise", limits.maxStopsPerLine);
  if (!scenario.noise.enabled && !entries.empty()) {
    fail(entries[0], "[[line_noise]] without [noise]: running-time noise is off");
  }
  const int lineCount = static_cast<int>(scenario.lines.size());
  // The line of the file where each (line, arc) was first given.
  std::vector<std::pair<std::pair<int, int>, int>> seen;
  for (const toml::node& entry : entries) {
    const toml::table& table = *entry.as_table();
    const std::string where = "a [[line_noise]] entry";
    checkKeys(table, {"line", "arc", "cv", "bands"}, where);
    NoiseOverride given;
    given.line = reference(required(table, "line", where), "line", lineCount);
    const int arcs =
        static_cast<int>(scenario.lines[static_cast<std::size_t>(given.line)].stops.size()) - 1;
    const toml::node* arcNode = table.get("arc");
    if (arcNode != nullptr) {
      const std::int64_t arc = integer(*arcNode, "arc");
      if (arc < 0 || arc >= arcs) {
        fail(*arcNode, "line " + std::to_string(given.line) + " has no arc " + std::to_string(arc) +
                           " (its arcs are numbered 0 to " + std::to_string(arcs - 1) + ")");
      }
      given.arc = static_cast<int>(arc);
    }
    required(table, "cv", where);
    for (const auto& [key, firstLine] : seen) {
      if (key == std::make_pair(given.line, given.arc)) {
        const toml::node& at = arcNode != nullptr ? *arcNode : *table.get("line");
        fail(at, (given.arc < 0 ? "the noise of line " + std::to_string(given.line)
                                : "the noise of arc " + std::to_string(given.arc) + " of line " +
                                      std::to_string(given.line)) +
                     " is given twice (first on line " + std::to_string(firstLine) + ")");
      }
    }
    seen.push_back({{given.line, given.arc}, static_cast<int>(table.source().begin.line)});
    readNoiseLevel(table, given.level);
    scenario.noise.overrides.push_back(given);
  }
}

// TOML allows characters beyond ASCII only in strings and comments, and the
// toml++ release Debian ships (3.3) runs into undefined behaviour on some of
// them elsewhere (its whitespace test reaches an "unreachable" branch). So
// such a character is found here first, with a small scan that knows just
// strings and comments, and reported as TOML would.
void rejectStrayNonAscii(std::string_view text) {
  enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral } in = In::Code;
  toml::source_position at{1, 1};
  std::size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte-order mark
  const auto startsWith = [&](std::string_view piece) {
    return text.substr(i, piece.size()) == piece;
  };
  while (i < text.size()) {
    const char c = text[i];
    std::size_t length = 1;
    switch (in) {
      case In::Code:
        if (static_cast<unsigned char>(c) >= 0x80) {
          fail(at, "a character beyond ASCII outside a string or comment");
        }
        if (c == '#') {
          in = In::Comment;
        } else if (startsWith("\"\"\"")) {
          in = In::MultiBasic;
          length = 3;
        } else if (startsWith("'''")) {
          in = In::MultiLiteral;
          length = 3;
        } else if (c == '"') {
          in = In::Basic;
        } else if (c == '\'') {
          in = In::Literal;
        }
        break;
      case In::Comment:
        if (c == '\n') in = In::Code;
        break;
      case In::Basic:
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          length = 2;
        } else if (c == '"' || c == '\n') {
          in = In::Code;
        }
        break;
      case In::Literal:
        if (c == '\'' || c == '\n') in = In::Code;
        break;
      case In::MultiBasic:
      case In::MultiLiteral: {
        const char quote = in == In::MultiBasic ? '"' : '\'';
        if (in == In::MultiBasic && c == '\\') {
          length = 2;
        } else if (startsWith(std::string(3, quote))) {
          // Up to two more quotes still belong to the string.
          length = 3;
          while (length < 5 && i + length < text.size() && text[i + length] == quote) ++length;
          in = In::Code;
        }
        break;
      }
    }
    for (std::size_t k = 0; k < length && i < text.size(); ++k, ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (text[i] == '\n') {
        ++at.line;
        at.column = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++at.column;  // columns count characters, not their bytes
      }
    }
  }
}

}  // namespace

namespace {

// The equirectangular projection around the middle of the stops' box.
struct Projection {
  double midLat = 0.0;
  double midLon = 0.0;
  double shrink = 1.0;  // cos of the middle latitude
};

Projection projectionOf(const std::vector<ScenarioStop>& stops) {
  double lowLat = 90, highLat = -90, lowLon = 180, highLon = -180;
  for (const ScenarioStop& stop : stops) {
    lowLat = std::min(lowLat, stop.lat);
    highLat = std::max(highLat, stop.lat);
    lowLon = std::min(lowLon, stop.lon);
    highLon = std::max(highLon, stop.lon);
  }
  const double midLat = (lowLat + highLat) / 2;
  return {midLat, (lowLon + highLon) / 2, std::cos(midLat * 3.14159265358979323846 / 180.0)};
}

template <typename Place>
void project(const Projection& p, Place& place) {
  place.x = (place.lon - p.midLon) * kKmPerDegree * p.shrink;
  place.y = (place.lat - p.midLat) * kKmPerDegree;
}

}  // namespace

void projectStops(std::vector<ScenarioStop>& stops) {
  if (stops.empty()) return;
  const Projection projection = projectionOf(stops);
  for (ScenarioStop& stop : stops) project(projection, stop);
}

void projectArcPoints(const std::vector<ScenarioStop>& stops, std::vector<ScenarioArc>& arcs) {
  if (stops.empty()) return;
  const Projection projection = projectionOf(stops);
  for (ScenarioArc& arc : arcs) {
    for (ScenarioPoint& point : arc.points) project(projection, point);
  }
}

namespace {

// What a file that is no text at all is, for a message of its own instead
// of a syntax error at its first odd byte; "" for text. A GTFS feed's zip
// is the likely mistake. TOML text never holds a NUL byte.
std::string binaryKind(std::string_view text) {
  if (text.starts_with("PK\x03\x04") || text.starts_with("PK\x05\x06")) {
    return "a zip archive, not a scenario file (TOML text); korvel-gtfs turns a GTFS feed "
           "into one (docs/gtfs.md)";
  }
  if (text.find('\0') != std::string_view::npos) {
    return "a binary file, not a scenario file (TOML text); korvel-gtfs turns a GTFS feed "
           "into one (docs/gtfs.md)";
  }
  return "";
}

// "FILE:LINE:COLUMN: text", the form of every fault found in a file.
std::string placed(const std::string& fileName, const toml::source_position& at,
                   std::string_view text) {
  std::string message = fileName;
  message += ':';
  message += std::to_string(at.line);
  message += ':';
  message += std::to_string(at.column);
  message += ": ";
  message += text;
  return message;
}

// Parses `text` and hands its root to `read`. A fault of the file's syntax,
// or one that `read` finds (a Problem), becomes `error`, placed in the file.
template <typename Read>
bool readTomlText(std::string_view text, const std::string& fileName, std::string& error,
                  Read read) {
  if (const std::string kind = binaryKind(text); !kind.empty()) {
    error = fileName + ": " + kind;
    return false;
  }
  try {
    rejectStrayNonAscii(text);
    read(toml::parse(text, fileName));
    return true;
  } catch (const toml::parse_error& bad) {
    error = placed(fileName, bad.source().begin, bad.description());
  } catch (const Problem& bad) {
    error = placed(fileName, bad.where, bad.what);
  }
  return false;
}

}  // namespace

bool readScenario(std::string_view text, const std::string& fileName, Scenario& scenario,
                  std::string& error, const ScenarioLimits& limits) {
  return readTomlText(text, fileName, error, [&](const toml::table& root) {
    checkKeys(
        root,
        {"day", "dwell", "fleet", "network", "stops", "lines", "arcs", "vehicles", "dispatch",
         "headways", "passengers", "demand", "control", "noise", "line_noise", "running_times"},
        "the file");
    Scenario read;
    readDay(root, read);
    readDwell(root, read);
    readStops(root, read, limits);
    readLines(root, read, limits);
    readNetwork(root, read);
    readArcs(root, read, limits);
    readFleet(root, read, limits);
    readDispatch(root, read, limits);
    readHeadways(root, read, limits);
    readRunningTimes(root, read, limits);
    readPassengers(root, read);
    readDemand(root, read, limits);
    readControl(root, read, limits);
    readNoise(root, read);
    readLineNoise(root, read, limits);
    scenario = std::move(read);
  });
}

bool readOverlay(std::string_view text, const std::string& fileName, Scenario& scenario,
                 std::string& error, const ScenarioLimits& limits) {
  return readTomlText(text, fileName, error, [&](const toml::table& root) {
    for (const auto& [key, node] : root) {
      // The network's keys too: whether vehicles pass, lanes and berths
      // make it a tram or a bus line, which a study on top of it keeps.
      for (const char* line : {"fleet", "network", "stops", "lines", "arcs", "vehicles", "dispatch",
                               "headways", "running_times"}) {
        if (key.str() != line) continue;
        const toml::source_position at =
            key.source().begin.line > 0 ? key.source().begin : node.source().begin;
        fail(at, "an overlay does not change '" + std::string(line) +
                     "': the line and its fleet are the scenario's (an overlay gives day, "
                     "dwell, passengers, demand, control, noise, line_noise)");
      }
    }
    checkKeys(root, {"day", "dwell", "passengers", "demand", "control", "noise", "line_noise"},
              "an overlay");
    Scenario read = scenario;
    readDay(root, read);
    readDwell(root, read);
    if (root.contains("passengers")) read.passengers = PassengerSettings{};
    readPassengers(root, read);
    readDemand(root, read, limits);
    if (root.contains("control")) read.control.clear();
    readControl(root, read, limits);
    if (root.contains("noise")) read.noise = RunningNoiseSettings{};
    readNoise(root, read);
    if (root.contains("line_noise")) read.noise.overrides.clear();
    readLineNoise(root, read, limits);
    scenario = std::move(read);
  });
}

bool readOverlayFile(const std::string& path, Scenario& scenario, std::string& error,
                     const ScenarioLimits& limits) {
  std::string content;
  std::string reason;
  const std::string name = path == "-" ? "<stdin>" : path;
  if (!readWholeInput(path, &content, &reason)) {
    error = name + ": cannot read the file: " + reason;
    return false;
  }
  return readOverlay(content, name, scenario, error, limits);
}

bool readScenarioFile(const std::string& path, Scenario& scenario, std::string& error,
                      const ScenarioLimits& limits) {
  std::string content;
  std::string reason;
  const std::string name = path == "-" ? "<stdin>" : path;
  if (!readWholeInput(path, &content, &reason)) {
    error = name + ": cannot read the file: " + reason;
    return false;
  }
  return readScenario(content, name, scenario, error, limits);
}
