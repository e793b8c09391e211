// Finds a clip by its name, reads it when asked, and shares the bytes while they are in use.
#include "voice/QtClipSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Utf8.h"

#include <algorithm>

namespace {

// A clip name is letters, digits and underscores: nothing that could reach outside the folder.
bool isClipName(const std::string &upper)
{
    return !upper.empty() && std::all_of(upper.begin(), upper.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

QtClipSource::QtClipSource(QString folder) : m_folder(std::move(folder)) {}

QString QtClipSource::pathOf(const std::string &key)
{
    // The clips are named in capitals, so the name itself finds them without listing the folder:
    // listing the compiled-in folder reads a little of every clip, and so keeps all of them in the
    // clock's memory from the first announcement on.
    const QString direct = m_folder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".wav");
    if (QFileInfo(direct).isFile())
        return direct;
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
    const auto path = m_paths.find(key);
    return path == m_paths.end() ? QString() : path->second;
}

std::shared_ptr<const std::vector<std::uint8_t>> QtClipSource::clip(std::string_view name)
{
    const std::string key = asciiUpper(name);
    if (!isClipName(key))
        return nullptr;
    // Bytes still held (the words of the announcement playing now) are shared; the others are read
    // again, which costs less than holding every word of the day in memory.
    if (auto cached = m_cache.find(key); cached != m_cache.end()) {
        if (auto held = cached->second.lock())
            return held;
    }
    const QString path = pathOf(key);
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    m_cache[key] = data;
    return data;
}
