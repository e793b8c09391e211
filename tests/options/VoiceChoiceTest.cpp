// The voice and quiet hours dialog opened from the options: the service asked only once desktop speech
// is chosen, its voices for the chosen language, a service that answers late or not at all, and the
// choice reaching the clock with the options' OK only.
#include "options/widgets/VoiceChoice.h"
#include "core/application/Application.h"
#include "options/widgets/Options.h"
#include "shell/mainwindow/Newclock.h"
#include "shell/windows/WindowContexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeSpeechService.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

class VoiceChoiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        fakes.clock.set(encodeDateTime(1996, 3, 4, 9, 59, 30));
        speech.allVoices = {{"Anna", "de", "female1"}, {"Bernd", "de-AT", "male1"}, {"Alan", "en-GB", ""}};
    }
    void TearDown() override
    {
        delete m_options.data();
        m_main.reset();
        m_app.reset();
    }
    TOption &openOptions(const std::string &ini)
    {
        m_folder.write("Horavox.ini", ini);
        m_app = std::make_unique<Application>(m_folder.path(), fakes.services());
        m_app->setWindows(&windows);
        m_app->setSpeechService(&speech);
        m_main = std::make_unique<TMain>(*m_app);
        m_main->show();
        m_options = new TOption(optionsContext(*m_app), m_main.get());
        m_options->open();
        return *m_options;
    }
    TVoiceChoice *openChoice()
    {
        QTest::mouseClick(m_options->findChild<QPushButton *>(QStringLiteral("SpeechBtn")), Qt::LeftButton);
        auto *choice = m_options->findChild<TVoiceChoice *>();
        EXPECT_NE(choice, nullptr);
        return choice;
    }
    template <typename W> W *in(QWidget *dialog, const char *name)
    {
        W *w = dialog->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QStringList data(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemData(i).toString();
        return items;
    }

    TempFolder m_folder;
    FakeServices fakes;
    FakeSpeechService speech;
    FakeWindows windows;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<TMain> m_main;
    QPointer<TOption> m_options;
};

} // namespace

