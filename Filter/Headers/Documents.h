// A job that comes as several documents, one after the other on one stream:
// joblog hands the filter a job of several documents whole (cupsd runs a
// job's backend once, for all its documents), where one of them may have
// passed no filter of cupsd's. Each document a PostScript printer takes for
// a job of its own, after a Control-D (with which CUPS's pstops ends each
// document), must be locked like the first: it carries the request the
// queue's own filter gave it, or gets its own here, or the job stops there.
#ifndef JOBLOG_DOCUMENTS_H
#define JOBLOG_DOCUMENTS_H

#include <stddef.h>
#include <stdio.h>

#include "JobInfo.h"

// Copies the documents from src to dest, each through spliceJob as a job of
// its own; the blank bytes between two documents go on as they are. 0 on
// success; 1 with the cause recorded in err_no, once a document failed
// (what came before it went out).
int spliceDocuments(FILE* src, FILE* dest, const JobInfo* job_info, size_t size_of_insert_str);

#endif
