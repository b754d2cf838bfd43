// Looking at a job's files in cupsd's spool.
#include "JobSpool.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cups/cups.h>
#include <cups/file.h>

// A spool file's path, cupsd's way: its kind ('a', 'c', 'd') and the job's
// number, and for a document its number from 1.
static bool spoolPath(const char* request_root, const char* job_id, char kind, int document,
                      char* path, size_t size) {
    if (request_root == nullptr || job_id == nullptr) return false;
    int id = atoi(job_id);
    int length = document > 0
                     ? snprintf(path, size, "%s/%c%05d-%03d", request_root, kind, id, document)
                     : snprintf(path, size, "%s/%c%05d", request_root, kind, id);
    return id > 0 && length > 0 && static_cast<size_t>(length) < size;
}

int spoolDocumentCount(const char* request_root, const char* job_id) {
    char path[4096];
    struct stat info;
    int count = 0;
    while (spoolPath(request_root, job_id, 'd', count + 1, path, sizeof(path)) &&
           stat(path, &info) == 0)
        ++count;
    return count > 0 ? count : 1;
}

// The job's time-at-creation, from its control file; 0 where it has none.
static long creationTime(const char* path) {
    cups_file_t* file = cupsFileOpen(path, "r");
    if (file == nullptr) return 0;
    ipp_t* attributes = ippNew();
    long created = 0;
    if (ippReadIO(file, reinterpret_cast<ipp_iocb_t>(cupsFileRead), 1, nullptr, attributes) ==
        IPP_STATE_DATA)
        created =
            ippGetInteger(ippFindAttribute(attributes, "time-at-creation", IPP_TAG_INTEGER), 0);
    ippDelete(attributes);
    cupsFileClose(file);
    return created;
}

bool spoolAnswersPredateJob(const char* request_root, const char* job_id) {
    char answers[4096], control[4096];
    struct stat info;
    if (!spoolPath(request_root, job_id, 'a', 0, answers, sizeof(answers)) ||
        !spoolPath(request_root, job_id, 'c', 0, control, sizeof(control)) ||
        stat(answers, &info) != 0)
        return false;
    long created = creationTime(control);
    return created > 0 && info.st_mtime < created;
}
