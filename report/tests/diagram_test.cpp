// The drawn diagram: traces in their vehicles' colours where known events
// put them, hold-up marks, and the PNG and SVG files.
#include "report/diagram.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "report/diagram_files.h"
#include "report/diagram_style.h"
#include "report/tests/built_in_day.h"
#include "report/tests/temp_dir.h"
#include "report/tests/test_tables.h"

namespace {

const LinePositions& network() {
  static const LinePositions positions = builtInLinePositions();
  return positions;
}

double km(int stop) { return network().stopKm[stop]; }

// The pixel under (x, y) of an RGB24 surface.
Rgb pixelAt(cairo_surface_t* surface, double x, double y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const auto row = reinterpret_cast<const std::uint32_t*>(
      data + static_cast<int>(std::floor(y)) * stride);
  const std::uint32_t p = row[static_cast<int>(std::floor(x))];
  return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0};
}

std::string describe(const Rgb& c) {
  std::ostringstream out;
  out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
  return out.str();
}

// Colours within what 8-bit channels round.
::testing::AssertionResult sameColour(const Rgb& actual, const Rgb& expected) {
  if (std::fabs(actual.red - expected.red) < 0.01 &&
      std::fabs(actual.green - expected.green) < 0.01 &&
      std::fabs(actual.blue - expected.blue) < 0.01) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << describe(actual) << " is not " << describe(expected);
}

// A picture of `table` at the files' size, drawn in memory.
class Picture {
 public:
  explicit Picture(const std::string& table)
      : runs_(buildVehicleRuns(eventsOf(table, network()), network())),
        frame_(frameFor(runs_, network(), kDiagramWidth, kDiagramHeight)),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDiagramWidth,
                                            kDiagramHeight)) {
    cairo_t* cr = cairo_create(surface_);
    drawDiagram(cr, runs_, network(), frame_, kDiagramWidth, kDiagramHeight);
    cairo_destroy(cr);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  Rgb at(double minutes, double km) const {
    return pixelAt(surface_, frame_.x(minutes), frame_.y(km));
  }
  const VehicleRuns& runs() const { return runs_; }

 private:
  VehicleRuns runs_;
  DiagramFrame frame_;
  cairo_surface_t* surface_;
};

// Dwells of the built-in day, mid-way: a flat step of the vehicle's trace.
struct KnownDwell {
  int vehicle;
  double minutes;
  int stop;
} const kDwells[] = {
    {0, 4.1, 4},    // outbound, at stop 4 from 3.7 to 4.5
    {1, 56.1, 4},   // inbound, at stop 4 from 55.7 to 56.5
    {3, 8.9, 30},   // inbound, at stop 30 from 8.5 to 9.3
};

}  // namespace

TEST(DiagramTest, BuiltInDayTracesShowInTheirVehiclesColours) {
  const Picture picture(builtInDayTable());
  for (const KnownDwell& dwell : kDwells) {
    EXPECT_TRUE(sameColour(picture.at(dwell.minutes, km(dwell.stop)),
                           vehicleColour(dwell.vehicle)))
        << "vehicle " << dwell.vehicle << " at stop " << dwell.stop;
  }
  // Between stops 35 and 36 at 35 minutes no vehicle runs.
  EXPECT_TRUE(sameColour(picture.at(35, (km(35) + km(36)) / 2), kBackground));
}

TEST(DiagramTest, HoldUpsAreMarkedInInk) {
  const Picture picture(kHoldUpTable);
  for (const DiagramMark& mark : picture.runs().marks) {
    if (mark.kind != MarkKind::HeldUp && mark.kind != MarkKind::HeldUpAtStop) continue;
    EXPECT_TRUE(sameColour(picture.at(mark.time, mark.km), kInk)) << mark.time;
  }
  // Vehicle 1 dwelling at stop 2 before the hold-ups.
  EXPECT_TRUE(sameColour(picture.at(2.0, km(2)), vehicleColour(1)));
}

TEST(DiagramTest, WritesPngAndSvgAndNothingElse) {
  TempDir dir;
  const VehicleRuns runs =
      buildVehicleRuns(eventsOf(builtInDayTable(), network()), network());
  std::string error;
  ASSERT_TRUE(writeDiagramFiles(dir.file("day"), runs, network(), &error)) << error;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"day.png", "day.svg"}));

  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("day.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), kDiagramWidth);
  EXPECT_EQ(cairo_image_surface_get_height(png), kDiagramHeight);
  const DiagramFrame frame = frameFor(runs, network(), kDiagramWidth, kDiagramHeight);
  for (const KnownDwell& dwell : kDwells) {
    EXPECT_TRUE(sameColour(pixelAt(png, frame.x(dwell.minutes), frame.y(km(dwell.stop))),
                           vehicleColour(dwell.vehicle)));
  }
  cairo_surface_destroy(png);

  std::ifstream svg(dir.file("day.svg"));
  std::string head;
  std::getline(svg, head);
  EXPECT_EQ(head.rfind("<?xml", 0), 0u) << head;
  std::getline(svg, head);
  EXPECT_NE(head.find("<svg"), std::string::npos) << head;
  EXPECT_NE(head.find("width=\"1600pt\""), std::string::npos) << head;
}

TEST(DiagramTest, AFailedWriteLeavesNoFile) {
  TempDir dir;
  const VehicleRuns runs = buildVehicleRuns(eventsOf(kHoldUpTable, network()), network());
  std::string error;
  const std::string prefix = dir.file("missing/day");
  EXPECT_FALSE(writeDiagramFiles(prefix, runs, network(), &error));
  EXPECT_EQ(error, "cannot write '" + prefix + ".svg': No such file or directory");
  EXPECT_TRUE(dir.names().empty());
}

// The SVG is complete and the PNG fails part-way (the process may not write
// a file larger than the SVG): both temporaries go, nothing is renamed.
TEST(DiagramTest, APictureFailingPartWayLeavesNeither) {
  TempDir dir;
  const VehicleRuns runs =
      buildVehicleRuns(eventsOf(builtInDayTable(), network()), network());
  std::string error;
  ASSERT_TRUE(writeDiagramFiles(dir.file("first"), runs, network(), &error)) << error;
  // Cairo numbers its surfaces per process, so a later SVG runs a little
  // longer; the headroom covers that and stays well below the PNG.
  const auto limit = std::filesystem::file_size(dir.file("first.svg")) + 4096;
  ASSERT_LT(limit, std::filesystem::file_size(dir.file("first.png")));

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = limit;
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool written = writeDiagramFiles(dir.file("day"), runs, network(), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot write '" + dir.file("day.png") + "': File too large");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"first.png", "first.svg"}));
}
