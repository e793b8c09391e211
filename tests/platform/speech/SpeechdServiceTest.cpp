// The speech-dispatcher client against a server of the test's own on a local socket, which answers the
// lines of the protocol as the test tells it: the end of a speech told after the text was taken, or
// before the answer that took it reached the client, a server that never takes the text, and one that
// never answers at all while the clock asks for its voices.
#include "platform/speech/SpeechdService.h"
#include "tests/support/TestCoreApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

// Runs the event loop until the speech is done, or for half a minute at most.
void waitFor(const std::optional<std::string> &done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    look.start(10);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// How the server answers a text to say.
enum class Answer {
    TakeThenEnd, // "message queued", then the end of the speech
    EndThenTake, // the end of the speech first: a speech over before its number reached the client
    Never,       // no answer at all
    Mute,        // no answer to anything, not even the client's greeting: a service that hangs
};

class FakeSpeechServer
{
public:
    explicit FakeSpeechServer(Answer answer) : m_answer(answer)
    {
        char folder[] = "/tmp/horavox-speechd-test-XXXXXX";
        m_folder = ::mkdtemp(folder);
        m_path = m_folder + "/speechd.sock";
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0)
            ADD_FAILURE() << "no socket at " << m_path;
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeSpeechServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
        std::filesystem::remove_all(m_folder);
    }

    std::string address() const { return "unix_socket:" + m_path; }

private:
    void send(const std::string &text)
    {
        [[maybe_unused]] const ssize_t n = ::send(m_client, text.data(), text.size(), MSG_NOSIGNAL);
    }

    void serve()
    {
        while (!m_stop) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            m_client = client;
            converse();
            m_client = -1;
            ::close(client);
        }
    }

    void converse()
    {
        std::string pending;
        bool text = false;
        int message = 40;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(m_client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            if (m_answer == Answer::Mute)
                continue;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (text) {
                    if (line != ".")
                        continue;
                    text = false;
                    ++message;
                    const std::string id = std::to_string(message);
                    const std::string ended = "702-" + id + "\r\n702-7\r\n702 END\r\n";
                    const std::string taken = "225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n";
                    if (m_answer == Answer::TakeThenEnd)
                        send(taken + ended);
                    else if (m_answer == Answer::EndThenTake)
                        send(ended + taken);
                } else if (upper(line) == "SPEAK") {
                    text = true;
                    send("230 OK RECEIVING DATA\r\n");
                } else if (upper(line) == "QUIT") {
                    send("231 HAPPY HACKING\r\n");
                    return;
                } else {
                    send("200 OK\r\n");
                }
            }
        }
    }

    Answer m_answer;
    std::string m_folder, m_path;
    int m_listener = -1;
    std::atomic<int> m_client{-1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

TEST(SpeechdService, TheEndOfTheSpeechIsToldAtOnceInWhateverOrderTheServerSendsIt)
{
    testCoreApplication();
    for (const Answer answer : {Answer::TakeThenEnd, Answer::EndThenTake}) {
        SCOPED_TRACE(answer == Answer::TakeThenEnd ? "taken, then ended" : "ended, then taken");
        FakeSpeechServer server(answer);
        ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
        // A speech whose end was missed would end only at the silence limit, far past the wait below.
        SpeechdService service(SpeechdService::kAnswerLimit, std::chrono::minutes(5));
        std::optional<std::string> done;
        ASSERT_EQ(service.speak("sieben Uhr fünf", "de", {}, [&](const std::string &why) { done = why; }),
                  "");
        waitFor(done);
        ASSERT_TRUE(done.has_value()) << "the end of the speech was not told";
        EXPECT_EQ(*done, "");
        EXPECT_FALSE(service.isSpeaking());
    }
    ::unsetenv("SPEECHD_ADDRESS");
}

TEST(SpeechdService, AServerThatNeverTakesTheTextFailsTheAnnouncementAfterTheAnswerLimit)
{
    testCoreApplication();
    FakeSpeechServer server(Answer::Never);
    ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    SpeechdService service(std::chrono::milliseconds(300), std::chrono::minutes(5));
    std::optional<std::string> done;
    ASSERT_EQ(service.speak("seven oh five", "en", {}, [&](const std::string &why) { done = why; }), "");
    EXPECT_TRUE(service.isSpeaking());
    waitFor(done);
    ASSERT_TRUE(done.has_value());
    EXPECT_NE(done->find("does not answer"), std::string::npos) << *done;
    EXPECT_FALSE(service.isSpeaking());
    ::unsetenv("SPEECHD_ADDRESS");
}

TEST(SpeechdService, AServiceThatHangsAnswersTheListOfVoicesLaterWithoutHoldingTheEventLoop)
{
    testCoreApplication();
    FakeSpeechServer server(Answer::Mute);
    ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    SpeechdService service(std::chrono::milliseconds(300), std::chrono::minutes(5),
                           std::chrono::milliseconds(300));
    std::optional<std::string> done;
    std::size_t listed = 1;
    service.listVoices([&](std::vector<SpeechService::Voice> voices, const std::string &why) {
        EXPECT_FALSE(done) << "the answer came twice";
        listed = voices.size();
        done = why;
    });
    EXPECT_FALSE(done) << "the answer comes from the event loop, not from the call";
    waitFor(done);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(*done, "it does not answer");
    EXPECT_EQ(listed, 0u);
    // A second list, asked while the worker still waits in the hung call, gets the same answer, also
    // from the event loop.
    done.reset();
    service.listVoices([&](std::vector<SpeechService::Voice>, const std::string &why) { done = why; });
    EXPECT_FALSE(done);
    waitFor(done);
    EXPECT_EQ(done.value_or("none"), "it does not answer");
    ::unsetenv("SPEECHD_ADDRESS");
}
