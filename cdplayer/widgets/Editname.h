// TEdit_Nam: edits the disc name, or the track names one after another, in the name buffer.
#pragma once

#include <QDialog>

#include <memory>

class ErrorSink;
class Profile;
class QLabel;
class QLineEdit;
class QPushButton;
class TPlacement;
struct NameEditState;

class TEdit_Nam : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxBytes = 50;

    // Window-modal over the play list editor, freed when closed; its changes stay in the buffer.
    TEdit_Nam(Profile &profile, ErrorSink &errors, NameEditState &names, QWidget *parent);
    ~TEdit_Nam() override;

    void PrevBtnClick();
    void NextBtnClick();
    void OKBtnClick();

    QLabel *Label1 = nullptr;
    QLineEdit *EditBox = nullptr;
    QPushButton *PrevBtn = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    // The entry being edited into the edit box, its whole text selected.
    void showEntry();
    void storeEdit();
    // Typing past 50 bytes is cut at the last whole character that fits.
    void EditBoxEdited(const QString &text);

    Profile &m_profile;
    ErrorSink &m_errors;
    NameEditState &m_names;
    std::unique_ptr<TPlacement> Placement1;
    bool m_edited = false; // the user changed the text since it was shown
    bool m_shown = false;
    bool m_closed = false;
};
