// TMacroKeyComboBox: the hot-key chooser. The user presses the key combination on it (or clicks it
// with a button) or picks one from the list of the keys the engine accepts.
#pragma once

#include "hotkey/KeyCapture.h"
#include "hotkey/KeyCode.h"

#include <QComboBox>

class MacroEngine;

class TMacroKeyComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(quint16 KeyCode READ keyCode WRITE setKeyCode NOTIFY keyCodeChanged)

public:
    explicit TMacroKeyComboBox(MacroEngine &engine, QWidget *parent = nullptr);
    ~TMacroKeyComboBox() override;

    // The last chosen code, 0 at creation.
    KeyCode keyCode() const { return m_keyCode; }
    // Shows the code's name and selects it; a code the engine does not accept changes nothing.
    void setKeyCode(KeyCode code);
    // The name shown, also for a captured key that has no entry in the list.
    QString keyText() const { return m_text; }
    MousePresence mousePresence() const { return m_mouse; }

    void showPopup() override;
    void hidePopup() override;

signals:
    // A new code was chosen: pressed, clicked, picked from the list or set.
    void keyCodeChanged(quint16 code);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillList();
    void take(KeyCode code);
    void picked(int index);
    bool handleMouse(QMouseEvent *event, KeyCapture::MouseAction action);
    void liftOurGrabs();
    void restoreOurGrabs();

    MacroEngine &m_engine;
    bool m_listFilled = false;
    KeyCode m_keyCode = 0;
    MousePresence m_mouse;
    QString m_text;
    bool m_grabsLifted = false;
};
