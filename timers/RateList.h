// The recent hourly rates and their file "Timeup.Rec": up to ten lines, newest first, CR LF after each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RateList
{
public:
    static constexpr std::size_t kMaxRates = 10;
    static constexpr std::string_view kFileName = "Timeup.Rec";
    // What the list holds when there is no file yet.
    static constexpr std::string_view kNoFile = "00.00";

    // The rates a file offers: its first ten lines exactly as they stand, empty lines and lines that
    // are not numbers included (such a line reports its error only when it is used). Lines end at CR LF,
    // LF or CR; an end of line after the last line does not make another one.
    static std::vector<std::string> parse(std::string_view bytes);
    // The file's bytes for a list.
    static std::string format(const std::vector<std::string> &rates);

    // The rates in the file at path; a file that is not there gives the single rate "00.00". A file that
    // is there but cannot be read gives no rates and the error's text.
    struct Read
    {
        std::vector<std::string> rates;
        std::optional<std::string> error;
    };
    static Read read(const std::string &path);

    // Puts a rate first unless the list holds it already (letter case aside): when the list is full
    // the tenth rate makes room. Returns whether the list changed.
    static bool insert(std::vector<std::string> &rates, const std::string &rate);

    // A rate (other than 0) was used: the file is read again first, so that what another window added
    // since this one read it is kept, the rate is put in and the file replaced when the list changed.
    // A file that cannot be read is not replaced. rates: the list as it now stands (the file's, with the
    // rate put in even when the write failed), empty when the file could not be read; errors: what went
    // wrong, for the error box.
    struct Added
    {
        std::vector<std::string> rates;
        std::vector<std::string> errors;
        bool written = false;
    };
    static Added add(const std::string &path, const std::string &rate);
};
