// Help topics live in the resources as HTML pages; unknown context numbers show the contents.
#include "platform/help/HelpWindow.h"

#include <QFile>
#include <QPointer>

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hora Vox Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenLinks(true);
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/help")});
    resize(520, 460);
}

namespace {
QPointer<HelpWindow> g_window;
}

HelpWindow *HelpWindow::current()
{
    return g_window;
}

void HelpWindow::showTopic(int context)
{
    QPointer<HelpWindow> &window = g_window;
    if (!window)
        window = new HelpWindow;
    window->m_context = context;
    QString page = QStringLiteral("topic%1.html").arg(context);
    if (context == kContents || !QFile::exists(QStringLiteral(":/help/") + page))
        page = QStringLiteral("index.html");
    window->setSource(QUrl(page));
    window->show();
    window->raise();
    window->activateWindow();
}
