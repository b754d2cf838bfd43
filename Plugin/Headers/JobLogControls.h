// The Job Log pane's controls as its nib "JobLog" names them: the signature of
// their control IDs and each control's ID. The pane finds its controls by
// these, and so do pdehost's Job Log commands and the tests.
#ifndef JOBLOG_JOBLOGCONTROLS_H
#define JOBLOG_JOBLOGCONTROLS_H

#include "JobLogPlatform.h"

const OSType kJobLogSignature = 0x6A6C6F67;  // 'jlog'

enum {
    kUserIDEditTextID = 1,
    kJobTypePopupID = 2,
    kPasswordEditTextID = 3,
    kEnableUserCodeCheckBoxID = 4,
    kUserCodeEditTextID = 5,
    kFileNameEditTextID = 10,
    // The labels beside the fields, and the note beside the password.
    kUserIDLabelID = 101,
    kJobTypeLabelID = 102,
    kPasswordLabelID = 103,
    kUserCodeLabelID = 105,
    kFileNameLabelID = 110,
    kPasswordNoteID = 203
};

#endif
