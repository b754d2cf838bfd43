// How joblog-pin-agent hears of the user's jobs: an IPP subscription that
// the scheduler keeps (notify-pull-method ippget), read with
// Get-Notifications and notify-wait, in a thread of its own. cupsd 2.4
// answers at once rather than hold the request and asks for the next in
// 60 s; the thread then asks again after WATCH_POLL_SECONDS, a request
// without events being a few hundred bytes. A lost connection or a lost
// subscription (a restarted scheduler) is made again, waiting longer after
// each failure, up to a minute.
#ifndef JOBLOG_JOBWATCH_H
#define JOBLOG_JOBWATCH_H

constexpr int WATCH_POLL_SECONDS = 2;

// Starts the thread. changed runs in GLib's main loop after every
// subscription made (the jobs already waiting are the user's to see) and
// after every batch of job events; runs that pile up become one.
void startJobWatch(void (*changed)());

// Cancels the subscription, so that the scheduler stops keeping events for
// an agent that has gone (its lease ends it otherwise).
void stopJobWatch();

#endif
