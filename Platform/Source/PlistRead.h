// Reads a property list in the two forms the platform's own files take, XML
// and binary, with libplist. One home for the call whose signature changed
// between libplist releases (see Platform/CMakeLists.txt).
#ifndef JOBLOG_STANDIN_PLISTREAD_H
#define JOBLOG_STANDIN_PLISTREAD_H

#include <plist/plist.h>

#include <string>

namespace standin {

// The tree of an XML or binary property list, which the caller frees with
// plist_free; NULL with a reason in *problem for anything else, JSON and
// OpenStep text among it.
plist_t ReadPlist(const std::string& bytes, std::string* problem);

}  // namespace standin

#endif
