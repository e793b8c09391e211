// TVoiceChoice: the small dialog of the options that chooses the voice (the recorded clips or the
// desktop's speech service, its language and voice) and the quiet hours.
#pragma once

#include "platform/SpeechService.h"
#include "voice/QuietHours.h"
#include "voice/SpeechSettings.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

// What the dialog uses: the speech service to ask for its voices (nullptr: none), and the values.
struct VoiceChoiceContext
{
    SpeechService *speech = nullptr;
    SpeechSettings speechSettings;
    QuietHours quiet;
};

class TVoiceChoice : public QDialog
{
    Q_OBJECT
public:
    TVoiceChoice(const VoiceChoiceContext &context, QWidget *parent);

    // The choice as the controls hold it.
    SpeechSettings speechSettings() const;
    QuietHours quietHours() const;

private:
    // The speech controls follow the choice of voice; the voices are asked for only once desktop
    // speech is chosen, so a clock that speaks with its clips never loads the speech library. The
    // service answers later: meanwhile the two boxes say so and the stored choice stands.
    enum class Listing { NotAsked, Asking, Answered };
    void kindChanged();
    void askForVoices();
    void voicesListed(std::vector<SpeechService::Voice> voices, const std::string &why);
    void showStored();
    void fillVoices();
    void quietChanged();

    SpeechService *m_speech;
    SpeechSettings m_initial;
    Listing m_listing = Listing::NotAsked;
    std::vector<SpeechService::Voice> m_voices; // every voice of the service, asked for once
    std::string m_why;                          // why the service could not be asked

    QRadioButton *RecordedBtn = nullptr;
    QRadioButton *DesktopBtn = nullptr;
    QLabel *LanguageLabel = nullptr;
    QComboBox *LanguageBox = nullptr;
    QLabel *VoiceLabel = nullptr;
    QComboBox *VoiceBox = nullptr;
    QLabel *ServiceNote = nullptr;
    QCheckBox *QuietBox = nullptr;
    QTimeEdit *QuietFrom = nullptr;
    QLabel *ToLabel = nullptr;
    QTimeEdit *QuietTo = nullptr;
};
