// Replacing a file safely: a new file written beside it, then renamed over it once complete.
#pragma once

#include <string>
#include <string_view>

// Writes data to a temporary file beside path (through symbolic links, to the file they name), flushes
// it to disk and renames it over the old file, keeping the old file's mode; a failure at any step leaves
// the old file as it was. A file the user made read-only is left alone. A writable file in a folder the
// user may not write is rewritten in place instead (the whole content in one write, then truncated
// and synced), the one case where a failure part-way can leave it damaged. Temporary files that a
// save cut off by a kill left beside the file are removed by the next one. Returns 0 or an errno value.
int replaceFileAtomically(const std::string &path, std::string_view data);
