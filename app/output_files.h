// Files the tool writes (charts): kept back until the command has succeeded,
// then written so that a failure leaves no regular file created or changed.
#pragma once

#include <optional>
#include <string>

#include "arguments.h"

namespace rpcalc::cli {

// The file an output option (--svg, --spectrum-svg) names, if given; throws
// UsageError for an empty name, so that no requested file goes unwritten,
// and for a name with an extension other than .svg (any letter case).
std::optional<std::string> output_file_option(const Arguments &args, const std::string &option);

// Queues text for path; nothing is written before commit_output_files().
void queue_output_file(const std::string &path, const std::string &text);

// Writes every queued file and empties the queue. Each regular file (new or
// existing) is written to a temporary file in its own directory first; then
// each existing target that is not a regular file (a device, a FIFO) is
// written directly; only when all of that has succeeded are the temporary
// files renamed onto their targets. On a failure the temporary files are
// removed, no regular target is touched, and UsageError names the file.
void commit_output_files();

// Forgets the queued files without writing them.
void discard_output_files();

} // namespace rpcalc::cli
