// Finds the clip resources once by listing their folder, then reads each clip at most once.
#include "voice/QtClipSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

} // namespace

QtClipSource::QtClipSource(QString folder) : m_folder(std::move(folder)) {}

std::shared_ptr<const std::vector<std::uint8_t>> QtClipSource::clip(std::string_view name)
{
    if (!m_listed) {
        m_listed = true;
        const QDir dir(m_folder);
        for (const QFileInfo &info :
             dir.entryInfoList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files)) {
            m_paths.emplace(upper(info.completeBaseName().toStdString()), info.filePath());
        }
    }
    const std::string key = upper(name);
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
