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
#define REAL_BACKEND_OK 0
#define REAL_BACKEND_NO_URI 1        // no real URI after "joblog:", or no scheme in it
#define REAL_BACKEND_MISSING 2       // no such backend (errno)
#define REAL_BACKEND_INSECURE 3      // owned by another user than root, or writable by others
#define REAL_BACKEND_NO_CUPS_USER 4  // the user cupsd runs backends as is unknown
#define REAL_BACKEND_SWITCH_USER 5   // cannot become that user (errno)
#define REAL_BACKEND_EXEC 6          // exec failed (errno)
#define REAL_BACKEND_LONG_URI 7      // the device URI is longer than CUPS takes one
#define REAL_BACKEND_BAD_URI 8       // libcups cannot read the real URI

#define SCHEME_SIZE 64

typedef struct RealBackend {
    const char* uri;                   // the real URI, credentials and all; borrowed
    char sanitized_uri[HTTP_MAX_URI];  // the same without "user:password@", for argv[0]
    char scheme[SCHEME_SIZE];          // "socket" of "socket://printer.example"
    char path[PATH_MAX];               // CUPS_SERVERBIN/backend/scheme
    int runs_as_root;                  // cupsd would run it as root: no write or execute
                                       // permission for others, no write for the group
} RealBackend;

// Finds the backend for the device URI joblog runs with (DEVICE_URI), in
// serverbin's backend directory. Run as root, joblog takes only a backend
// that cupsd would run: a regular file owned by root that neither the group
// nor others may write. Returns REAL_BACKEND_OK or the failure.
int findRealBackend(const char* device_uri, const char* serverbin, RealBackend* backend);

// 1 when cupsd would run the program at path from its server directory:
// run as root, a regular file owned by root that neither its group nor
// others may write; 0 with errno set when there is no such file.
int isTrustedProgram(const char* path);

// As root, becomes the user and group that cupsd runs filters and backends
// as (cups-files.conf's User and Group in server_root, else lp), with that
// group as its only group. Returns REAL_BACKEND_OK or the failure.
int becomeCupsUser(const char* server_root);

// Runs the backend with joblog's arguments and environment, the real URI as
// DEVICE_URI and its sanitized form as argv[0]. The PIN and user name the
// queue asked for stay behind: they are the filter's, and a backend would
// answer a server's login challenge with them. Run as root, joblog first
// becomes cupsd's user (becomeCupsUser), unless cupsd would run this
// backend as root. Returns only on failure, with the failure.
int runRealBackend(const RealBackend* backend, char* argv[], const char* server_root);

// The failure's one line on standard error, for the scheduler's log and
// the queue's state message. The URI itself stays out of it: it may hold
// the printer's credentials.
void reportRealBackendFailure(int failure, const RealBackend* backend);

#endif
