// The copy loop of the filter as a function of two streams, so that the
// filter's main and any in-process driver (a fuzz target) run the same code.
#ifndef JOBLOG_SPLICE_H
#define JOBLOG_SPLICE_H

#include <stddef.h>
#include <stdio.h>

#include "JobInfo.h"

// Copies the job from src to dest and puts the snippet of the job's type in
// front of the first line that begins with the marker (or after a held job's
// first line); a job that carries a snippet already goes through unchanged.
// A job that is held or must be locked stops in front of a PJL end of job
// with more after it (ERR_PJL_END_OF_JOB).
// size_of_insert_str is the snippet buffer's size (insertStringSizeForJob).
// 0 on success; 1 with the cause recorded in err_no on failure, leaving what
// was written before the failure in dest. dest is not flushed.
int spliceJob(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str);

// Reads the job to its end and passes none of it on. 0 on success; 1 with
// ERR_READ_INPUT or ERR_MEMORY recorded.
int discardJob(FILE* src);

#endif
