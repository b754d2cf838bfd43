// Every byte the filter passes on to the printer goes through here. On a PJL
// printer the Universal Exit Language sequence (the UEL, ESC %-12345X) ends
// the job wherever it stands, in a comment or a string alike: what follows
// it is a job of its own, outside the lock in front of this one. So the
// output of a job that is held or must be locked stops in front of a UEL
// with anything after it. A UEL that ends the job is how drivers end one,
// and goes out.
#ifndef JOBLOG_JOBOUTPUT_H
#define JOBLOG_JOBOUTPUT_H

#include <stddef.h>
#include <stdio.h>

typedef struct JobOutput {
    FILE* dest;
    int stops_at_uel;  // the job is held or must be locked
    // The last bytes passed in are the UEL's first this many, held back
    // until the bytes after them tell: a UEL cut by a block's end, or by
    // the end of a held job's header, is found all the same.
    size_t uel_matched;
} JobOutput;

void startJobOutput(JobOutput* output, FILE* dest, int stops_at_uel);

// Passes length bytes on. 0 on success; 1 with ERR_WRITE_OUTPUT recorded,
// or with ERR_PJL_END_OF_JOB when a UEL has a byte after it: nothing from
// the UEL on goes out. dest is not flushed.
int writeOutput(JobOutput* output, const char* bytes, size_t length);

// The job has ended: what was held back (a UEL that ends the job, or the
// beginning of one) goes out. 0 on success; 1 with ERR_WRITE_OUTPUT
// recorded.
int endOutput(JobOutput* output);

#endif
