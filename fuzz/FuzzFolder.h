// A private folder for the fuzz targets' files, on tmpfs when there is one (every save flushes to disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Stops the run as a crash, so that libFuzzer keeps the input that broke the rule.
inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class FuzzFolder
{
public:
    FuzzFolder()
    {
        struct stat st
        {
        };
        m_path = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
        m_path += "/horavox-fuzz-XXXXXX";
        check(::mkdtemp(m_path.data()) != nullptr);
    }
    // Removes the files of the last input and the folder when the run ends normally.
    ~FuzzFolder()
    {
        if (DIR *dir = ::opendir(m_path.c_str())) {
            while (const dirent *e = ::readdir(dir)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..")
                    ::unlink(file(name).c_str());
            }
            ::closedir(dir);
        }
        ::rmdir(m_path.c_str());
    }
    FuzzFolder(const FuzzFolder &) = delete;
    FuzzFolder &operator=(const FuzzFolder &) = delete;

    std::string file(const std::string &name) const { return m_path + "/" + name; }

    // The file of that name holds exactly these bytes; returns its path.
    std::string write(const std::string &name, const std::uint8_t *data, std::size_t size) const
    {
        const std::string path = file(name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        check(fd >= 0);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            check(n > 0);
            done += static_cast<std::size_t>(n);
        }
        check(::close(fd) == 0);
        return path;
    }

    std::string read(const std::string &name) const
    {
        std::string data;
        const int fd = ::open(file(name).c_str(), O_RDONLY | O_CLOEXEC);
        check(fd >= 0);
        char buf[8192];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            data.append(buf, static_cast<std::size_t>(n));
        check(n == 0);
        ::close(fd);
        return data;
    }

private:
    std::string m_path;
};
