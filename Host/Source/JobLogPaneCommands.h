// What pdehost knows of the Job Log pane and of no other: the signature of
// its control IDs, and the commands that choose a job type from its popup
// and switch its user code checkbox (their IDs in JobLogControls.h). The
// rest of the host drives any dialog extension.
#ifndef PDEHOST_JOBLOGPANECOMMANDS_H
#define PDEHOST_JOBLOGPANECOMMANDS_H

#include "DialogHost.h"

extern const PaneCommands kJobLogPaneCommands;

#endif
