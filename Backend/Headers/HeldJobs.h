// joblog-pin's and joblog-pin-agent's requests to the scheduler (libcups's default server:
// CUPS_SERVER, client.conf, or the local one): the user's jobs that wait for their PIN, what a
// job's queue asks for, and CUPS-Authenticate-Job, which hands the answers over and releases the
// job. Every request names the user as its requesting-user-name; the scheduler's policy decides
// what that user may do. Each function that fails says why in one line on standard error.
#ifndef JOBLOG_HELDJOBS_H
#define JOBLOG_HELDJOBS_H

#include <stddef.h>

// cupsd keeps at most three auth-info values for a job.
constexpr int AUTH_INFO_MAX = 3;
constexpr size_t AUTH_INFO_KEYWORD_SIZE = 32;

// What a job's queue asks for, in the queue's order: the order of the
// auth-info values that release the job.
struct AuthInfoRequired {
    int count;
    char keywords[AUTH_INFO_MAX][AUTH_INFO_KEYWORD_SIZE];
};

// The queue a job waits on for its PIN: where it is, what it asks for, and
// what PIN its model takes (from its PPD: 0 and 0 where the scheduler gives
// none, and any PIN goes).
struct PinQueue {
    char printer_uri[1024];
    char name[128];  // as shown (ShownText.h)
    AuthInfoRequired required;
    int pin_min_digits;
    int pin_max_digits;
};

// How giving a job its answers ended.
enum ReleaseOutcome {
    RELEASE_DONE,         // the scheduler took them and runs the job
    RELEASE_MOVED,        // the job is on another queue now (moved_to); nothing was sent
    RELEASE_NOT_WAITING,  // it waits for a PIN no longer; nothing was sent
    RELEASE_REFUSED,      // the scheduler refused them or could not be asked (cupsLastError)
};

// A job of the user's that waits for its PIN. The title is the client's,
// the queue the last part of its URI, each made fit to show (ShownText.h).
struct WaitingJob {
    int id;
    char title[256];
    char queue[128];
};

// How a job stands: its job-state, and the message of its end (the job's
// job-printer-state-message, else, for a job stopped or aborted, its
// queue's printer-state-message).
struct JobOutcome {
    int state;
    char message[512];
};

// Connects to the scheduler for the requests below.
bool connectToScheduler();
void disconnectFromScheduler();

// Writes one line "QUEUE-ID TITLE" to standard output for each of the user's
// jobs that wait for their PIN, in the order the scheduler gives them, in
// the terminal's character set.
bool listJobsWaitingForPin(const char* user);

// Calls found for each of the user's jobs that wait for their PIN.
bool forEachJobWaitingForPin(const char* user, void (*found)(const WaitingJob&, void*),
                             void* context);

// How the job stands now.
bool findJobOutcome(int job_id, const char* user, JobOutcome* outcome);

// The queue a job waits on for its PIN; false (said) when there is no such
// job or it does not wait for a PIN.
bool findPinQueue(int job_id, const char* user, PinQueue* queue);

// Sends the answers, one for each keyword of what the queue asks for and in
// its order, with CUPS-Authenticate-Job, once the job is seen to wait on
// that queue still, and the queue to ask for a PIN: a job moved meanwhile
// is not given a PIN typed for another queue. Says why it sent nothing,
// naming the queue a moved job is on (moved_to, 128 bytes).
ReleaseOutcome authenticateJob(int job_id, const char* user, const PinQueue& queue,
                               const char* const* answers, char* moved_to);

#endif
