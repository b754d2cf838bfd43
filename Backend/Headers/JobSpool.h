// What cupsd keeps of a job in its spool, its RequestRoot (CUPS_REQUESTROOT
// in a job's environment): the control file c%05d with the job's
// attributes, a document file d%05d-%03d for each document, and, while the
// job has answers to its queue's auth-info, a%05d. cupsd writes them as
// root, readable by root alone, and so joblog reads them.
#ifndef JOBLOG_JOBSPOOL_H
#define JOBLOG_JOBSPOOL_H

// How many documents the job has (1 where the spool cannot be looked at).
int spoolDocumentCount(const char* request_root, const char* job_id);

// Whether the answers the spool keeps for the job were written before the
// job was made: cupsd reads a job's a-file back whenever it loads the job,
// and one that a crash left behind for another job of the same ID (cupsd
// forgot that job, and gave its ID again) would hand the new job someone
// else's PIN. False where the spool holds no answers or no control file
// (the job has not been written since it was made: its answers are its own).
bool spoolAnswersPredateJob(const char* request_root, const char* job_id);

#endif
