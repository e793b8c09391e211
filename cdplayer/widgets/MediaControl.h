// The CD player's transport control: the media buttons Play, Pause, Stop, Next, Prev and Eject.
#pragma once

#include "cdplayer/CdPlayerView.h"

#include <QWidget>

#include <array>

class QToolButton;

// Each button is a control of its own in the Tab order; Left and Right move between them. Step, Back
// and Record have no button: the player never shows them.
class MediaControl : public QWidget
{
    Q_OBJECT

public:
    using Button = CdPlayerView::Button;
    static constexpr int kButtonWidth = 28;
    static constexpr int kButtonHeight = 30;

    explicit MediaControl(QWidget *parent = nullptr);

    // One bit per button (1 << Button); the ones not named are disabled.
    void setEnabledButtons(CdPlayerView::Buttons enabled);
    CdPlayerView::Buttons enabledButtons() const;
    // The button shown for b, or nullptr for one that is never shown.
    QToolButton *button(Button b) const;

    // The visible buttons, in the order they stand.
    static constexpr std::array<Button, 6> kShown{Button::Play, Button::Pause, Button::Stop,
                                                  Button::Next, Button::Prev,  Button::Eject};
    static const char *name(Button b);

signals:
    void clicked(CdPlayerView::Button button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QToolButton *, CdPlayerView::kButtons> m_buttons{};
};
