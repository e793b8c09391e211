// Test disc images written by tools/make-cd-image, and waiting on the event loop for the device.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "tests_cdaudio";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Writes cue (and its .bin) with the tool's arguments; returns whether it worked.
inline bool makeDiscImage(const std::string &cue, const QStringList &args)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral(HORAVOX_PYTHON),
               QStringList{QStringLiteral(HORAVOX_MAKE_CD_IMAGE), QString::fromStdString(cue)} + args);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Runs the event loop until pred holds or ms have passed; returns whether it held (pred is not asked
// again after it held, so it may take what it finds).
inline bool runUntil(const std::function<bool()> &pred, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    bool holds = pred();
    while (!holds && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        holds = pred();
    }
    return holds;
}

inline void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// Sectors of a .bin as interleaved 16-bit samples (the tool writes them little-endian).
inline std::vector<std::int16_t> binSamples(const std::string &bin, std::int64_t sector, std::int64_t count)
{
    std::ifstream in(bin, std::ios::binary);
    in.seekg(sector * 2352);
    std::vector<char> bytes(static_cast<std::size_t>(count) * 2352);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return out;
}
