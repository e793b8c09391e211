// The line beside the hot-key chooser that says how the hot key reaches the clock on this session
// ("Announce Time: Ctrl+Alt+T, set by the desktop"), kept up to date while it shows: the desktop may
// answer, or set another key, while the dialog is open.
#pragma once

#include <QLabel>
#include <QTimer>

class MacroEngine;

class HotKeyRouteNote : public QLabel
{
public:
    HotKeyRouteNote(const MacroEngine &engine, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    const MacroEngine &m_engine;
    QTimer m_follow;
};
