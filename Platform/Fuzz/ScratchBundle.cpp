// The scratch bundle of the fuzz targets (ScratchBundle.h).
#include "ScratchBundle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzCheck.h"

namespace {

// Empty until MakeBundle runs; WriteFile and CreateBundle build every path on it, so MakeBundle
// must come first.
std::string gDirectory;  // .../joblog-fuzz.XXXXXX/Scratch.bundle

const char kInfoPlist[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict>\n"
    "<key>CFBundleIdentifier</key><string>com.zelvo.fuzz.Scratch</string>\n"
    "<key>CFBundleDevelopmentRegion</key><string>en</string>\n"
    "</dict></plist>\n";

}  // namespace

namespace scratch {

void MakeBundle() {
    // Later calls return here, so each process makes one directory and registers one exit handler.
    if (!gDirectory.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/joblog-fuzz.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern names the real directory afterwards.
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    gDirectory = pattern + "/Scratch.bundle";
    std::filesystem::create_directories(gDirectory + "/Contents/Resources/en.lproj");
    std::atexit([] {
        std::error_code ignored;
        // Removes the mkdtemp directory, the parent of Scratch.bundle, so nothing of the scratch
        // bundle is left behind.
        std::filesystem::remove_all(std::filesystem::path(gDirectory).parent_path(), ignored);
    });
    // The size minus one leaves out the string's terminating NUL.
    WriteFile("Contents/Info.plist", reinterpret_cast<const uint8_t*>(kInfoPlist),
              sizeof kInfoPlist - 1);
    // The user's language decides which .lproj the bundle reads.
    setenv("LANGUAGE", "en", 1);
}

void WriteFile(const std::string& relativePath, const uint8_t* data, size_t size) {
    // Truncating means a shorter input leaves no bytes of a longer earlier one.
    std::ofstream file(gDirectory + "/" + relativePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // Checked after close, so a failed flush counts as well as a failed write.
    FUZZ_CHECK(!file.fail(), "the scratch bundle's file can be written");
}

CFBundleRef CreateBundle() {
    CFStringRef path =
        CFStringCreateWithCString(nullptr, gDirectory.c_str(), kCFStringEncodingUTF8);
    // The final true marks the URL as a directory.
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, true);
    CFBundleRef bundle = CFPlugInCreate(nullptr, url);
    CFRelease(url);
    CFRelease(path);
    return bundle;
}

}  // namespace scratch
