#include "report/event_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "events/event_record.h"

namespace {

constexpr int kKindCount = 6;
constexpr int kMaxTextFields = 10;

// The tab-separated fields of each kind's text. "%d" at the end of a field
// stands for a number; the numbers are collected in order.
struct TextPattern {
  const char* name;  // as the README names the kind
  int fieldCount;
  std::array<std::string_view, kMaxTextFields> fields;
};

constexpr TextPattern kPatterns[kKindCount] = {
    {"arrived at stop", 6, {"vehicle", "%d", " line", "%d", " stop", "%d"}},
    {"left stop", 6, {"vehicle", "%d", " line", "%d", " stop", "%d"}},
    {"activated", 4,
     {"vehicle", "%d", " activated on line %d", " at stop %d"}},
    {"no new task", 5,
     {"vehicle", "%d", " no new task", " at end of line %d",
      " deactivated at stop %d"}},
    {"end of work", 5,
     {"vehicle", "%d", " end of work", " end of line %d",
      " deactivated at stop %d"}},
    {"blocked", 10,
     {"vehicle", "%d", " on line", " %d", " is blocked by vehicle", "%d",
      " on line", "%d", " both on arc", "%d"}},
};

constexpr std::string_view kMarkedPrefix = "**";
constexpr std::string_view kNumberSlot = "%d";

bool parseWholeInt(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  auto [rest, status] = std::from_chars(text.data(), end, *value);
  return status == std::errc() && rest == end && !text.empty();
}

bool parseWholeDouble(std::string_view text, double* value) {
  const char* end = text.data() + text.size();
  auto [rest, status] = std::from_chars(text.data(), end, *value);
  return status == std::errc() && rest == end && !text.empty() &&
         std::isfinite(*value);
}

// Appended piece by piece: "'" + std::string(text) draws a false -Wrestrict
// from GCC 12 at -O3 (its inlined string insert).
std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '\'';
  result += text;
  result += '\'';
  return result;
}

// "kind 0 (arrived at stop)", how messages name a kind.
std::string kindLabel(int kind) {
  return "kind " + std::to_string(kind) + " (" + kPatterns[kind].name + ")";
}

// Splits at tabs into at most `fields.size()` views; returns the count, or
// fields.size() + 1 when there are more.
std::size_t splitTabs(std::string_view text,
                      std::array<std::string_view, kMaxTextFields + 3>& fields) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = text.find('\t', start);
    const std::string_view field = text.substr(start, tab - start);
    if (count == fields.size()) return count + 1;
    fields[count++] = field;
    if (tab == std::string_view::npos) return count;
    start = tab + 1;
  }
}

// Matches one text field against its pattern field; a number goes to
// numbers[*numberCount].
bool matchField(std::string_view field, std::string_view pattern, int index,
                int kind, int* numbers, int* numberCount, std::string* message) {
  const bool hasNumber = pattern.ends_with(kNumberSlot);
  const std::string_view words =
      hasNumber ? pattern.substr(0, pattern.size() - kNumberSlot.size()) : pattern;
  const bool wordsMatch = hasNumber ? field.starts_with(words) : field == words;
  if (wordsMatch && (!hasNumber || parseWholeInt(field.substr(words.size()),
                                                 &numbers[*numberCount]))) {
    if (hasNumber) ++*numberCount;
    return true;
  }
  std::string expected(words);
  if (hasNumber) expected += "<number>";
  *message = "text field " + std::to_string(index + 1) + " of " +
             kindLabel(kind) + " reads " + quoted(field) + " where " +
             quoted(expected) + " belongs";
  return false;
}

bool checkRange(const char* what, int value, int count, std::string* message) {
  if (value >= 0 && value < count) return true;
  *message = std::string(what) + " " + std::to_string(value) +
             " is outside the network (0-" + std::to_string(count - 1) + ")";
  return false;
}

// Checks the numbers of a parsed event against the network.
bool checkNumbers(const TableEvent& event, const LinePositions& network,
                  std::string* message) {
  if (!checkRange("vehicle", event.vehicle, network.vehicleCount, message)) return false;
  if (!checkRange("line", event.line, lineCountOf(network), message)) return false;
  if (event.kind == Blocked) {
    return checkRange("vehicle", event.blocker, network.vehicleCount, message) &&
           checkRange("line", event.blockerLine, lineCountOf(network), message) &&
           checkRange("arc", event.arc,
                      static_cast<int>(network.arcFromStop.size()), message);
  }
  if (!checkRange("stop", event.stop, static_cast<int>(network.stopKm.size()),
                  message)) {
    return false;
  }
  if (servesStop(network, event.line, event.stop)) return true;
  *message = "stop " + std::to_string(event.stop) + " is not on line " +
             std::to_string(event.line);
  return false;
}

}  // namespace

bool parseEventLine(std::string_view text, const LinePositions& network,
                    TableEvent* event, std::string* message) {
  std::array<std::string_view, kMaxTextFields + 3> fields;
  std::size_t count = splitTabs(text, fields);
  // The trailing tab leaves an empty last field.
  if (count > 0 && count <= fields.size() && fields[count - 1].empty()) --count;
  if (count < 2) {
    *message = "too few fields: an event needs a time, a kind and a text";
    return false;
  }
  TableEvent parsed;
  if (!parseWholeDouble(fields[0], &parsed.time)) {
    *message = "time " + quoted(fields[0]) + " is not a number";
    return false;
  }
  if (!parseWholeInt(fields[1], &parsed.kind) || parsed.kind < 0 ||
      parsed.kind >= kKindCount) {
    *message = "kind " + quoted(fields[1]) + " is not one of 0-5";
    return false;
  }
  const TextPattern& pattern = kPatterns[parsed.kind];
  const std::size_t textFields = count - 2;
  if (textFields != static_cast<std::size_t>(pattern.fieldCount)) {
    *message = std::string(textFields < static_cast<std::size_t>(pattern.fieldCount)
                               ? "too few"
                               : "too many") +
               " fields for " + kindLabel(parsed.kind) + ": its text has " +
               std::to_string(pattern.fieldCount) + ", this line " +
               (count > fields.size() ? "more" : std::to_string(textFields));
    return false;
  }
  std::string_view first = fields[2];
  if (parsed.kind == Blocked && first.starts_with(kMarkedPrefix)) {
    parsed.marked = true;
    first.remove_prefix(kMarkedPrefix.size());
  }
  int numbers[5] = {};
  int numberCount = 0;
  for (int i = 0; i < pattern.fieldCount; ++i) {
    const std::string_view field = i == 0 ? first : fields[2 + i];
    if (!matchField(field, pattern.fields[i], i, parsed.kind, numbers,
                    &numberCount, message)) {
      return false;
    }
  }
  parsed.vehicle = numbers[0];
  parsed.line = numbers[1];
  if (parsed.kind == Blocked) {
    parsed.blocker = numbers[2];
    parsed.blockerLine = numbers[3];
    parsed.arc = numbers[4];
  } else {
    parsed.stop = numbers[2];
  }
  if (!checkNumbers(parsed, network, message)) return false;
  *event = parsed;
  return true;
}

bool readEventTable(std::istream& in, const LinePositions& network,
                    std::vector<TableEvent>* events, TableError* error) {
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) continue;
    TableEvent event;
    if (!parseEventLine(text, network, &event, &error->message)) {
      error->line = lineNumber;
      return false;
    }
    events->push_back(event);
  }
  if (in.bad()) {
    error->line = 0;
    error->message = "the table could not be read to its end";
    return false;
  }
  return true;
}
