// Speaking through speech-dispatcher. The library's calls run on a worker thread, one after another;
// their results and the service's end-of-speech notices (told on libspeechd's own thread, without a
// pointer of ours) are handed to the GUI thread through one registered poster, where the announcement
// goes on. A worker stuck in a call of a service that never answers is left behind: the announcement
// fails after a few seconds and the clips speak, and the service counts as not answering until the
// call returns.
#include "platform/speech/SpeechdService.h"

#include "platform/speech/SpeechdLibrary.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <libspeechd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

std::mutex registryMutex;
// Posts to the GUI thread while a service exists; empty otherwise.
std::function<void(std::function<void()>)> guiPoster;
// Messages whose end (or cancel) was told, until the GUI thread, knowing the number of the message it
// waits for, has looked at them.
std::set<std::size_t> endedMessages;
std::function<void()> checkPoster;

void postToGui(std::function<void()> job)
{
    std::lock_guard lock(registryMutex);
    if (guiPoster)
        guiPoster(std::move(job));
}

void onEnded(std::size_t messageId, std::size_t, SPDNotificationType)
{
    std::lock_guard lock(registryMutex);
    endedMessages.insert(messageId);
    if (checkPoster)
        checkPoster();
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

constexpr const char *kNoAnswer = "The desktop's speech service does not answer.";

// The worker and what only it touches; shared with the thread, which may outlive the service.
struct Worker
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stop = false;
    bool busy = false;
    SteadyClock::time_point busySince;

    // Worker thread only.
    SPDConnection *connection = nullptr;
    bool voiceChosen = false; // a voice was set on this connection

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (jobs.empty())
                break;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            busySince = SteadyClock::now();
            lock.unlock();
            job();
            lock.lock();
            busy = false;
        }
        lock.unlock();
        close();
    }

    void post(std::function<void()> job)
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        wake.notify_one();
    }

    // Whether a call has been waiting for the service longer than limit.
    bool stuck(std::chrono::milliseconds limit)
    {
        std::lock_guard lock(mutex);
        return busy && SteadyClock::now() - busySince > limit;
    }

    std::string open()
    {
        if (connection)
            return {};
        char *error = nullptr;
        connection = spd_open2("horavox", "time", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        if (!connection) {
            std::string why = error ? error : speechdLibraryWhy();
            std::free(error);
            return why.empty() ? std::string("no answer") : why;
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

    // The message number, or -1 and why.
    int say(const std::string &text, const std::string &language, const std::string &voice, std::string &why)
    {
        // A voice once chosen stays chosen on the connection: going back to the service's own voice for
        // the language takes a connection of its own.
        if (voice.empty() && voiceChosen)
            close();
        if (std::string failure = open(); !failure.empty()) {
            why = "The desktop's speech service could not be reached (" + failure + ").";
            return -1;
        }
        if (!language.empty())
            spd_set_language(connection, language.c_str());
        if (!voice.empty()) {
            spd_set_synthesis_voice(connection, voice.c_str());
            voiceChosen = true;
        }
        const int id = spd_say(connection, SPD_MESSAGE, text.c_str());
        if (id < 0) {
            // The service has gone away: the next text opens a new connection.
            close();
            why = "The desktop's speech service did not take the text to say.";
        }
        return id;
    }
};

} // namespace

struct SpeechdService::Impl
{
    std::chrono::milliseconds answerLimit;
    std::chrono::milliseconds voicesLimit;
    QObject receiver; // lives on the GUI thread
    QTimer answer;    // the service has not taken the text yet
    QTimer silence;   // the service has not told of the end yet
    std::shared_ptr<Worker> worker = std::make_shared<Worker>();
    std::thread thread;
    unsigned generation = 0; // of the speech waited for; answers of earlier ones are dropped
    bool waiting = false;
    int speaking = -1; // the message number once the service has taken it
    Done done;
    // The answers of voice lists still to come: dropped here with the service, on the GUI thread, rather
    // than with the last job on the worker's.
    std::set<std::shared_ptr<VoicesDone>> listing;

    void finish(const std::string &failure)
    {
        answer.stop();
        silence.stop();
        waiting = false;
        speaking = -1;
        if (auto d = std::move(done)) {
            done = nullptr;
            d(failure);
        }
    }

    void said(unsigned of, int id, const std::string &why)
    {
        if (of != generation || !waiting)
            return;
        answer.stop();
        if (id < 0) {
            finish(why);
            return;
        }
        speaking = id;
        silence.start();
        checkEnded();
    }

    void checkEnded()
    {
        bool ended = false;
        {
            std::lock_guard lock(registryMutex);
            // An end told before the message's number came back from the worker is kept for it: a
            // short speech can be over before the answer that took it has reached this thread.
            if (speaking < 0)
                return;
            ended = endedMessages.count(static_cast<std::size_t>(speaking)) != 0;
            endedMessages.clear();
        }
        if (ended)
            finish({});
    }
};

SpeechdService::SpeechdService(std::chrono::milliseconds answerLimit, std::chrono::milliseconds silenceLimit,
                               std::chrono::milliseconds voicesLimit)
    : d(std::make_unique<Impl>())
{
    d->answerLimit = answerLimit;
    d->voicesLimit = std::max(answerLimit, voicesLimit);
    d->answer.setSingleShot(true);
    d->answer.setInterval(answerLimit);
    QObject::connect(&d->answer, &QTimer::timeout, &d->receiver,
                     [impl = d.get()] { impl->finish(kNoAnswer); });
    d->silence.setSingleShot(true);
    d->silence.setInterval(silenceLimit);
    QObject::connect(&d->silence, &QTimer::timeout, &d->receiver, [impl = d.get()] {
        // Nothing more was heard of the service: whatever it was, the next text opens it afresh.
        impl->worker->post([worker = impl->worker.get()] { worker->close(); });
        impl->finish({});
    });
    {
        std::lock_guard lock(registryMutex);
        Impl *impl = d.get();
        guiPoster = [impl](std::function<void()> job) {
            QMetaObject::invokeMethod(&impl->receiver, std::move(job), Qt::QueuedConnection);
        };
        checkPoster = [impl] {
            QMetaObject::invokeMethod(
                &impl->receiver, [impl] { impl->checkEnded(); }, Qt::QueuedConnection);
        };
    }
    d->thread = std::thread([worker = d->worker] { worker->run(); });
}

SpeechdService::~SpeechdService()
{
    {
        std::lock_guard lock(registryMutex);
        guiPoster = nullptr;
        checkPoster = nullptr;
    }
    for (const auto &pending : d->listing)
        *pending = nullptr;
    // A call under way gets the answer limit to return.
    const auto limit = SteadyClock::now() + d->answerLimit;
    while (d->worker->stuck(std::chrono::milliseconds(0)) && SteadyClock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool stuck = d->worker->stuck(std::chrono::milliseconds(0));
    {
        std::lock_guard lock(d->worker->mutex);
        d->worker->stop = true;
        d->worker->wake.notify_one();
    }
    // The worker closes the connection, which ends libspeechd's thread. One stuck in a call to a
    // service that never answers is left to the end of the program.
    if (stuck)
        d->thread.detach();
    else
        d->thread.join();
}

std::string SpeechdService::speak(const std::string &text, const std::string &language,
                                  const std::string &voice, Done done)
{
    if (d->worker->stuck(d->answerLimit))
        return kNoAnswer;
    const unsigned of = ++d->generation;
    d->waiting = true;
    d->speaking = -1;
    d->done = std::move(done);
    d->answer.start();
    d->worker->post([worker = d->worker.get(), of, text, code = oneLine(serviceLanguage(language)),
                     name = oneLine(voice), impl = d.get()] {
        std::string why;
        const int id = worker->say(text, code, name, why);
        postToGui([impl, of, id, why] { impl->said(of, id, why); });
    });
    return {};
}

bool SpeechdService::isSpeaking() const
{
    return d->waiting;
}

void SpeechdService::listVoices(VoicesDone done)
{
    // Whichever comes first, the worker's answer or the limit, is handed on; the other finds it gone.
    // Both run on the GUI thread, which alone touches what the shared pointer holds.
    auto pending = std::make_shared<VoicesDone>(std::move(done));
    d->listing.insert(pending);
    auto answer = [pending, impl = d.get()](std::vector<Voice> voices, const std::string &why) {
        impl->listing.erase(pending);
        if (auto listed = std::move(*pending)) {
            *pending = nullptr;
            listed(std::move(voices), why);
        }
    };
    if (d->worker->stuck(d->answerLimit)) {
        QTimer::singleShot(0, &d->receiver, [answer] { answer({}, "it does not answer"); });
        return;
    }
    QTimer::singleShot(d->voicesLimit, &d->receiver, [answer] { answer({}, "it does not answer"); });
    d->worker->post([worker = d->worker.get(), answer] {
        std::vector<Voice> voices;
        std::string why = worker->open();
        SPDVoice **list = why.empty() ? spd_list_synthesis_voices(worker->connection) : nullptr;
        if (why.empty() && !list)
            why = "it gave no list of voices";
        for (SPDVoice **v = list; v && *v; ++v) {
            Voice voice{(*v)->name ? (*v)->name : "", (*v)->language ? (*v)->language : "",
                        (*v)->variant ? (*v)->variant : ""};
            if (!voice.name.empty())
                voices.push_back(std::move(voice));
        }
        if (list)
            free_spd_voices(list);
        postToGui([answer, voices = std::move(voices), why]() mutable { answer(std::move(voices), why); });
    });
}
