// A temporary folder for a test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

// Makes a directory with a unique name under /tmp when constructed and deletes the whole tree when
// destroyed. The other methods take names relative to it, and bytes go in and out untranslated.
class TempFolder
{
public:
    TempFolder()
    {
        char tmpl[] = "/tmp/horavox-test-XXXXXX";
        m_path = ::mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

    std::string write(const std::string &name, const std::string &text, mode_t mode = 0644) const
    {
        const std::string p = file(name);
        // The unnamed stream closes at the end of this statement, so the mode set next may even
        // forbid writing.
        std::ofstream(p, std::ios::binary) << text;
        ::chmod(p.c_str(), mode);
        return p;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(file(name)); }

private:
    std::string m_path;
};
