// TMsgAlrm: the small window a message alarm opens; it repeats the alarm's sound until it is closed.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class Sound;

class TMsgAlrm : public QWidget
{
    Q_OBJECT

public:
    // A top-level window without a parent that frees itself when closed.
    explicit TMsgAlrm(Sound &sound);

    // Creates, fills and shows one message alarm window, in the order the alarm does it: the sound's
    // path, show (not modal), then the text.
    static TMsgAlrm *open(Sound &sound, const std::string &text, const std::string &waveFile);

    // The memo's text, each line centred.
    void setText(const QString &text);

    void Timer1Timer();
    void OKBtnClick();

    QTextEdit *Memo1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QLabel *AlarmWav = nullptr;  // hidden: the sound's path, or "NONE"
    QLabel *AlarmTime = nullptr; // hidden: the sound counter
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Sound &m_sound;
};
