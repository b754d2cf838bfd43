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

// What the queue of a job that waits for its PIN asks for; false (said)
// when there is no such job or it does not wait for a PIN.
bool findAuthInfoRequired(int job_id, const char* user, AuthInfoRequired* required);

// Sends the answers, one for each keyword of what the queue asks for and in
// its order, with CUPS-Authenticate-Job.
bool authenticateJob(int job_id, const char* user, const AuthInfoRequired& required,
                     const char* const* answers);

#endif
