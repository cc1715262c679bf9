// The census's lines and picture, their files opened before the first soup.
#include "slot_tool/census_output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "slot_tool/arguments.h"

namespace {
// Lines are held until there are this many bytes of them, or a tick comes.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;

// Writes the block to fd, counting the whole lines that went out even when
// a write fails part way.
bool write_block(CensusLines& lines, int fd)
{
    std::size_t done = 0;
    // A write may take only part of the block, so the loop goes on from done until every byte is
    // out or one call fails.
    while (done < lines.block.size()) {
        const ssize_t n = write(fd, lines.block.data() + done, lines.block.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in; with error left at 0 the loss
            // would pass for success.
            lines.error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    std::size_t whole = 0;
    // Only bytes up to the last newline count: if 5 bytes of "ab\ncd\n" went out, one line and 3
    // bytes are added.
    for (std::size_t k = 0; k < done; ++k)
        if (lines.block[k] == '\n') {
            ++lines.lines_written;
            whole = k + 1;
        }
    lines.bytes_written += static_cast<std::int64_t>(whole);
    // What a failed write left over is dropped too, since error stops every later write.
    lines.block.clear();
    return lines.error == 0;
}
}  // namespace

bool open_census_lines(CensusLines& lines, const char* path)
{
    lines = CensusLines{};
    lines.path = path;
    if (!path)
        return true;
    lines.to_stdout = std::strcmp(path, "-") == 0;
    if (!lines.to_stdout) {
        // OUT itself is never opened, so a FIFO or device there is refused.
        const ReplaceResult begun = file_draft_begin(path, lines.draft);
        if (begun.fault != REPLACE_OK) {
            report_write(path, begun);
            lines.path = nullptr;
            return false;
        }
    }
    // The header is only held here and goes out with the first block, where it counts as a line;
    // census_soups_written takes it off again.
    lines.block = CENSUS_HEADER;
    return true;
}

bool add_census_line(CensusLines& lines, const SoupResult& r)
{
    if (!lines.path || lines.error != 0)
        return lines.error == 0;
    append_census_line(r, lines.block);
    return lines.block.size() < BLOCK_BYTES || write_census_block(lines);
}

bool write_census_block(CensusLines& lines)
{
    if (!lines.path || lines.error != 0 || lines.block.empty())
        return lines.error == 0;
    return write_block(lines, lines.to_stdout ? STDOUT_FILENO : lines.draft.fd);
}

std::int64_t census_soups_written(const CensusLines& lines)
{
    return lines.lines_written > 0 ? lines.lines_written - 1 : 0;
}

// Lines still in the block are not written here, so write_census_block must be called first.
ReplaceResult close_census_lines(CensusLines& lines)
{
    if (!lines.path || lines.to_stdout)
        return {};
    // Cleared before the outcome is known, so that a later drop_census_lines leaves the draft
    // alone.
    lines.path = nullptr;
    if (lines.error != 0) {
        if (census_soups_written(lines) == 0 || ftruncate(lines.draft.fd, lines.bytes_written) != 0) {
            file_draft_discard(lines.draft);
            return {REPLACE_SYSTEM, lines.error, 0};
        }
    }
    // Also reached after a failed write whose whole lines were kept: the result then tells only of
    // the commit, and lines.error still holds the failure.
    return file_draft_commit(lines.draft);
}

bool open_census_plot(CensusPlot& plot, const char* path)
{
    plot = CensusPlot{};
    if (!path)
        return true;
    const ReplaceResult begun = file_draft_begin(path, plot.draft);
    if (begun.fault != REPLACE_OK)
        return report_write(path, begun);
    plot.path = path;
    return true;
}

bool finish_census_plot(CensusPlot& plot, const CensusSummary& s, bool two_races, const std::string& title)
{
    if (!plot.path)
        return true;
    const char* path = plot.path;
    plot.path = nullptr;
    if (!write_census_plot(plot.draft.fd, s, two_races, title)) {
        // Taken before the discard, whose own calls may change errno.
        const int error = errno;
        file_draft_discard(plot.draft);
        return report_write(path, {REPLACE_SYSTEM, error, 0});
    }
    return report_write(path, file_draft_commit(plot.draft));
}

void drop_census_plot(CensusPlot& plot)
{
    if (plot.path)
        file_draft_discard(plot.draft);
    plot.path = nullptr;
}

void drop_census_lines(CensusLines& lines)
{
    if (lines.path && !lines.to_stdout)
        file_draft_discard(lines.draft);
    lines.path = nullptr;
}
