// What the alarm editor's rules need from the window that shows them: boxes, file choosers, focus.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The controls of the editor whose text the rules read and write.
enum class EditorField {
    AlarmText,
    STimeHour,
    STimeMin,
    STimeAP,
    CTimeHour,
    CtimeMin,
    CTimeAP,
    AMonth,
    ADay,
    AYear,
    EveryMin,
};
inline constexpr int kEditorFieldCount = 11;

class AlarmEditorHost
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class Buttons { YesNoCancel, YesNo };
    enum class FileKind { Program, Wave };

    virtual ~AlarmEditorHost() = default;

    // A question in a "Warning!" box. The answer may come later, from the event loop (the clock keeps
    // ticking meanwhile); then runs once with it, or never when the window goes away first.
    virtual void ask(const std::string &text, Buttons buttons, std::function<void(Answer)> then) = 0;
    // A "Warning!" box with an OK button.
    virtual void warn(const std::string &text) = 0;
    // The application's error box, for a field that does not convert.
    virtual void showError(const std::string &text) = 0;
    // A file chooser; then runs with the chosen file's full path, or with nothing when none was chosen.
    virtual void chooseFile(FileKind kind, std::function<void(std::optional<std::string>)> then) = 0;
    virtual void setFocus(EditorField field) = 0;
    virtual void selectAll(EditorField field) = 0;
    // The close question let the dialog go: close it.
    virtual void closeDialog() = 0;
};
