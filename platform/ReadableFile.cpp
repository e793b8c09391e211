// Data files are opened without blocking and checked to be regular files before they are read.
#include "platform/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openReadableFile(const std::string &path)
{
    // O_NONBLOCK: a FIFO with no writer opens at once instead of waiting; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = kNotARegularFile;
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string readErrorText(const std::string &path, int error)
{
    if (error != kNotARegularFile)
        return std::strerror(error);
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISFIFO(st.st_mode))
            return "it is a FIFO, not a regular file";
        if (S_ISSOCK(st.st_mode))
            return "it is a socket, not a regular file";
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return "it is a device, not a regular file";
    }
    return "it is not a regular file";
}
