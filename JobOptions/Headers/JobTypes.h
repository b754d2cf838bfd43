// The job types, one table for every part: the name each side gives a type
// (the PPD's keyword, the value the pane writes, the words people read), its
// number on each side (the filter's code, the pane's popup item: two
// numberings, joined only by the names), and what the type takes. Adding a
// job type adds a row here, its snippet (Filter/Source/InsertString.cpp),
// its choice in the PPD template (Filter/PPD/make-ppds.sh) and its popup
// item and strings in the pane's nib.
#ifndef JOBLOG_JOBTYPES_H
#define JOBLOG_JOBTYPES_H

// The filter's job type codes.
#define JOB_TYPE_NORMAL_PRINT 1
#define JOB_TYPE_LOCKED_PRINT 2
#define JOB_TYPE_SAMPLE_PRINT 3
#define JOB_TYPE_DOCUMENT_SERVER 4
#define JOB_TYPE_PAUSED_PRINT 5
#define JOB_TYPE_SAVED_PRINT 6
#define JOB_TYPE_SAVE_DOCUMENT_PRINT 7

// The pane's job types, numbered as the items of its job type popup.
enum {
    kJobTypeNormalPrint = 1,
    kJobTypeSamplePrint = 2,
    kJobTypeLockedPrint = 3,
    kJobTypePausedPrint = 4,
    kJobTypeSavedPrint = 5,
    kJobTypeSaveDocumentPrint = 6,
    kJobTypeDocumentServer = 7
};

// What the pane asks of a field when it commits the job's values.
enum PaneFieldTest {
    PANE_NOT_TESTED,
    PANE_NOT_EMPTY,             // any text but the empty one
    PANE_KEEPS_RULE,            // the field's characters and length
    PANE_KEEPS_RULE_WHEN_GIVEN  // the empty text, or one that keeps the rule
};

// The table, one row per job type in the order of the pane's popup, as an
// X macro so that the pane can make constant CFStrings of its texts. Each
// row: X(filter code, pane item, PPD keyword, the value the pane writes, the
// name in words, takes a password, is stored (may go without a password),
// needs a file name, needs a document server, the pane's test of the user
// ID, of the password, the translator's note on the pane's summary text).
#define JOB_TYPE_ROWS(X)                                                                          \
    X(JOB_TYPE_NORMAL_PRINT, kJobTypeNormalPrint, "Normal", "Normal", "Normal Print", 0, 0, 0, 0, \
      PANE_KEEPS_RULE, PANE_NOT_TESTED, "Summary-Normal Print")                                   \
    X(JOB_TYPE_SAMPLE_PRINT, kJobTypeSamplePrint, "SamplePrint", "Sample Print", "Sample Print",  \
      0, 0, 0, 0, PANE_NOT_EMPTY, PANE_NOT_TESTED, "Summary-Sample Print")                        \
    X(JOB_TYPE_LOCKED_PRINT, kJobTypeLockedPrint, "LockedPrint", "Locked Print", "Locked Print",  \
      1, 0, 0, 0, PANE_NOT_EMPTY, PANE_KEEPS_RULE, "Summary-Locked Print")                        \
    X(JOB_TYPE_PAUSED_PRINT, kJobTypePausedPrint, "PausedPrint", "Paused Print", "Paused Print",  \
      0, 0, 1, 0, PANE_NOT_EMPTY, PANE_KEEPS_RULE_WHEN_GIVEN, "Summary-Paused Print")             \
    X(JOB_TYPE_SAVED_PRINT, kJobTypeSavedPrint, "SavedPrint", "Saved Print", "Saved Print", 1, 1, \
      1, 0, PANE_NOT_EMPTY, PANE_KEEPS_RULE_WHEN_GIVEN, "Summary-Saved Print")                    \
    X(JOB_TYPE_SAVE_DOCUMENT_PRINT, kJobTypeSaveDocumentPrint, "SaveDocumentPrint",               \
      "Save Document Print", "Save Document Print", 1, 1, 1, 0, PANE_NOT_EMPTY,                   \
      PANE_KEEPS_RULE_WHEN_GIVEN, "Summary-Sav2 Print")                                           \
    X(JOB_TYPE_DOCUMENT_SERVER, kJobTypeDocumentServer, "DocumentServer", "Document Server",      \
      "Document Server", 1, 1, 1, 1, PANE_KEEPS_RULE, PANE_KEEPS_RULE_WHEN_GIVEN,                 \
      "Summary-Document Server")

typedef struct JobType {
    int code;                   // the filter's JOB_TYPE_*
    int menu_item;              // the pane's kJobType*
    const char* keyword;        // the PPD's choice: "LockedPrint"
    const char* value;          // what the pane writes: "Locked Print" ("Normal" for Normal Print)
    const char* name;           // in words: "Locked Print", "Normal Print"
    int takes_password;         // locked or stored behind a password
    int is_stored;              // stored on the printer: may go without a password
    int needs_file_name;        // held or stored under a file name
    int needs_document_server;  // offered only by printers with a document server
    enum PaneFieldTest pane_user_id_test;
    enum PaneFieldTest pane_password_test;
    const char* pane_summary_note;
} JobType;

// Every job type, in the order of the pane's popup.
extern const JobType JOB_TYPES[];
extern const int JOB_TYPE_COUNT;

// The row of a filter code, or of a pane item; Normal Print's for any number
// that names none.
const JobType* jobTypeOfCode(int code);
const JobType* jobTypeOfMenuItem(int menu_item);

// The row a job type name names: the pane's value or the PPD's keyword, in
// any letter case; NULL for none.
const JobType* jobTypeOfName(const char* name);

#endif
