// Whether the scheduler that runs joblog keeps a queue that asks for the PIN
// to its promise, read from its configuration as cupsd reads it (cupsd.conf,
// printers.conf, classes.conf in its server root):
// - the queue's operation policy makes whoever releases, holds, moves,
//   restarts, changes or cancels a job authenticate as its owner (or an
//   administrator): with the stock policy cupsd takes the owner from the name
//   a client gives, and anyone could release a job under a PIN of their own;
// - the policy asks no one for a password to print: cupsd keeps the login a
//   client printed with as the job's answer to the queue, its "PIN";
// - the scheduler writes its state to disk at once (DirtyCleanInterval 0),
//   so that a crash forgets no job and reuses no job's ID.
// Backend/joblog-policy.conf is such a set-up.
#ifndef JOBLOG_SCHEDULERSETUP_H
#define JOBLOG_SCHEDULERSETUP_H

#include <stddef.h>

enum SetupFault {
    SETUP_OK,
    SETUP_UNREADABLE,      // cupsd.conf cannot be read (errno)
    SETUP_NO_QUEUE,        // the queue is not in printers.conf (classes.conf)
    SETUP_NO_POLICY,       // the queue's policy is not in cupsd.conf
    SETUP_TRUSTS_NAMES,    // an operation on a job goes without authentication
    SETUP_LOGIN_TO_PRINT,  // printing asks for a login with a password
    SETUP_DIRTY_INTERVAL,  // DirtyCleanInterval is not 0
};

struct SchedulerSetup {
    SetupFault fault;
    char policy[128];    // the queue's policy
    char operation[64];  // the operation the fault is about
    int system_error;    // errno, for SETUP_UNREADABLE
};

// The set-up of the queue (printers.conf) or, for a job queued on a class,
// of the class (classes.conf), whose policy governs the operations on the job.
SchedulerSetup checkSchedulerSetup(const char* server_root, const char* printer,
                                   const char* class_name);

// The fault's one ERROR: line on standard error, naming what to change.
void reportSchedulerSetup(const SchedulerSetup& setup);

#endif
