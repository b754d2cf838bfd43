// joblog: a CUPS backend that wraps the printer's own, named by the device URI
// after "joblog:" (joblog:socket://printer.example:9100). On a queue that asks
// for a password (auth-info-required), a job that brought no PIN waits for
// it: joblog exits with CUPS_BACKEND_AUTH_REQUIRED, and cupsd holds the job
// until its PIN is given. Every other job goes to the real backend.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cups/backend.h>

#include "JobInfo.h"
#include "RealBackend.h"

static const char* environmentOr(const char* name, const char* fallback);
static int waitsForPIN(int argc, char* argv[]);
static void reportFailure(int failure, const RealBackend* backend);

int main(int argc, char* argv[]) {
    RealBackend backend;
    int failure;

    // Asked to discover devices: a wrapper has none of its own.
    if (argc == 1) return CUPS_BACKEND_OK;
    if (argc < 6 || argc > 7) {
        fputs("Usage: joblog job-id user title copies options [file]\n", stderr);
        return CUPS_BACKEND_FAILED;
    }

    // A queue set up wrongly stops before anyone is asked for a PIN.
    failure = findRealBackend(getenv("DEVICE_URI"),
                              environmentOr("CUPS_SERVERBIN", JOBLOG_CUPS_SERVERBIN), &backend);
    if (failure != REAL_BACKEND_OK) goto fail;

    // The job waits before a byte of it is read or the printer is reached.
    if (waitsForPIN(argc, argv)) {
        fprintf(stderr, "INFO: The job waits for its PIN; give it with: joblog-pin %s\n", argv[1]);
        return CUPS_BACKEND_AUTH_REQUIRED;
    }

    // Returns only when the real backend could not be started.
    failure =
        runRealBackend(&backend, argv, environmentOr("CUPS_SERVERROOT", JOBLOG_CUPS_SERVERROOT));

fail:
    reportFailure(failure, &backend);
    return CUPS_BACKEND_STOP;
}

static const char* environmentOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The queue asks for a password, and the job brought none: neither from the
// person who printed (cupsd sets AUTH_PASSWORD once the job is authenticated)
// nor among its own options. The filter's rule, which the filter follows too.
static int waitsForPIN(int argc, char* argv[]) {
    JobInfo* job_info = CreateJobInfo(argc, argv);
    // Without memory to look, the job waits rather than print in the open.
    if (job_info == nullptr) return authInfoNames(getenv(AUTH_INFO_REQUIRED), AUTH_INFO_PASSWORD);
    loadPrintTimeCredentials(job_info, getenv("DEVICE_URI"), getenv(AUTH_INFO_REQUIRED),
                             getenv(AUTH_USER_NAME), getenv(AUTH_PASSWORD));
    int waits = waitsForPin(job_info);
    DisposeJobInfo(job_info);
    return waits;
}

// One line for the scheduler's log and the queue's state message. The URI
// itself stays out of it: it may hold the printer's credentials.
static void reportFailure(int failure, const RealBackend* backend) {
    const char* system_text = strerror(errno);
    switch (failure) {
        case REAL_BACKEND_NO_URI:
            fputs(
                "ERROR: The device URI names no printer after joblog:; "
                "set it to joblog: followed by the printer's own URI\n",
                stderr);
            break;
        case REAL_BACKEND_MISSING:
            fprintf(stderr, "ERROR: Cannot find the backend %s: %s\n", backend->path, system_text);
            break;
        case REAL_BACKEND_INSECURE:
            fprintf(stderr,
                    "ERROR: %s is not root's or others may write it; "
                    "CUPS runs no such backend\n",
                    backend->path);
            break;
        case REAL_BACKEND_NO_CUPS_USER:
            fputs(
                "ERROR: No user to run the backend as: the User or Group of "
                "cups-files.conf is unknown\n",
                stderr);
            break;
        case REAL_BACKEND_SWITCH_USER:
            fprintf(stderr, "ERROR: Cannot run %s as CUPS's user: %s\n", backend->path,
                    system_text);
            break;
        default: fprintf(stderr, "ERROR: Cannot run %s: %s\n", backend->path, system_text); break;
    }
}
