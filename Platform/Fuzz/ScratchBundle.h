// A bundle directory of the fuzz targets' own, under $TMPDIR, into which each
// input is written as one of the bundle's files, so the stand-in reads it the
// way it reads a real bundle's: by path, through CFPlugInCreate.
#ifndef JOBLOG_PLATFORM_FUZZ_SCRATCHBUNDLE_H
#define JOBLOG_PLATFORM_FUZZ_SCRATCHBUNDLE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "JobLogPlatform.h"

namespace scratch {

// Makes the directory (once per process; removed at exit) with a minimal
// Contents/Info.plist and Contents/Resources/en.lproj, and makes English the
// user's language.
void MakeBundle();
// Writes the bytes to the file at this path inside the bundle.
void WriteFile(const std::string& relativePath, const uint8_t* data, size_t size);
// A new bundle object for the directory, or NULL when the stand-in refuses
// it; the caller releases it.
CFBundleRef CreateBundle();

}  // namespace scratch

#endif
