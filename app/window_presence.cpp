#include "app/window_presence.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

Display* display = nullptr;
Window window = 0;

// Asking about a destroyed window is answered with an X error, which the
// default handler would make fatal; while asking, errors only come back as
// the request's failed status.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void rememberWindow() {
  display = glXGetCurrentDisplay();
  window = glXGetCurrentDrawable();
}

bool windowExists() {
  if (display == nullptr || window == 0) return true;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreError);
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  const Status known =
      XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
  // Once the window is gone, the handler stays: the toolkit destroys its
  // windows again while the process exits, and the default handler would
  // turn that error into status 1 after the table was written.
  if (known != 0) XSetErrorHandler(previous);
  return known != 0;
}
