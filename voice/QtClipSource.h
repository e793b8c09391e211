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

    // Looks the name up without regard to letter case ("WaveFile_0" finds WAVEFILE_0.wav) and keeps
    // the bytes for the next time.
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view name) override;

private:
    QString m_folder;
    bool m_listed = false;
    std::map<std::string, QString> m_paths; // upper-case name -> resource path
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> m_cache;
};
