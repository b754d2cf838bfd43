// joblog: a CUPS backend that wraps the printer's own, named by the device URI
// after "joblog:" (joblog:socket://printer.example:9100). On a queue that asks
// for a password (auth-info-required), a job that brought no PIN waits for
// it: joblog exits with CUPS_BACKEND_AUTH_REQUIRED, and cupsd holds the job
// until its PIN is given. Every other job goes to the real backend, through
// joblogfilter where cupsd ran no filter for it (a raw job), so that no job
// reaches the printer without its Job Log request.
#include <stdio.h>
#include <stdlib.h>

#include <cups/backend.h>

#include "FilterInFront.h"
#include "JobValues.h"
#include "RealBackend.h"

static const char* environmentOr(const char* name, const char* fallback);
static bool jobWaitsForPin(char* argv[]);

int main(int argc, char* argv[]) {
    RealBackend backend;
    const char* serverbin = environmentOr("CUPS_SERVERBIN", JOBLOG_CUPS_SERVERBIN);
    const char* server_root = environmentOr("CUPS_SERVERROOT", JOBLOG_CUPS_SERVERROOT);

    // Asked to discover devices: a wrapper has none of its own.
    if (argc == 1) return CUPS_BACKEND_OK;
    if (argc < 6 || argc > 7) {
        fputs("Usage: joblog job-id user title copies options [file]\n", stderr);
        return CUPS_BACKEND_FAILED;
    }

    // A queue set up wrongly stops before anyone is asked for a PIN.
    RealBackendFailure failure = findRealBackend(getenv("DEVICE_URI"), serverbin, &backend);
    if (failure != REAL_BACKEND_OK) {
        reportRealBackendFailure(failure, &backend);
        return CUPS_BACKEND_STOP;
    }

    // The job waits before a byte of it is read or the printer is reached.
    if (jobWaitsForPin(argv)) {
        fprintf(stderr, "INFO: The job waits for its PIN; give it with: joblog-pin %s\n", argv[1]);
        return CUPS_BACKEND_AUTH_REQUIRED;
    }

    // A job that no filter of the queue saw gets its request here.
    if (!wentThroughFilter()) return runBehindFilter(&backend, argc, argv, serverbin, server_root);

    // Returns only when the real backend could not be started.
    reportRealBackendFailure(runRealBackend(&backend, argv, server_root), &backend);
    return CUPS_BACKEND_STOP;
}

static const char* environmentOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The queue asks for a password, and the job brought none: neither from the
// person who printed (cupsd sets AUTH_PASSWORD once the job is authenticated)
// nor among its own options. The job options' rule, which the filter follows
// too.
static bool jobWaitsForPin(char* argv[]) {
    cups_option_t* options = nullptr;
    int num_options = cupsParseOptions(argv[5], 0, &options);
    JobValues values = jobValuesOf(num_options, options, argv[2]);
    takePrintTimeCredentials(&values, getenv("DEVICE_URI"), getenv(AUTH_INFO_REQUIRED),
                             getenv(AUTH_USER_NAME), getenv(AUTH_PASSWORD));
    bool waits = waitsForPin(&values);
    cupsFreeOptions(num_options, options);
    return waits;
}
