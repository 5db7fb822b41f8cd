#include "app/ending_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t caught = 0;

void recordSignal(int signal) {
  if (caught == 0) caught = signal;
}

void catchUnlessIgnored(int signal) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume; the main loop's wait for the next
  // timer then ends at the latest when that timer is due.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void catchEndingSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) catchUnlessIgnored(signal);
}

int caughtEndingSignal() { return caught; }
