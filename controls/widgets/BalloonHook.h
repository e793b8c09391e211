// Watches the program's input while a balloon is shown and says when the balloon has to go.
#pragma once

#include <QObject>

#include <functional>

// Installed on the application as an event filter for as long as a balloon is shown. It hides the balloon
// at the second mouse move that reaches one of the program's windows (the first only arms it), at any
// click or key press in them, when the pointer leaves them and when the active window changes.
// Every event goes on to its receiver unchanged.
class BalloonHook : public QObject
{
    Q_OBJECT

public:
    explicit BalloonHook(std::function<void()> cancel, QObject *parent = nullptr);
    ~BalloonHook() override;

    // Installing an installed hook only starts the count of mouse moves again.
    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cancel();

    std::function<void()> m_cancel;
    bool m_installed = false;
    bool m_firstMove = false;
    QMetaObject::Connection m_focusChange;
};
