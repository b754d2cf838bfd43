// How joblog-pin-agent hears of the user's jobs: an IPP subscription that
// the scheduler keeps (notify-pull-method ippget), read with
// Get-Notifications in a thread of its own. cupsd 2.4 answers at once
// rather than hold a request with notify-wait, and asks for the next in 60
// s. So, from a scheduler on this machine, a second subscription has its
// D-Bus notifier send the same events to the system bus: each signal wakes
// the thread and the jobs are looked at, and once signals are seen to come
// the thread asks only as often as the scheduler says. Until then it asks
// after WATCH_POLL_SECONDS, from a remote scheduler after
// REMOTE_POLL_SECONDS (a request without events is a few hundred bytes). A
// lost connection or a lost subscription (a restarted scheduler) is made
// again, waiting longer after each failure, up to a minute. Any local user
// can send the notifier's signals: however many come, the thread sends at
// most one Get-Notifications a second, and the jobs are looked at (changed
// below) at most once a second, an event after a quiet second at once.
#ifndef JOBLOG_JOBWATCH_H
#define JOBLOG_JOBWATCH_H

constexpr int WATCH_POLL_SECONDS = 2;
constexpr int REMOTE_POLL_SECONDS = 10;

// Starts the thread. changed runs in GLib's main loop after every
// subscription made (the jobs already waiting are the user's to see) and
// after every batch of job events or signals; runs that pile up become one,
// and one comes a second after the last at the soonest.
void startJobWatch(void (*changed)());

// Cancels the subscription, so that the scheduler stops keeping events for
// an agent that has gone (its lease ends it otherwise).
void stopJobWatch();

#endif
