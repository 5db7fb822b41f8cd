// Descriptors 0 to 2 as the process found them. Started with one of them
// closed (`korvel >&-`), the first file the process opens, its X connection,
// would take that number, and the event table or a message would be written
// into the X socket. So the first thing korvel does is hold every missing one
// on /dev/null, opened read-only: a write to it fails (EBADF) as it would on
// the closed descriptor, and the failure is reported the usual way.
#pragma once

// Holds each of descriptors 0, 1, 2 that is not open on /dev/null and
// remembers which were missing. Call before anything opens a file or the
// display. Returns false if one could not be held (the process is then
// better ended at once).
bool holdStandardDescriptors();

// True if standard error was closed when the process started: the run
// could not have reported a failure, so it does not end with status 0.
bool standardErrorWasClosed();
