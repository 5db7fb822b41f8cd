// Whether korvel's window still exists on the X server. Another client can
// destroy it (`xdotool windowclose`, a window manager's "kill"). The toolkit
// takes no notice of the destruction itself: it only sees the window unmapped,
// reports it as hidden, and never calls the display callback again, so the
// run would go on with no window and no way to get its table but a signal.
// While the window is hidden (iconified, or gone), the timer therefore asks
// the server whether it still exists, one round trip per tick, and a window
// that is gone ends the run as a close does.
#pragma once

// Remembers the display and the window that the toolkit has just made
// current. REQUIRES: called right after the window is created.
void rememberWindow();

// False once the server no longer knows the remembered window; true while it
// does, and when nothing was remembered. From a false answer on, X errors
// are ignored: the run is about to end, and the toolkit's teardown of the
// gone window would raise them.
bool windowExists();
