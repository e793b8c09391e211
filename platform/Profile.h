// An INI file read and written as the old profile routines did, and saved atomically in one write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Section and key names match without regard to letter case; entries are created on first write in
// their section (the section at the end of the file when it is new); every other line is kept byte
// for byte. Reads and writes work on the copy in memory; save() reads the file again, writes the
// entries set since the last save into what it holds now, and replaces it in one write.
class Profile
{
public:
    explicit Profile(std::string path);

    // Reads the file again. A missing file is an empty profile. Returns false (with errno set) when
    // the file exists but cannot be read; such a file is then never replaced by save().
    bool load();
    // Why the last load failed (an errno value), 0 when it succeeded.
    int loadError() const { return m_loadError; }
    // The same, for a message ("Is a directory", "it is a FIFO, not a regular file").
    std::string loadErrorText() const;
    const std::string &path() const { return m_path; }

    bool hasKey(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // As the integer routine reads: the leading decimal digits of the value; none give 0; a missing key
    // gives the default.
    unsigned readInt(std::string_view section, std::string_view key, unsigned defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    bool dirty() const { return m_dirty; }

    // Replaces the file: its lines as they are on disk now with our entries written into them, in a
    // temporary file beside the target, flushed to disk, then renamed over it, keeping its mode and
    // writing through a symbolic link. On failure the old file is left as it was, our entries are kept
    // for the next save, and errno tells why.
    bool save();

private:
    struct Line
    {
        std::string text; // without the line end
        std::string end;  // "\n", "\r\n" or "" for a last line without one
    };
    struct Write
    {
        std::string section, key, value;
    };
    static std::vector<Line> parse(const std::string &data);
    void apply(std::string_view section, std::string_view key, std::string_view value);
    // Index of the section header line, or -1.
    int findSection(std::string_view section) const;
    // Index of the entry line within the section starting at header, or -1.
    int findKey(int header, std::string_view key) const;
    int sectionEnd(int header) const;
    std::string newline() const;

    std::string m_path;
    std::vector<Line> m_lines;
    std::vector<Write> m_pending; // entries written since the last save, in order
    bool m_dirty = false;
    int m_loadError = 0;
};
