// TMsgAlrm: the small window a message alarm opens; it repeats the alarm's sound until it is closed.
#include "shell/msgalarm/Mymsgbox.h"

#include "platform/qt/DesignScale.h"
#include "platform/help/HelpContext.h"
#include "platform/qt/AccessibleRole.h"

#include "core/firing/MsgAlarmCycle.h"
#include "platform/Sound.h"
#include "platform/help/HelpTopics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

// The check mark of the OK button, drawn so it looks the same in every style.
QIcon checkMarkIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF mark[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
    painter.drawPolyline(mark, 3);
    return QIcon(pixmap);
}

// The window manager's title bar as a framed window of ours shows it (the one before, unless it is not
// framed yet, as when several open in one tick: then another, such as the main window); the style's
// height where no window has a frame to go by (or only a border).
int titleBarHeight(const QWidget *before)
{
    const int styled = before->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const auto framed = [](const QWidget *w) { return w->geometry().top() - w->frameGeometry().top(); };
    if (framed(before) >= styled / 2)
        return framed(before);
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && framed(w) >= styled / 2)
            return framed(w);
    }
    return styled;
}

} // namespace

TMsgAlrm::TMsgAlrm(Sound &sound) : QWidget(nullptr), m_sound(sound)
{
    setObjectName("MsgAlrm");
    HelpContext::set(this, HelpTopics::kMessageAlarmHelp);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the system menu (close) in the title bar, always above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Message Alarm!");
    // An alert: a screen reader reads its description, the message, when it appears.
    AccessibleRole::set(this, QAccessible::AlertMessage);
    // Laid out in pixels at 96 dpi; larger fonts grow the window and its controls alike.
    const DesignScale design(*this);
    setFixedSize(design.size(253, 109));

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(design.rect(8, 6, 239, 73));
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setFocusPolicy(Qt::NoFocus); // skipped by Tab
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    OKBtn = new QPushButton(checkMarkIcon(), "OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(design.rect(92, 81, 69, 27));
    OKBtn->setDefault(true);
    OKBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, &TMsgAlrm::OKBtnClick);

    AlarmWav = new QLabel("AlarmWav", this);
    AlarmWav->setObjectName("AlarmWav");
    AlarmWav->hide();
    AlarmTime = new QLabel(MsgAlarmCycle::kStart, this);
    AlarmTime->setObjectName("AlarmTime");
    AlarmTime->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMsgAlrm::Timer1Timer);
    Timer1->start();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TMsgAlrm *TMsgAlrm::open(Sound &sound, const std::string &text, const std::string &waveFile)
{
    auto *window = new TMsgAlrm(sound);
    // Several at once (alarms of one minute) would open exactly on top of each other, and a user would
    // see one window where there are three: each goes a title bar's height down and to the right of
    // the one before that is still open, and back to the centre where that would leave the screen.
    static QPointer<TMsgAlrm> before;
    if (before && before->isVisible()) {
        const int step = titleBarHeight(before);
        const QPoint next = before->pos() + QPoint(step, step);
        const QScreen *screen = before->screen();
        const QRect frame = before->frameGeometry().translated(next - before->pos());
        if (screen && screen->availableGeometry().contains(frame))
            window->move(next);
    }
    before = window;
    window->AlarmWav->setText(QString::fromStdString(waveFile));
    window->show();
    window->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return window;
}

void TMsgAlrm::setText(const QString &text)
{
    Memo1->setPlainText(text);
    setAccessibleDescription(text);
    QTextCursor cursor(Memo1->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
}

void TMsgAlrm::Timer1Timer()
{
    const std::string counter =
        MsgAlarmCycle::tick(AlarmTime->text().toStdString(), AlarmWav->text().toStdString(), m_sound);
    AlarmTime->setText(QString::fromStdString(counter));
}

void TMsgAlrm::OKBtnClick()
{
    m_sound.MessageBeep(0);
    close();
}

void TMsgAlrm::closeEvent(QCloseEvent *event)
{
    // No more sound tries between the close and the release.
    Timer1->stop();
    QWidget::closeEvent(event);
}

void TMsgAlrm::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window presses the default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKBtn->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
