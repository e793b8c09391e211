// Speaking through speech-dispatcher. libspeechd tells of the end of a message on a thread of its own
// and without a pointer of ours, so its callbacks go through one registered service and hand the
// message number over to the GUI thread, where the speech is finished.
#include "platform/speech/SpeechdService.h"

#include "platform/speech/SpeechdLibrary.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <libspeechd.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace {

std::mutex registryMutex;
SpeechdService *registered = nullptr;
// Messages whose end (or cancel) was told, until the GUI thread has looked at them.
std::set<std::size_t> endedMessages;
std::function<void()> endedPoster;

void onEnded(std::size_t messageId, std::size_t, SPDNotificationType)
{
    std::lock_guard lock(registryMutex);
    if (!registered)
        return;
    endedMessages.insert(messageId);
    if (endedPoster)
        endedPoster();
}

// The service wants "pt-BR"; the locale gives "pt_BR".
std::string serviceLanguage(const std::string &code)
{
    std::string language;
    for (const char c : code) {
        if (c == '.' || c == '@')
            break;
        language += c == '_' ? '-' : c;
    }
    return language;
}

// A value for one of the service's commands: its protocol is lines of text, so a line break in a
// stored language or voice name would be a command of its own.
std::string oneLine(const std::string &value)
{
    std::string line;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) >= 0x20)
            line += c;
    }
    return line;
}

std::string primaryOf(const std::string &code)
{
    std::string primary;
    for (const char c : code) {
        if (c == '-' || c == '_' || c == '.' || c == '@')
            break;
        primary += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return primary;
}

} // namespace

struct SpeechdService::Impl
{
    QObject receiver; // lives on the GUI thread
    QTimer silence;
    SPDConnection *connection = nullptr;
    bool voiceChosen = false; // a voice was set on this connection
    int speaking = -1;        // the message the clock waits for
    std::function<void()> done;

    std::string open()
    {
        if (connection)
            return {};
        char *error = nullptr;
        connection = spd_open2("horavox", "time", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        if (!connection) {
            std::string why = error ? error : speechdLibraryWhy();
            std::free(error);
            if (why.empty())
                why = "no answer";
            return why;
        }
        std::free(error);
        connection->callback_end = onEnded;
        connection->callback_cancel = onEnded;
        spd_set_notification_on(connection, SPD_END);
        spd_set_notification_on(connection, SPD_CANCEL);
        voiceChosen = false;
        return {};
    }

    void close()
    {
        if (connection)
            spd_close(connection);
        connection = nullptr;
    }

    void finish()
    {
        silence.stop();
        speaking = -1;
        if (auto d = std::move(done)) {
            done = nullptr;
            d();
        }
    }

    void checkEnded()
    {
        bool ended = false;
        {
            std::lock_guard lock(registryMutex);
            if (speaking >= 0)
                ended = endedMessages.count(static_cast<std::size_t>(speaking)) != 0;
            endedMessages.clear();
        }
        if (ended)
            finish();
    }
};

SpeechdService::SpeechdService(std::chrono::milliseconds silenceLimit) : d(std::make_unique<Impl>())
{
    d->silence.setSingleShot(true);
    d->silence.setInterval(silenceLimit);
    QObject::connect(&d->silence, &QTimer::timeout, &d->receiver, [this] {
        // Nothing was heard of the service: whatever it was, the next text opens it afresh.
        d->close();
        d->finish();
    });
    std::lock_guard lock(registryMutex);
    registered = this;
    endedPoster = [impl = d.get()] {
        QMetaObject::invokeMethod(
            &impl->receiver, [impl] { impl->checkEnded(); }, Qt::QueuedConnection);
    };
}

SpeechdService::~SpeechdService()
{
    {
        std::lock_guard lock(registryMutex);
        registered = nullptr;
        endedPoster = nullptr;
    }
    // spd_close ends libspeechd's thread, so no callback comes after this.
    d->close();
}

std::string SpeechdService::speak(const std::string &text, const std::string &language,
                                  const std::string &voice, std::function<void()> done)
{
    // A voice once chosen stays chosen on the connection: going back to the service's own voice for
    // the language takes a connection of its own.
    if (voice.empty() && d->voiceChosen)
        d->close();
    if (std::string why = d->open(); !why.empty())
        return "The desktop's speech service could not be reached (" + why + ").";
    const std::string code = oneLine(serviceLanguage(language));
    if (!code.empty())
        spd_set_language(d->connection, code.c_str());
    if (!voice.empty()) {
        spd_set_synthesis_voice(d->connection, oneLine(voice).c_str());
        d->voiceChosen = true;
    }
    const int id = spd_say(d->connection, SPD_MESSAGE, text.c_str());
    if (id < 0) {
        // The service has gone away: the next text opens a new connection.
        d->close();
        return "The desktop's speech service did not take the text to say.";
    }
    d->speaking = id;
    d->done = std::move(done);
    d->silence.start();
    // Its end may have been told before the number was known here.
    QMetaObject::invokeMethod(
        &d->receiver, [impl = d.get()] { impl->checkEnded(); }, Qt::QueuedConnection);
    return {};
}

bool SpeechdService::isSpeaking() const
{
    return d->speaking >= 0;
}

std::vector<SpeechService::Voice> SpeechdService::voices(const std::string &language, std::string &why)
{
    why = d->open();
    if (!why.empty())
        return {};
    std::vector<Voice> found;
    SPDVoice **list = spd_list_synthesis_voices(d->connection);
    if (!list) {
        why = "it gave no list of voices";
        return {};
    }
    const std::string wanted = primaryOf(language);
    for (SPDVoice **v = list; *v; ++v) {
        Voice voice{(*v)->name ? (*v)->name : "", (*v)->language ? (*v)->language : "",
                    (*v)->variant ? (*v)->variant : ""};
        if (voice.name.empty())
            continue;
        if (wanted.empty() || primaryOf(voice.language) == wanted)
            found.push_back(std::move(voice));
    }
    free_spd_voices(list);
    return found;
}
