// File URLs: absolute POSIX paths, and reading the file one names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "CFInternal.h"

using standin::Checked;
using standin::kTypeIDURL;

// File URLs store an absolute POSIX path with trailing slashes removed, plus a directory flag, and
// two URLs are equal only when both match. CFURLCreateWithFileSystemPath makes relative paths
// absolute against the current directory. CFURLCreateDataAndPropertiesFromResource reads the named
// file whole through ReadFile and maps its errno onto CF error codes.
OpaqueCFURL::OpaqueCFURL(std::string filePath, bool directory)
    : CFObject(kTypeIDURL, false), path(std::move(filePath)), isDirectory(directory) {}

bool OpaqueCFURL::Equals(const CFObject& other) const {
    const auto& that = static_cast<const OpaqueCFURL&>(other);
    return path == that.path && isDirectory == that.isDirectory;
}

namespace standin {

CFURLRef NewFileURL(std::string absolutePath, bool isDirectory) {
    while (absolutePath.size() > 1 && absolutePath.back() == '/') absolutePath.pop_back();
    return new OpaqueCFURL(std::move(absolutePath), isDirectory);
}

const std::string& Path(CFURLRef url) {
    return Checked<OpaqueCFURL>(url, kTypeIDURL, "CFURL")->path;
}

bool ReadFile(const std::string& path, std::string* bytes, int* error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *error = errno;
        return false;
    }
    // Anything that is not a regular file, such as a directory or a device, reports EISDIR.
    if (!S_ISREG(info.st_mode)) {
        *error = EISDIR;
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = errno;
        return false;
    }
    bytes->clear();
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *error = EIO;
        return false;
    }
    return true;
}

}  // namespace standin

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory) {
    // Only the POSIX style is served, and any other style or a NULL path gives NULL.
    if (filePath == nullptr || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
    std::string path = standin::UTF8(filePath);
    // An empty path, or text that UTF8 cannot convert and so returns as "", gives NULL.
    if (path.empty()) return nullptr;
    if (path[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) return nullptr;
        // The relative part is joined as it is: "a/../b" run from /work becomes "/work/a/../b".
        path = std::string(cwd) + "/" + path;
    }
    return standin::NewFileURL(path, isDirectory);
}

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url,
                                                 CFDataRef* resourceData,
                                                 CFDictionaryRef* properties,
                                                 CFArrayRef desiredProperties, SInt32* errorCode) {
    if (resourceData != nullptr) *resourceData = nullptr;
    if (properties != nullptr) *properties = nullptr;
    if (errorCode != nullptr) *errorCode = 0;
    // Property requests are not served and fail with kCFURLUnknownError.
    if (url == nullptr || desiredProperties != nullptr) {
        if (errorCode != nullptr) *errorCode = kCFURLUnknownError;
        return false;
    }
    std::string bytes;
    int error = 0;
    if (!standin::ReadFile(standin::Path(url), &bytes, &error)) {
        if (errorCode != nullptr) {
            *errorCode = error == ENOENT || error == ENOTDIR ? kCFURLResourceNotFoundError
                         : error == EACCES                   ? kCFURLResourceAccessViolationError
                                                             : kCFURLUnknownError;
        }
        return false;
    }
    // The data object is made only when asked for, but the file is read either way.
    if (resourceData != nullptr) *resourceData = standin::NewData(std::move(bytes));
    return true;
}
