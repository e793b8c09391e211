// A conversion error that a tick meets again every second is shown once, not once a second.
#pragma once

#include <optional>
#include <string>

class ReportOnce
{
public:
    // Reading text failed: whether to show the error now. The same text fails silently afterwards.
    bool failed(const std::string &text)
    {
        if (m_text == text)
            return false;
        m_text = text;
        return true;
    }
    // The text was read: a later failure is news again.
    void succeeded() { m_text.reset(); }

private:
    std::optional<std::string> m_text;
};
