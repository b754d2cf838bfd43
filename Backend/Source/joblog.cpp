// joblog: a CUPS backend that wraps the printer's own, named by the device URI
// after "joblog:" (joblog:socket://printer.example:9100). On a queue that asks
// for a password (auth-info-required), a job without its owner's PIN waits
// for it: joblog exits with CUPS_BACKEND_AUTH_REQUIRED, and cupsd holds the
// job until its PIN is given. Every other job goes to the real backend,
// through joblogfilter where cupsd ran no filter for it (a raw job) or for
// some of its documents, so that no job reaches the printer without its Job
// Log request.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <cups/backend.h>

#include "FilterInFront.h"
#include "JobSpool.h"
#include "JobValues.h"
#include "QueuePPD.h"
#include "RealBackend.h"
#include "SchedulerSetup.h"

static const char* environmentOr(const char* name, const char* fallback);
static JobValues readJobValues(char* argv[], cups_option_t** options);
static int holdForPin(const JobValues* values, const char* job_id);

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
    cups_option_t* options = nullptr;
    JobValues values = readJobValues(argv, &options);
    int status = CUPS_BACKEND_OK;

    // A queue that asks for the PIN holds its jobs only where no one but a
    // job's owner can release them, and a crash forgets none of them.
    if (values.queue_asks_for_pin) {
        SchedulerSetup setup = checkSchedulerSetup(server_root, getenv("PRINTER"), getenv("CLASS"));
        if (setup.fault != SETUP_OK) {
            reportSchedulerSetup(setup);
            status = CUPS_BACKEND_STOP;
        }
    }

    // The job waits before any of it reaches the printer.
    if (status == CUPS_BACKEND_OK && waitsForPin(&values)) status = holdForPin(&values, argv[1]);
    cupsFreeOptions(values.num_options, options);
    if (status != CUPS_BACKEND_OK) return status;

    // A job that no filter of the queue saw, all or in part, gets its
    // request here: cupsd hands a job's backend the type of its first
    // document only, and the documents after it come as they were sent.
    int documents = spoolDocumentCount(getenv("CUPS_REQUESTROOT"), argv[1]);
    if (documents > 1) setenv(JOBLOG_DOCUMENTS, std::to_string(documents).c_str(), 1);
    if (!wentThroughFilter() || documents > 1)
        return runBehindFilter(&backend, argc, argv, serverbin, server_root);

    // Returns only when the real backend could not be started.
    reportRealBackendFailure(runRealBackend(&backend, argv, server_root), &backend);
    return CUPS_BACKEND_STOP;
}

static const char* environmentOr(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// What the job brought and what its queue asks for: its options, the model's
// password length from the queue's PPD, and the answers cupsd hands on. The
// answers are the job's only where its owner gave them for it (the job
// options' rule, which the filter follows too) and cupsd did not keep them
// from before the job was made. The options stay for the values to borrow.
static JobValues readJobValues(char* argv[], cups_option_t** options) {
    int num_options = cupsParseOptions(argv[5], 0, options);
    JobValues values = jobValuesOf(num_options, *options, argv[2]);
    const char* ppd_path = getenv("PPD");
    QueuePPD* ppd = ppd_path != nullptr ? openQueuePPD(ppd_path, 0, nullptr) : nullptr;
    if (ppd != nullptr) {
        passcodeLength(ppd, OPTION_PASSWORD, &values.pin_min_digits, &values.pin_max_digits);
        closeQueuePPD(ppd);
    }
    PrintTimeCredentials credentials = printTimeCredentialsOfEnvironment();
    takePrintTimeCredentials(&values, &credentials);
    if (pinTypedAtPrinting(&values) && spoolAnswersPredateJob(getenv("CUPS_REQUESTROOT"), argv[1]))
        refusePrintTimeCredentials(&values, PIN_STALE);
    return values;
}

// What the job's list says of a job that waits: how to give its PIN, and
// why the one it was given was not taken. The first line cupsd clears once
// it holds the job; an error line stays the job's message until it runs.
static void sayWhyItWaits(const JobValues* values, const char* job_id) {
    switch (values->pin_refusal) {
        case PIN_NOT_FOR_MODEL: {
            char rule[128];
            describePinForModel(rule, sizeof(rule), values->pin_min_digits, values->pin_max_digits);
            fprintf(stderr, "ERROR: %s; the job waits for it: joblog-pin %s\n", rule, job_id);
            break;
        }
        case PIN_NOT_OWNERS:
            fprintf(stderr,
                    "ERROR: Only the job's owner can give its PIN; the job waits for it: "
                    "joblog-pin %s\n",
                    job_id);
            break;
        case PIN_LOGIN:
            fprintf(stderr,
                    "ERROR: The scheduler handed on a login, not a PIN; the job waits for its PIN: "
                    "joblog-pin %s\n",
                    job_id);
            break;
        case PIN_STALE:
            fprintf(stderr,
                    "ERROR: The PIN the scheduler kept is older than the job; the job waits for "
                    "its own: joblog-pin %s\n",
                    job_id);
            break;
        default:
            fprintf(stderr, "INFO: The job waits for its PIN; give it with: joblog-pin %s\n",
                    job_id);
            break;
    }
}

// The job waits: nothing of it goes on. What cupsd writes to joblog is read
// to its end all the same: cupsd cancels a job of several documents whose
// backend ends before the last of them has been started.
static int holdForPin(const JobValues* values, const char* job_id) {
    char discarded[65536];
    ssize_t got;
    while ((got = read(STDIN_FILENO, discarded, sizeof(discarded))) != 0)
        if (got < 0 && errno != EINTR) break;
    sayWhyItWaits(values, job_id);
    return CUPS_BACKEND_AUTH_REQUIRED;
}
