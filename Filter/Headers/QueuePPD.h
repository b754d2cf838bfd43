// The queue's PPD as CUPS's own filters read it: the queue's defaults marked,
// then the job's options over them.
#ifndef JOBLOG_QUEUEPPD_H
#define JOBLOG_QUEUEPPD_H

#include <cups/cups.h>

typedef struct QueuePPD QueuePPD;

// NULL when the file cannot be opened or is no PPD.
QueuePPD* openQueuePPD(const char* ppd_path, int num_options, cups_option_t* options);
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
