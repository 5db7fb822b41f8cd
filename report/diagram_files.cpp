#include "report/diagram_files.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report/diagram.h"
#include "report/diagram_frame.h"
#include "report/diagram_style.h"

namespace {

// A temporary file opened for writing, beside the file it will become.
struct TempFile {
  std::string finalName;
  std::string name;  // empty until created
  int fd = -1;
  int writeErrno = 0;  // first errno of a failed write
};

bool createTemp(TempFile* file, std::string* error) {
  std::vector<char> pattern(file->finalName.begin(), file->finalName.end());
  static constexpr char kSuffix[] = ".tmp-XXXXXX";
  pattern.insert(pattern.end(), kSuffix, kSuffix + sizeof kSuffix);
  file->fd = mkstemp(pattern.data());
  if (file->fd < 0) {
    *error = "cannot write '" + file->finalName + "': " + std::strerror(errno);
    return false;
  }
  file->name = pattern.data();
  // mkstemp makes the file private; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(file->fd, 0666 & ~mask);
  return true;
}

cairo_status_t writeToTemp(void* closure, const unsigned char* data,
                           unsigned int length) {
  TempFile* file = static_cast<TempFile*>(closure);
  while (length > 0) {
    const ssize_t written = write(file->fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      file->writeErrno = written < 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Closes the file; returns false with a message if anything failed.
bool closeTemp(TempFile* file, cairo_status_t status, std::string* error) {
  const bool closed = close(file->fd) == 0;
  const int closeErrno = errno;
  file->fd = -1;
  if (status == CAIRO_STATUS_SUCCESS && closed) return true;
  const char* reason = file->writeErrno != 0 ? std::strerror(file->writeErrno)
                       : status != CAIRO_STATUS_SUCCESS
                           ? cairo_status_to_string(status)
                           : std::strerror(closeErrno);
  *error = "cannot write '" + file->finalName + "': " + reason;
  return false;
}

void draw(cairo_surface_t* surface, const VehicleRuns& runs,
          const LinePositions& network) {
  const DiagramFrame frame = frameFor(runs, network, kDiagramWidth, kDiagramHeight);
  cairo_t* cr = cairo_create(surface);
  drawDiagram(cr, runs, network, frame, kDiagramWidth, kDiagramHeight);
  cairo_destroy(cr);
}

bool writeSvg(TempFile* file, const VehicleRuns& runs,
              const LinePositions& network, std::string* error) {
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
      writeToTemp, file, kDiagramWidth, kDiagramHeight);
  draw(surface, runs, network);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return closeTemp(file, status, error);
}

bool writePng(TempFile* file, const VehicleRuns& runs,
              const LinePositions& network, std::string* error) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDiagramWidth, kDiagramHeight);
  draw(surface, runs, network);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface, writeToTemp, file);
  cairo_surface_destroy(surface);
  return closeTemp(file, status, error);
}

void removeTemps(std::vector<TempFile>& files) {
  for (TempFile& file : files) {
    if (file.fd >= 0) close(file.fd);
    if (!file.name.empty()) std::remove(file.name.c_str());
  }
}

}  // namespace

bool writeDiagramFiles(const std::string& prefix, const VehicleRuns& runs,
                       const LinePositions& network, std::string* error) {
  std::vector<TempFile> files(2);
  files[0].finalName = prefix + ".svg";
  files[1].finalName = prefix + ".png";
  const bool written = createTemp(&files[0], error) &&
                       writeSvg(&files[0], runs, network, error) &&
                       createTemp(&files[1], error) &&
                       writePng(&files[1], runs, network, error);
  if (!written) {
    removeTemps(files);
    return false;
  }
  for (TempFile& file : files) {
    if (std::rename(file.name.c_str(), file.finalName.c_str()) != 0) {
      *error = "cannot write '" + file.finalName + "': " + std::strerror(errno);
      removeTemps(files);
      return false;
    }
    file.name.clear();
  }
  return true;
}
