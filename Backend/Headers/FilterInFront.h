// A job that reaches joblog without having gone through joblogfilter, whole
// or in part: cupsd runs no filter for a raw job (lp -o raw), for one whose
// type it cannot tell (application/octet-stream), nor on a queue without a
// PPD; and it tells a job's backend the type of its first document alone,
// so that a document after it may come raw. Such a job goes through
// joblogfilter here, in front of the real backend, so that it reaches the
// printer with its Job Log request, locked where it must be, or not at all.
#ifndef JOBLOG_FILTERINFRONT_H
#define JOBLOG_FILTERINFRONT_H

#include "RealBackend.h"

// Whether cupsd ran the queue's filters for the job and joblogfilter was
// the last: the job then has the type joblogfilter writes
// (FINAL_CONTENT_TYPE).
bool wentThroughFilter();

// Runs joblogfilter on the job (argv[6] or standard input), as cupsd's user
// and with joblog's environment, and the real backend on what it writes,
// with joblog's other arguments. A job in a file is written as many times
// as it has copies, and the backend told of one: from a pipe a backend
// sends what comes. (A document the queue's filters made already carries
// its request, which the filter passes on as it is.) cupsd's SIGTERM (the
// job canceled) reaches the filter and the backend. Returns the exit status
// for cupsd: the backend's where it failed; CUPS_BACKEND_CANCEL where the
// filter failed (its ERROR: line says why; nothing, or for a Normal job
// nothing past its snippet's place, went to the printer);
// CUPS_BACKEND_STOP where a program could not be found (one ERROR: line).
int runBehindFilter(const RealBackend* backend, int argc, char* argv[], const char* serverbin,
                    const char* server_root);

#endif
