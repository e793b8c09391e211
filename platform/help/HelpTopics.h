// The help context numbers the program's windows carry, each with the topic of resources/help it opens
// (resources/app.qrc gives each number its page as topicN.html). The alarm editor's and the options
// dialog's controls give their own numbers in place, beside each control.
#pragma once

namespace HelpTopics {

// The main window: "The clock window".
inline constexpr int kMainWindowHelp = 50;
// The about box: "About Hora Vox".
inline constexpr int kAboutHelp = 52;
// The message alarm's window: "Message Alarm".
inline constexpr int kMessageAlarmHelp = 51;

// The options dialog's pages: "Options: Voice / Wav", "Options: Display", "Options: Control".
inline constexpr int kVoicePageHelp = 2;
inline constexpr int kDisplayPageHelp = 8;
inline constexpr int kControlPageHelp = 17;
// The sound file and colour dialogs the options open: "Choosing a sound file", "Choosing a colour".
inline constexpr int kOpenDialogHelp = 7;
inline constexpr int kColorDialogHelp = 16;

// The alarm editor: "Alarm Setup".
inline constexpr int kAlarmSetupHelp = 26;

// The count-up timer and its hourly rate: "Count-up timer" (timeup.html, both).
inline constexpr int kTimerUpHelp = 42;
inline constexpr int kTimerUpRateHelp = 43;
// A timer's description field: "Description" (timernote.html).
inline constexpr int kTimerDescriptionHelp = 44;
// The count-down timer and its time fields: "Count-down timer" (timedown.html, both).
inline constexpr int kTimerDownHelp = 45;
inline constexpr int kTimerDownFieldHelp = 46;

// The CD player and its play list: "CD Player", "Play List".
inline constexpr int kCdPlayerHelp = 47;
inline constexpr int kPlayListHelp = 48;

} // namespace HelpTopics
