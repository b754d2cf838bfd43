// The Job Log pane's job types, numbered as the items of its job type popup.
// The pane's own table (CJobLogPDE.cpp) gives each its ticket value, summary
// text and the fields it uses and requires; tests take the numbers from here.
#ifndef JOBLOG_JOBTYPES_H
#define JOBLOG_JOBTYPES_H

enum {
    kJobTypeNormalPrint = 1,
    kJobTypeSamplePrint = 2,
    kJobTypeLockedPrint = 3,
    kJobTypePausedPrint = 4,
    kJobTypeSavedPrint = 5,
    kJobTypeSaveDocumentPrint = 6,
    kJobTypeDocumentServer = 7
};

#endif
