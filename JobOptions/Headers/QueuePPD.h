// The queue's PPD as CUPS's own filters read it: the queue's defaults marked,
// then the job's options over them. Where a queue's PPD is, and what its
// model takes, the filter, joblog, joblog-pin and the agent read here.
#ifndef JOBLOG_QUEUEPPD_H
#define JOBLOG_QUEUEPPD_H

#include <cups/cups.h>

typedef struct QueuePPD QueuePPD;

// NULL when the file cannot be opened or is no PPD.
QueuePPD* openQueuePPD(const char* ppd_path, int num_options, cups_option_t* options);

// The PPD of a queue of the scheduler at the other end of http, fetched
// from it, with the queue's defaults marked; NULL when it has none or it
// cannot be fetched.
QueuePPD* openSchedulerQueuePPD(http_t* http, const char* queue);
void closeQueuePPD(QueuePPD* ppd);

// The marked choice of the option: its keyword, or for a custom choice the
// value of the custom parameter named after the option's last name component
// (UserID for com.zelvo.pm.UserID). NULL when the PPD has no such option or
// no value. Valid until closeQueuePPD.
const char* markedValue(QueuePPD* ppd, const char* option_name);

// The digit range of the option's custom passcode parameter; 0 when the PPD
// gives none.
int passcodeLength(QueuePPD* ppd, const char* option_name, int* min_digits, int* max_digits);

#endif
