#include "gtfs/output_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

bool writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                    std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a scenario is as readable as any file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    write(out);
    out.flush();
    if (out && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  }
  *error = "cannot write '" + path + "': " + std::strerror(errno);
  std::remove(temporary.c_str());
  return false;
}
