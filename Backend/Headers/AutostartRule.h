// Whether the agent, started by the session's autostart, stands aside:
// system-config-printer's applet (print-applet.desktop) prompts for a
// held job's credentials itself, and a user must not be asked twice. The
// applet is taken to run where its autostart entry would start it: found
// in the XDG autostart directories, not hidden, and shown on this desktop
// (XDG_CURRENT_DESKTOP against its OnlyShowIn and NotShowIn). GNOME, which
// prompts itself, is left out by the agent's own entry (NotShowIn=GNOME).
#ifndef JOBLOG_AUTOSTARTRULE_H
#define JOBLOG_AUTOSTARTRULE_H

constexpr const char* PRINT_APPLET_ENTRY = "print-applet.desktop";

// The path of the applet's entry that would start it here, or "" when none.
bool printAppletStartsHere(char* path, unsigned long size);

#endif
