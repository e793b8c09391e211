// A list box of the play list editor whose lines can be dragged, and (the play list) dropped on.
#pragma once

#include "cdplayer/PlayListRules.h"

#include <QListWidget>
#include <QPoint>

class DragListBox : public QListWidget
{
    Q_OBJECT

public:
    using Source = PlayListRules::Source;

    // role: which list this is; only the play list takes drops.
    DragListBox(Source role, QWidget *parent = nullptr);
    Source role() const { return m_role; }

    // The line at a point of the viewport, -1 below the last line.
    int lineAt(const QPoint &point) const;

signals:
    // A line of source was dropped over line over (-1: below the last).
    void dropped(DragListBox::Source source, int over);
    // The focused line was double-clicked.
    void lineChosen();
    // Ctrl+Up or Ctrl+Down: move the focused line (-1 or +1), the keyboard's drag.
    void moveAsked(int by);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Whether a drag event carries a line of one of this window's lists, and which.
    bool fromOurLists(const QDropEvent *event, Source *source) const;
    // The same, and it may be dropped where it is.
    bool accepts(const QDropEvent *event, Source *source) const;

    Source m_role;
    bool m_armed = false; // a press on a line: a drag starts once the mouse moves
    QPoint m_pressAt;
};
