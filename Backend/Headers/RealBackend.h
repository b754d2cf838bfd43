// The printer's own backend that joblog wraps: named by the device URI after
// "joblog:" (JOBLOG_BACKEND_SCHEME, JobInfo.h), found in CUPS's backend
// directory, checked as cupsd checks a backend, and run in joblog's place
// (the same process, so its exit status and the signals cupsd sends reach
// cupsd and the backend as if unwrapped).
#ifndef JOBLOG_REALBACKEND_H
#define JOBLOG_REALBACKEND_H

#include <limits.h>

#include <cups/http.h>

// Failures, each with its one line in reportRealBackendFailure; joblog
// stops the queue for every one of them (the queue is set up wrongly).
enum RealBackendFailure {
    REAL_BACKEND_OK,
    REAL_BACKEND_NO_URI,        // no real URI after "joblog:", or no scheme in it
    REAL_BACKEND_LONG_URI,      // the device URI is longer than CUPS keeps one
    REAL_BACKEND_BAD_URI,       // libcups cannot read the real URI
    REAL_BACKEND_MISSING,       // no such backend (errno)
    REAL_BACKEND_INSECURE,      // owned by another user than root, or writable by others
    REAL_BACKEND_NO_CUPS_USER,  // the user cupsd runs backends as is unknown
    REAL_BACKEND_SWITCH_USER,   // cannot become that user (errno)
    REAL_BACKEND_EXEC           // exec failed (errno)
};

constexpr size_t SCHEME_SIZE = 64;

struct RealBackend {
    const char* uri;                   // the real URI, credentials and all; borrowed
    char sanitized_uri[HTTP_MAX_URI];  // the same without "user:password@", for argv[0]
    char scheme[SCHEME_SIZE];          // "socket" of "socket://printer.example"
    char path[PATH_MAX];               // CUPS_SERVERBIN/backend/scheme
    bool runs_as_root;                 // cupsd would run it as root: no write or execute
                                       // permission for others, no write for the group
};

// Finds the backend for the device URI joblog runs with (DEVICE_URI), in
// serverbin's backend directory. Run as root, joblog takes only a backend
// that cupsd would run: a regular file owned by root that neither the group
// nor others may write. Returns REAL_BACKEND_OK or the failure.
RealBackendFailure findRealBackend(const char* device_uri, const char* serverbin,
                                   RealBackend* backend);

// Whether cupsd would run the program at path from its server directory:
// run as root, a regular file owned by root that neither its group nor
// others may write. False with errno set when there is no such file, with
// errno 0 when there is one that cupsd would not run.
bool isTrustedProgram(const char* path);

// As root, becomes the user and group that cupsd runs filters and backends
// as (cups-files.conf's User and Group in server_root, else lp), with that
// group as its only group. Returns REAL_BACKEND_OK or the failure.
RealBackendFailure becomeCupsUser(const char* server_root);

// Runs the backend with joblog's arguments and environment, the real URI as
// DEVICE_URI and its sanitized form as argv[0]. The PIN and user name the
// queue asked for stay behind: they are the filter's, and a backend would
// answer a server's login challenge with them. Run as root, joblog first
// becomes cupsd's user (becomeCupsUser), unless cupsd would run this
// backend as root. Returns only on failure, with the failure.
RealBackendFailure runRealBackend(const RealBackend* backend, char* argv[],
                                  const char* server_root);

// The failure's one line on standard error, for the scheduler's log and
// the queue's state message. The URI itself stays out of it: it may hold
// the printer's credentials.
void reportRealBackendFailure(RealBackendFailure failure, const RealBackend* backend);

#endif
