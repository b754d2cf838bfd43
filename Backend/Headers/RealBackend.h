// The printer's own backend that joblog wraps: named by the device URI after
// "joblog:" (JOBLOG_BACKEND_SCHEME, JobInfo.h), found in CUPS's backend
// directory, checked as cupsd checks a backend, and run in joblog's place
// (the same process, so its exit status and the signals cupsd sends reach
// cupsd and the backend as if unwrapped).
#ifndef JOBLOG_REALBACKEND_H
#define JOBLOG_REALBACKEND_H

#include <limits.h>

// Failures, each with its line and exit status in joblog's main.
#define REAL_BACKEND_OK 0
#define REAL_BACKEND_NO_URI 1        // no real URI after "joblog:", or no scheme in it
#define REAL_BACKEND_MISSING 2       // no such backend (errno)
#define REAL_BACKEND_INSECURE 3      // owned by another user than root, or writable by others
#define REAL_BACKEND_NO_CUPS_USER 4  // the user cupsd runs backends as is unknown
#define REAL_BACKEND_SWITCH_USER 5   // cannot become that user (errno)
#define REAL_BACKEND_EXEC 6          // exec failed (errno)

#define URI_SIZE 1024
#define SCHEME_SIZE 64

typedef struct RealBackend {
    const char* uri;               // the real URI, credentials and all; borrowed
    char sanitized_uri[URI_SIZE];  // the same without "user:password@", for argv[0]
    char scheme[SCHEME_SIZE];      // "socket" of "socket://printer.example"
    char path[PATH_MAX];           // CUPS_SERVERBIN/backend/scheme
    int runs_as_root;              // cupsd would run it as root: no write or execute
                                   // permission for others, no write for the group
} RealBackend;

// Finds the backend for the device URI joblog runs with (DEVICE_URI), in
// serverbin's backend directory. Run as root, joblog takes only a backend
// that cupsd would run: a regular file owned by root that neither the group
// nor others may write. Returns REAL_BACKEND_OK or the failure.
int findRealBackend(const char* device_uri, const char* serverbin, RealBackend* backend);

// Runs the backend with joblog's arguments and environment, the real URI as
// DEVICE_URI and its sanitized form as argv[0]. Run as root, joblog first
// becomes the user and group that cupsd runs backends as (cups-files.conf's
// User and Group in server_root, else lp), unless cupsd would run this
// backend as root. Returns only on failure, with the failure.
int runRealBackend(const RealBackend* backend, char* argv[], const char* server_root);

#endif
