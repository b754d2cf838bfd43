// joblog-pin's requests to the scheduler (libcups's default server: CUPS_SERVER,
// client.conf, or the local one): the user's jobs that wait for their PIN,
// what a job's queue asks for, and CUPS-Authenticate-Job, which hands the
// answers over and releases the job. Every request names the user as its
// requesting-user-name; the scheduler's policy decides what that user may do.
#ifndef JOBLOG_HELDJOBS_H
#define JOBLOG_HELDJOBS_H

#include <stdio.h>

// cupsd keeps at most three auth-info values for a job.
#define AUTH_INFO_MAX 3
#define AUTH_INFO_KEYWORD_SIZE 32

// Results besides 0 (done); on -1 cupsLastErrorString() says why.
#define HELD_JOBS_CUPS_ERROR (-1)
#define HELD_JOBS_NO_SUCH_JOB 1
#define HELD_JOBS_NOT_WAITING 2

// What a job's queue asks for, in the queue's order: the order of the
// auth-info values that release the job.
typedef struct AuthInfoRequired {
    int count;
    char keywords[AUTH_INFO_MAX][AUTH_INFO_KEYWORD_SIZE];
} AuthInfoRequired;

// Connects to the scheduler for the requests below. Returns 0, or -1 when
// it cannot be reached (libcups keeps no reliable cause).
int connectToScheduler(void);
void disconnectFromScheduler(void);

// Writes one line "QUEUE-ID TITLE" for each of the user's jobs held for
// authentication, in the order the scheduler gives them. Returns 0 or
// HELD_JOBS_CUPS_ERROR.
int listJobsWaitingForPIN(FILE* out, const char* user);

// What the queue of a job that waits for its PIN asks for. Returns 0,
// HELD_JOBS_NO_SUCH_JOB, HELD_JOBS_NOT_WAITING (held for another reason, or
// not held), or HELD_JOBS_CUPS_ERROR.
int findAuthInfoRequired(int job_id, const char* user, AuthInfoRequired* required);

// Sends the answers, one for each keyword of what the queue asks for and in
// its order, with CUPS-Authenticate-Job. Returns 0 or HELD_JOBS_CUPS_ERROR.
int authenticateJob(int job_id, const char* user, const AuthInfoRequired* required,
                    const char* const* answers);

#endif
