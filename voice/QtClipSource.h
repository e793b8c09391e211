// The voice clips compiled into the program as Qt resources (":/voice/WAVEFILE_7.wav").
#pragma once

#include "voice/ClipSource.h"

#include <QString>

#include <map>
#include <string>

class QtClipSource : public ClipSource
{
public:
    explicit QtClipSource(QString folder = QStringLiteral(":/voice"));

    // Looks the name up without regard to letter case ("WaveFile_0" finds WAVEFILE_0.wav); while the
    // bytes are held, asking again gives the same bytes.
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view name) override;

private:
    // The clip's path in the folder, "" when there is none (key: the name in capitals).
    QString pathOf(const std::string &key);

    QString m_folder;
    bool m_listed = false;
    std::map<std::string, QString> m_paths; // upper-case name -> path, once the folder has been listed
    std::map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>> m_cache;
};
