// Finds the clip resources once by listing their folder, then reads each clip at most once.
#include "voice/QtClipSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Utf8.h"

QtClipSource::QtClipSource(QString folder) : m_folder(std::move(folder)) {}

std::shared_ptr<const std::vector<std::uint8_t>> QtClipSource::clip(std::string_view name)
{
    if (!m_listed) {
        m_listed = true;
        const QDir dir(m_folder);
        // The suffix is compared here rather than given as a name filter: a filter is a regular
        // expression, and the expression engine alone is half a megabyte more of the clock in memory.
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
            if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
                m_paths.emplace(asciiUpper(info.completeBaseName().toStdString()), info.filePath());
        }
    }
    const std::string key = asciiUpper(name);
    if (auto cached = m_cache.find(key); cached != m_cache.end())
        return cached->second;
    const auto path = m_paths.find(key);
    if (path == m_paths.end())
        return nullptr;
    QFile file(path->second);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    m_cache.emplace(key, data);
    return data;
}
