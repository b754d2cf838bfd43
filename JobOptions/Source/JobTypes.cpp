// The job types' one table.
#include "JobTypes.h"

#include <stddef.h>
#include <strings.h>

// Each row of JOB_TYPE_ROWS becomes one brace initializer, so the table keeps the rows' order.
#define JOB_TYPE_ROW(...) {__VA_ARGS__},
const JobType JOB_TYPES[] = {JOB_TYPE_ROWS(JOB_TYPE_ROW)};
#undef JOB_TYPE_ROW

const int JOB_TYPE_COUNT = sizeof(JOB_TYPES) / sizeof(JOB_TYPES[0]);

// An unknown number gives the first row, which the tests show is Normal Print, so callers never
// get NULL.
const JobType* jobTypeOfCode(int code) {
    for (const JobType& job_type : JOB_TYPES)
        if (job_type.code == code) return &job_type;
    return &JOB_TYPES[0];
}

const JobType* jobTypeOfMenuItem(int menu_item) {
    for (const JobType& job_type : JOB_TYPES)
        if (job_type.menu_item == menu_item) return &job_type;
    return &JOB_TYPES[0];
}

// Unlike the lookups above, no match gives NULL; case is ignored, but blanks must match exactly.
const JobType* jobTypeOfName(const char* name) {
    for (const JobType& job_type : JOB_TYPES)
        if (strcasecmp(name, job_type.value) == 0 || strcasecmp(name, job_type.keyword) == 0)
            return &job_type;
    return nullptr;
}