TEST_F(VoiceChoiceTest, TheChoiceReachesTheClockWithTheOptionsOk)
{
    openOptions("[Voice]\nHowOften=15\n");
    TVoiceChoice *choice = openChoice();
    ASSERT_TRUE(choice);
    // The clips are chosen: the service is not asked, and its controls wait.
    EXPECT_TRUE(in<QRadioButton>(choice, "RecordedBtn")->isChecked());
    EXPECT_FALSE(in<QComboBox>(choice, "LanguageBox")->isEnabled());
    EXPECT_EQ(speech.voiceLists, 0);

    in<QRadioButton>(choice, "DesktopBtn")->click();
    EXPECT_EQ(speech.voiceLists, 1);
    speech.answerVoices();
    auto *language = in<QComboBox>(choice, "LanguageBox");
    auto *voice = in<QComboBox>(choice, "VoiceBox");
    EXPECT_TRUE(language->isEnabled());
    const QStringList languages = data(language);
    for (const char *code : {"", "de", "de-AT", "en", "en-GB", "fr", "es", "it", "nl", "pt"})
        EXPECT_TRUE(languages.contains(QLatin1String(code)))
            << code << " in " << languages.join(',').toStdString();
    language->setCurrentIndex(language->findData(QStringLiteral("de")));
    EXPECT_EQ(data(voice), (QStringList{"", "Anna", "Bernd"}));
    voice->setCurrentIndex(voice->findData(QStringLiteral("Bernd")));
    in<QCheckBox>(choice, "QuietBox")->setChecked(true);
    in<QTimeEdit>(choice, "QuietFrom")->setTime(QTime(23, 15));
    EXPECT_FALSE(in<QLabel>(choice, "ServiceNote")->isVisibleTo(choice));
    choice->accept();

    // Only the options' OK puts it into effect, and the save point writes it.
    EXPECT_EQ(m_app->speech(), SpeechSettings{});
    QTest::mouseClick(m_options->findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
    EXPECT_EQ(m_app->speech(), (SpeechSettings{SpeechKind::Desktop, "de", "Bernd"}));
    EXPECT_EQ(m_app->quietHours(), (QuietHours{true, 23 * 60 + 15, 7 * 60}));
    const std::string ini = m_folder.read("Horavox.ini");
    for (const char *line : {"Speech=Desktop", "Speech Language=de", "Speech Voice=Bernd", "Quiet=True",
                             "From=23:15", "To=07:00"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(VoiceChoiceTest, CancelledOptionsKeepTheVoiceAndAnUnreachableServiceKeepsTheStoredVoice)
{
    openOptions("[Voice]\nSpeech=Desktop\nSpeech Language=nl\nSpeech Voice=Bram\n");
    speech.failure = "no speech-dispatcher";
    TVoiceChoice *choice = openChoice();
    ASSERT_TRUE(choice);
    speech.answerVoices();
    EXPECT_TRUE(in<QRadioButton>(choice, "DesktopBtn")->isChecked());
    EXPECT_EQ(in<QComboBox>(choice, "LanguageBox")->currentData().toString(), "nl");
    EXPECT_EQ(in<QComboBox>(choice, "VoiceBox")->currentData().toString(), "Bram");
    EXPECT_TRUE(in<QLabel>(choice, "ServiceNote")->isVisibleTo(choice));
    EXPECT_NE(in<QLabel>(choice, "ServiceNote")->text().indexOf("no speech-dispatcher"), -1);
    in<QRadioButton>(choice, "RecordedBtn")->click();
    EXPECT_EQ(choice->speechSettings(), (SpeechSettings{SpeechKind::Clips, "nl", "Bram"}));
    choice->accept();
    QTest::mouseClick(m_options->findChild<QPushButton *>(QStringLiteral("CancelBtn")), Qt::LeftButton);
    EXPECT_EQ(m_app->speech(), (SpeechSettings{SpeechKind::Desktop, "nl", "Bram"}));
}

TEST_F(VoiceChoiceTest, WhileTheServiceIsAskedTheDialogWorksAndTheStoredChoiceIsShownWhenItAnswers)
{
    struct Case
    {
        const char *what;
        std::vector<SpeechService::Voice> voices;
        std::string failure;
        const char *note; // a part of the note shown, nullptr for none
        QStringList voiceData;
    };
    const Case cases[] = {
        {"the list", {{"Anna", "de", ""}, {"Bernd", "de-AT", "male1"}}, "", nullptr, {"", "Anna", "Bernd"}},
        {"no answer in time", {}, "it does not answer", "(it does not answer)", {"", "Bernd"}},
        {"no voices", {}, "", "lists no voices", {"", "Bernd"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        speech.allVoices = c.voices;
        speech.failure = c.failure;
        openOptions("[Voice]\nSpeech=Desktop\nSpeech Language=de\nSpeech Voice=Bernd\n");
        TVoiceChoice *choice = openChoice();
        ASSERT_TRUE(choice);
        auto *language = in<QComboBox>(choice, "LanguageBox");
        auto *voice = in<QComboBox>(choice, "VoiceBox");
        auto *note = in<QLabel>(choice, "ServiceNote");

        // Asked, not answered: the boxes say so, and the rest of the dialog goes on working.
        ASSERT_EQ(speech.pendingVoices.size(), 1u);
        for (QComboBox *box : {language, voice}) {
            EXPECT_FALSE(box->isEnabled());
            EXPECT_EQ(box->currentText(), QStringLiteral("Asking the speech service…"));
            EXPECT_FALSE(box->accessibleName().isEmpty());
        }
        EXPECT_EQ(language->accessibleName(), "Language");
        EXPECT_FALSE(note->isVisibleTo(choice));
        QTest::mouseClick(in<QCheckBox>(choice, "QuietBox"), Qt::LeftButton);
        EXPECT_TRUE(in<QTimeEdit>(choice, "QuietFrom")->isEnabled());
        EXPECT_EQ(choice->speechSettings(), (SpeechSettings{SpeechKind::Desktop, "de", "Bernd"}));

        speech.answerVoices();
        EXPECT_TRUE(language->isEnabled());
        EXPECT_TRUE(voice->isEnabled());
        EXPECT_EQ(language->currentData().toString(), "de");
        EXPECT_EQ(data(voice), c.voiceData);
        EXPECT_EQ(voice->currentData().toString(), "Bernd");
        EXPECT_EQ(note->isVisibleTo(choice), c.note != nullptr);
        if (c.note) {
            EXPECT_NE(note->text().indexOf(QLatin1String(c.note)), -1) << note->text().toStdString();
        }
        EXPECT_EQ(choice->speechSettings(), (SpeechSettings{SpeechKind::Desktop, "de", "Bernd"}));
    }
}

TEST_F(VoiceChoiceTest, AnOkBeforeTheAnswerKeepsTheStoredVoiceAndTheLateAnswerFindsTheDialogGone)
{
    openOptions("[Voice]\nSpeech=Desktop\nSpeech Language=de\nSpeech Voice=Bernd\n");
    QPointer<TVoiceChoice> choice = openChoice();
    ASSERT_TRUE(choice);
    in<QCheckBox>(choice, "QuietBox")->setChecked(true);
    QTest::mouseClick(in<QPushButton>(choice, "OKBtn"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(choice.isNull()) << "the dialog is deleted once closed";
    QTest::mouseClick(m_options->findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
    EXPECT_EQ(m_app->speech(), (SpeechSettings{SpeechKind::Desktop, "de", "Bernd"}));
    EXPECT_TRUE(m_app->quietHours().Quiet);

    // The answer of a service that was slower than the user.
    ASSERT_EQ(speech.pendingVoices.size(), 1u);
    speech.answerVoices();
    EXPECT_EQ(m_app->speech(), (SpeechSettings{SpeechKind::Desktop, "de", "Bernd"}));
}
