// A whole-input model of where the filter puts the snippet, for tests that
// check the filter's output against the job it was given.
#ifndef JOBLOG_SPLICEMODEL_H
#define JOBLOG_SPLICEMODEL_H

#include <algorithm>
#include <string>

namespace splice_model {

inline const std::string kMarker = "%%BeginProlog";
inline constexpr size_t kBlock = 4096;

inline bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Where the snippet goes, or npos. Comparison points are each block's first
// byte and every line head inside a block; a marker line cut short by the end
// of a block starts the next block, so it is compared whole.
inline size_t splicePoint(const std::string& job)
{
    size_t block_start = 0;
    while (block_start < job.size()) {
        size_t block_end = std::min(block_start + kBlock, job.size());
        size_t rebase = std::string::npos;
        for (size_t p = block_start; p < block_end && rebase == std::string::npos; ++p) {
            bool comparison_point = p == block_start || (isLineEnd(job[p - 1]) && !isLineEnd(job[p]));
            if (!comparison_point)
                continue;
            size_t available = block_end - p;
            if (available >= kMarker.size()) {
                if (job.compare(p, kMarker.size(), kMarker) == 0)
                    return p;
            } else if (job.compare(p, available, kMarker, 0, available) == 0) {
                if (block_end == job.size())
                    return std::string::npos;
                rebase = p;
            }
        }
        block_start = rebase != std::string::npos ? rebase : block_end;
    }
    return std::string::npos;
}

}  // namespace splice_model

#endif
