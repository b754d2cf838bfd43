/*
 * Keeps a held job's bytes in an unnamed temporary file, which is opened on the first non-empty
 * write, and notes the job's first two bytes and its first line end as they pass. holdBytes
 * appends the bytes and adds to length. canGoAfterFirstLine ends the line-end search and tells
 * whether the job can take a snippet after that line. writeHeldBytes sends any range of the held
 * bytes to a JobOutput. releaseHeldBytes leaves the record as initHeldBytes does.
 */
#include "HeldBytes.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "Buffer.h"
#include "CUPSFilter.h"
#include "Exception.h"

// As for the filter's own streams: one system call per 64 KiB, not per block.
#define HELD_STREAM_BUFFER_SIZE (64 * 1024)

void initHeldBytes(HeldBytes* held) {
    memset(held, 0, sizeof(*held));
    startLineEndSearch(&held->first_line, 1);
}

static const char* temporaryDirectory(void) {
    const char* directory = getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// A file nobody else can open: it has no name from the moment it exists.
static int openTemporaryFile(HeldBytes* held) {
    const char* directory = temporaryDirectory();
    char path[4096];
    held->copy_buffer = static_cast<char*>(malloc(INPUT_BLOCK_SIZE));
    held->stream_buffer = static_cast<char*>(malloc(HELD_STREAM_BUFFER_SIZE));
    if (held->copy_buffer == nullptr || held->stream_buffer == nullptr) {
        recordError(ERR_MEMORY);
        return 1;
    }
    int length = snprintf(path, sizeof(path), "%s/joblogfilter-XXXXXX", directory);
    int fd = -1;
    if (length > 0 && static_cast<size_t>(length) < sizeof(path))
        fd = mkstemp(path);
    else
        errno = ENAMETOOLONG;  // the cause the error line names
    // Unlinked at once; the open stream keeps the file until fclose, so nothing is left in the
    // directory.
    if (fd >= 0) unlink(path);
    held->file = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
    if (held->file == nullptr) {
        recordErrorAbout(ERR_TEMP_FILE, directory);
        // fdopen failed, so the descriptor is still the caller's to close.
        if (fd >= 0) close(fd);
        return 1;
    }
    // Done before any I/O on the stream, as setvbuf requires.
    setvbuf(held->file, held->stream_buffer, _IOFBF, HELD_STREAM_BUFFER_SIZE);
    return 0;
}

// Notes the job's first two bytes as they pass.
static void noteFirstBytes(HeldBytes* held, const char* bytes, size_t length) {
    // Only the job's offsets 0 and 1 are filled. A 1-byte call followed by a 5-byte call gives
    // first_bytes[1] = the second call's bytes[0]. This needs held->length from before the call's
    // own bytes are added.
    for (size_t i = 0; i < length && held->length + i < 2; ++i)
        held->first_bytes[held->length + i] = bytes[i];
}

int holdBytes(HeldBytes* held, const char* bytes, size_t length) {
    if (length == 0) return 0;
    if (held->file == nullptr && openTemporaryFile(held) != 0) return 1;
    if (fwrite(bytes, 1, length, held->file) != length) {
        recordErrorAbout(ERR_TEMP_FILE, temporaryDirectory());
        return 1;
    }
    noteFirstBytes(held, bytes, length);
    searchLineEnd(&held->first_line, bytes, length);
    held->length += length;
    return 0;
}

int canGoAfterFirstLine(HeldBytes* held) {
    endLineEndSearch(&held->first_line, 1);
    return held->length >= 2 && memcmp(held->first_bytes, "%!", 2) == 0 &&
           held->first_line.end != 0;
}

int writeHeldBytes(HeldBytes* held, unsigned long long from, unsigned long long to,
                   JobOutput* output) {
    if (from >= to) return 0;
    // Pending writes are flushed, and their errors reported, before the stream seeks back and
    // turns to reading.
    if (fflush(held->file) != 0 || fseeko(held->file, static_cast<off_t>(from), SEEK_SET) != 0) {
        recordErrorAbout(ERR_TEMP_FILE, temporaryDirectory());
        return 1;
    }
    for (unsigned long long left = to - from; left > 0;) {
        // copy_buffer holds only INPUT_BLOCK_SIZE bytes, so the range goes out in pieces of at
        // most that size.
        size_t count = left < INPUT_BLOCK_SIZE ? static_cast<size_t>(left) : INPUT_BLOCK_SIZE;
        if (fread(held->copy_buffer, 1, count, held->file) != count) {
            recordErrorAbout(ERR_TEMP_FILE, temporaryDirectory());
            return 1;
        }
        if (writeOutput(output, held->copy_buffer, count) != 0) return 1;
        left -= count;
    }
    return 0;
}

void releaseHeldBytes(HeldBytes* held) {
    if (held->file != nullptr) fclose(held->file);
    free(held->copy_buffer);
    free(held->stream_buffer);
    // file is null again, so a later holdBytes opens a new temporary file.
    initHeldBytes(held);
}
