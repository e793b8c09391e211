// Reading and writing the voice choice and the quiet hours, with the settings file's rules for flags.
#include "core/settings/VoiceChoiceFile.h"

#include "platform/Profile.h"

namespace {

constexpr const char *kVoice = "Voice";
constexpr const char *kQuiet = "Quiet Hours";

} // namespace

VoiceChoiceFile::VoiceChoiceFile(Profile &profile) : m_profile(profile) {}

void VoiceChoiceFile::load(SpeechSettings &speech, QuietHours &quiet, std::vector<std::string> &notices)
{
    m_read = true;
    m_changed = false;
    const std::string kind = m_profile.readString(kVoice, "Speech", "Clips");
    speech.Speech = kind == "Desktop" ? SpeechKind::Desktop : SpeechKind::Clips;
    if (kind != "Desktop" && kind != "Clips")
        notices.push_back("The settings file's entry Speech=" + kind +
                          " in section Voice is neither Clips nor Desktop; the clock speaks with its "
                          "recorded voice.");
    speech.Language = m_profile.readString(kVoice, "Speech Language", "");
    speech.Voice = m_profile.readString(kVoice, "Speech Voice", "");

    quiet.Quiet = m_profile.readString(kQuiet, "Quiet", "False") == "True";
    auto time = [&](const char *key, int def) {
        const std::string text = m_profile.readString(kQuiet, key, ClockTimeText(def).c_str());
        if (const auto minute = ParseClockTime(text))
            return *minute;
        notices.push_back("The settings file's entry " + std::string(key) + "=" + text +
                          " in section Quiet Hours is not a time of the form HH:MM; the clock uses " +
                          ClockTimeText(def) + ".");
        return def;
    };
    quiet.From = time("From", QuietHours::kDefaultFrom);
    quiet.To = time("To", QuietHours::kDefaultTo);
}

void VoiceChoiceFile::write(const SpeechSettings &speech, const QuietHours &quiet)
{
    if (!m_read && !m_changed)
        return;
    m_profile.writeString(kVoice, "Speech", speech.Speech == SpeechKind::Desktop ? "Desktop" : "Clips");
    m_profile.writeString(kVoice, "Speech Language", speech.Language);
    m_profile.writeString(kVoice, "Speech Voice", speech.Voice);
    m_profile.writeString(kQuiet, "Quiet", quiet.Quiet ? "True" : "False");
    m_profile.writeString(kQuiet, "From", ClockTimeText(quiet.From));
    m_profile.writeString(kQuiet, "To", ClockTimeText(quiet.To));
}
