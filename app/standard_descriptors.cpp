#include "app/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool errorClosed = false;

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

bool holdStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (isOpen(fd)) continue;
    if (fd == STDERR_FILENO) errorClosed = true;
    // open() returns the lowest free number, which is `fd`: the lower ones
    // are open by now.
    if (open("/dev/null", O_RDONLY) != fd) return false;
  }
  return true;
}

bool standardErrorWasClosed() { return errorClosed; }
