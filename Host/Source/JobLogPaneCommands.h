// What pdehost knows of the Job Log pane and of no other: the signature of
// its control IDs, and the commands that choose a job type from its popup
// ('jlog' 2) and switch its user code checkbox ('jlog' 4). The rest of the
// host drives any dialog extension.
#ifndef PDEHOST_JOBLOGPANECOMMANDS_H
#define PDEHOST_JOBLOGPANECOMMANDS_H

#include "DialogHost.h"

extern const PaneCommands kJobLogPaneCommands;

#endif
