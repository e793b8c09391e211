// The help context numbers the program's windows and controls carry, each with the topic it opens:
// resources/app.qrc gives number N its page as topicN.html; the title of that page follows each name.
// The contents (HelpContext::kContents, 0) is index.html.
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
// The Voice / Wav page's controls.
inline constexpr int kPlayVoiceHelp = 1;        // "Play Voice"
inline constexpr int kPlayWaveHelp = 4;         // "Play Wave File"
inline constexpr int kWaveFileHelp = 5;         // "The wave file"
inline constexpr int kBeforeAfterVoiceHelp = 6; // "Before Voice and After Voice"
// The Display page's controls; the four edges share "The clock's edges" (edges.html).
inline constexpr int kFontHelp = 9; // "Font name and style"
inline constexpr int kBevelOutsideHelp = 10;
inline constexpr int kBevelInsideHelp = 11;
inline constexpr int kBevelWidthHelp = 12;
inline constexpr int kBorderWidthHelp = 13;
inline constexpr int kSampleHelp = 14; // "The sample"
inline constexpr int kColorsHelp = 15; // "Colors"
// The Control page's controls; the four title-bar ones share "The title-bar clock" (titlebar.html).
inline constexpr int kStayOnTopHelp = 18;   // "Stay on Top"
inline constexpr int kAutoStartHelp = 19;   // "Auto Start"
inline constexpr int kShowSecondsHelp = 20; // "Show Seconds"
inline constexpr int kShowHintsHelp = 21;   // "Show Hints and Baloon Hints"
inline constexpr int kTitleBarResourcesHelp = 22;
inline constexpr int kTitleBarClockHelp = 23;
inline constexpr int kTitleBarAllWindowsHelp = 24;
inline constexpr int kTitleBarParentOnlyHelp = 25;

// The alarm editor: "Alarm Setup", and its controls.
inline constexpr int kAlarmSetupHelp = 26;
inline constexpr int kAlarmActiveHelp = 27;   // "Active"
inline constexpr int kRunMinimizedHelp = 28;  // "Run Minimized"
inline constexpr int kAlarmBrowseHelp = 29;   // "Browse"
inline constexpr int kAlarmTextHelp = 30;     // "Alarm texts"
inline constexpr int kStartStopTimeHelp = 31; // "Start and stop time"
inline constexpr int kOnceHelp = 32;          // "Once"
inline constexpr int kRecursHelp = 33;        // "Recurs"
inline constexpr int kEveryHelp = 34;         // "Every"
inline constexpr int kDailyHelp = 35;         // "Daily"
inline constexpr int kNewAlarmHelp = 37;      // "New"
inline constexpr int kDeleteAlarmHelp = 38;   // "Delete"
inline constexpr int kSaveAlarmHelp = 39;     // "Save"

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
