// Opening a data file for reading without waiting on it: only a regular file is read.
#pragma once

#include <cerrno>
#include <string>

// The errno for a data file that is there but is no regular file (a FIFO, a socket, a device).
inline constexpr int kNotARegularFile = EINVAL;

// Opens path for reading (close-on-exec). A FIFO, socket or device is never read: opening one may wait
// for a writer for ever, and reading one gives no stored data. Returns the descriptor, or -1 with
// errno set: ENOENT when there is none, EISDIR for a folder, kNotARegularFile for anything else that
// is not a regular file.
int openReadableFile(const std::string &path);

// The reason a data file could not be read, for a message: the system's text, or what the file is
// when it is no regular file.
std::string readErrorText(const std::string &path, int error);
