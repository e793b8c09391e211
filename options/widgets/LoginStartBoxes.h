// LoginStartBoxes: the check boxes "Start Hora Vox when I log in" and "Start minimized", which show and
// change the login entry on disk at once (not at OK: the entry is the desktop's, not a setting).
#pragma once

#include "options/AutostartEntry.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;

class LoginStartBoxes : public QWidget
{
public:
    // entry: none when the user has no home folder, and the boxes are disabled; report: says a choice
    // that could not be carried out.
    LoginStartBoxes(std::optional<AutostartEntry> entry, std::function<void(const std::string &)> report,
                    QWidget *parent);

    QCheckBox *LoginStart = nullptr;
    QCheckBox *LoginMinimized = nullptr;

private:
    void LoginStartClick();
    void showState(AutostartEntry::State state);

    std::optional<AutostartEntry> m_entry;
    std::function<void(const std::string &)> m_report;
};
