// TOption: the options dialog, editing a working copy of the settings that reaches the clock on OK.
#pragma once

#include "options/CustomColors.h"
#include "options/OptionsWorkingCopy.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class Clock;
class ErrorSink;
class MacroEngine;
class Profile;
class ClockPanel;
class LoginStartBoxes;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TAnalogClock;
class TMacroKeyComboBox;
class TPlacement;

// What the options dialog works with: the live settings it copies when it is shown, the services it
// uses, and what OK does with the working copy.
struct OptionsContext
{
    const TClockSettings &settings;
    const HotKeySettings &hotKey;
    MacroEngine &keys;  // the hot-key engine, whose keys the key chooser lists
    const Clock &clock; // the analog sample's time
    Profile &profile;   // "Horavox.ini": the dialog's placement
    ErrorSink &errors;
    std::string customColorsFile; // "CstmCol.Str"
    // OK: the working copy becomes the live settings as a whole.
    std::function<void(const TClockSettings &, const HotKeySettings &)> apply;
};

class TOption : public QDialog
{
    Q_OBJECT
public:
    // parent: the main window, which the dialog is window-modal to.
    TOption(const OptionsContext &context, QWidget *parent);
    ~TOption() override;

    const TClockSettings &workingCopy() const { return m_copy.settings(); }
    ClockPanel *sample() const { return Sample; }
    TAnalogClock *sampleClock() const { return AnalogClock1; }
    QColorDialog *colorDialog() const { return ColorDialog1; }
    QFileDialog *openDialog() const { return OpenDialog1; }

    // The sample panel's design size.
    static constexpr int kSampleWidth = 261;
    static constexpr int kSampleHeight = 69;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class ColorTarget { FontHands, Background, Face };

    QWidget *buildVoicePage();
    QWidget *buildDisplayPage();
    QWidget *buildControlPage();
    void buildFileDialog();
    void buildColorDialog();
    void connectHandlers();

    void FormShow();
    void ComboBox1Change(int index);
    void WaveFileNameChange(const QString &text);
    void Button2Click();
    void CheckBox2Click(bool checked);
    void RadioButton1Click();
    void FontNameChange(const QString &text);
    void FontStyleChange(const QString &text);
    void BevelOutsideChange(const QString &text);
    void BevelInsideChange(const QString &text);
    void BevelWidthChange(const QString &text);
    void BorderWidthChange(const QString &text);
    void chooseColor(ColorTarget target);
    void colorChosen(const QColor &color);
    void OKBtnClick();
    void HelpBtnClick();

    // The sample's font style from a style text; other texts leave it as it is.
    void setSampleStyle(const QString &styleText);
    void setSampleFontHeight(int height);
    int sampleInnerHeight() const;
    // A spin edit's text as a whole number; an error box and nothing when it is not one.
    std::optional<int> spinValue(const QString &text);
    void refuseWaveFile();
    // Runs a handler of a control; an error goes to the application's error box.
    template <typename F> void guarded(F &&handler);

    OptionsContext m_context;
    OptionsWorkingCopy m_copy;
    bool m_filling = false; // the dialog fills its controls itself
    bool m_shown = false;
    CustomColorsFile m_customColors;
    CustomColorSlots m_customBefore{};
    ColorTarget m_colorTarget = ColorTarget::FontHands;
    std::unique_ptr<TPlacement> Placement1;

    QTabWidget *PageControl = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QColorDialog *ColorDialog1 = nullptr;

    // "Voice / Wav"
    QCheckBox *PlayVoice = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *PlayWave = nullptr;
    QLineEdit *WaveFileName = nullptr;
    QPushButton *Button2 = nullptr;
    QRadioButton *BeforeBtn = nullptr;
    QRadioButton *AfterBtn = nullptr;
    QGroupBox *HotKeyGroup = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    TMacroKeyComboBox *MacroKeyComboBox1 = nullptr;

    // "Display"
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLabel *FontNameLabel = nullptr;
    QComboBox *FontName = nullptr;
    QLabel *FontStyleLabel = nullptr;
    QComboBox *FontStyle = nullptr;
    QComboBox *BevelOutside = nullptr;
    QComboBox *BevelInside = nullptr;
    QSpinBox *BevelWidth = nullptr;
    QSpinBox *BorderWidth = nullptr;
    ClockPanel *Sample = nullptr;
    TAnalogClock *AnalogClock1 = nullptr;
    QPushButton *FontColorBtn = nullptr;
    QPushButton *BackColorBtn = nullptr;
    QPushButton *Button1 = nullptr;

    // "Control"
    QCheckBox *StayOnTop = nullptr;
    QCheckBox *AutoStart = nullptr;
    QCheckBox *ShowSec = nullptr;
    QCheckBox *AllShowHints = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QGroupBox *MenuBarGroup = nullptr;
    QCheckBox *TitleRes = nullptr;
    QCheckBox *TitleClock = nullptr;
    QRadioButton *AllWin = nullptr;
    QRadioButton *ParentWin = nullptr;
    LoginStartBoxes *LoginBoxes = nullptr;
};
