// Dragging lines of the play list editor's lists; what a drop does is the editor's.
#include "cdplayer/widgets/DragListBox.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

const QString kMime = QStringLiteral("application/x-horavox-list-line");

} // namespace

DragListBox::DragListBox(Source role, QWidget *parent) : QListWidget(parent), m_role(role)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(role == Source::PlayList);
    viewport()->setAcceptDrops(role == Source::PlayList);
}

int DragListBox::lineAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void DragListBox::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    m_armed = event->button() == Qt::LeftButton && lineAt(at) >= 0;
    m_pressAt = at;
}

void DragListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_armed || !(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_armed = false;
    auto *drag = new QDrag(this);
    auto *line = new QMimeData;
    line->setData(kMime, QByteArray::number(static_cast<int>(m_role)));
    drag->setMimeData(line);
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void DragListBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_armed = false;
    QListWidget::mouseReleaseEvent(event);
}

void DragListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && currentRow() >= 0)
        emit lineChosen();
}

void DragListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit moveAsked(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool DragListBox::fromOurLists(const QDropEvent *event, Source *source) const
{
    if (m_role != Source::PlayList || !event->mimeData()->hasFormat(kMime))
        return false;
    // A line of a list box of this window (the drag names which one); nothing from anywhere else.
    const QObject *from = event->source();
    if (from && (!qobject_cast<const DragListBox *>(from) ||
                 static_cast<const QWidget *>(from)->window() != window()))
        return false;
    const int role = event->mimeData()->data(kMime).toInt();
    if (role != static_cast<int>(Source::Tracks) && role != static_cast<int>(Source::PlayList))
        return false;
    *source = static_cast<Source>(role);
    return true;
}

bool DragListBox::accepts(const QDropEvent *event, Source *source) const
{
    if (!fromOurLists(event, source))
        return false;
    const int dragged = *source == Source::PlayList ? currentRow() : -1;
    return PlayListRules::acceptsDrop(*source, lineAt(event->position().toPoint()), dragged);
}

void DragListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Any of our lines may enter; whether the place under the pointer takes it is for the moves to say.
    Source source;
    if (fromOurLists(event, &source))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DragListBox::dragMoveEvent(QDragMoveEvent *event)
{
    Source source;
    if (accepts(event, &source))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DragListBox::dropEvent(QDropEvent *event)
{
    Source source;
    if (!accepts(event, &source)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(source, lineAt(event->position().toPoint()));
}
