// Help topics live in the resources as HTML pages; unknown context numbers show the contents. The
// window has no parent, so it stays usable while a window-modal dialog is open.
#include "platform/help/HelpWindow.h"

#include "platform/help/HelpBrowser.h"
#include "platform/qt/AccessibleRole.h"
#include "platform/qt/DesignScale.h"
#include "platform/qt/ToolWindowKeys.h"
#include "platform/qt/WindowDecorations.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself once the window is deleted, and WA_DeleteOnClose deletes it after
// a close. So current() then gives null and showTopic() builds a fresh window; no code here has to
// clear this.
QPointer<HelpWindow> g_window;

// The accessible name is the caption without its shortcut mark, so "&Back" is read out as "Back".
QPushButton *toolButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    button->setAutoDefault(false);
    return button;
}

} // namespace

HelpWindow::HelpWindow()
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hora Vox Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    AccessibleRole::set(this, QAccessible::Window);
    // Return presses the focused button; Escape is the window's own (below).
    ToolWindowKeys::install(this, false);

    auto *contents = toolButton(QStringLiteral("&Contents"), "ContentsBtn", this);
    m_back = toolButton(QStringLiteral("&Back"), "BackBtn", this);
    m_forward = toolButton(QStringLiteral("&Forward"), "ForwardBtn", this);
    auto *label = new QLabel(QStringLiteral("&Search:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SearchField"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Words to find"));
    m_search->setClearButtonEnabled(true);
    for (QToolButton *clear : m_search->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear search"));
    label->setBuddy(m_search);
    m_browser = new HelpBrowser(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addSpacing(12);
    bar->addWidget(label);
    bar->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);
    setTabOrder(m_browser, contents);
    setTabOrder(contents, m_back);
    setTabOrder(m_back, m_forward);
    setTabOrder(m_forward, m_search);

    connect(contents, &QPushButton::clicked, this,
            [this] { m_browser->setSource(QUrl(pageFor(kContents))); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(m_search->text()); });
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // 560 × 480 at 96 dpi; where the fonts are set larger the window grows with them, so that the
    // buttons and the search field's hint still fit beside each other, but never past the screen.
    QSize size = DesignScale(*this).size(560, 480);
    if (const QScreen *at = screen())
        size = size.boundedTo(at->availableGeometry().size());
    resize(size);
}

HelpWindow *HelpWindow::current()
{
    return g_window;
}

QString HelpWindow::pageFor(int context)
{
    const QString page = QStringLiteral("topic%1.html").arg(context);
    // Context 7 gives "topic7.html" if the resources hold ":/help/topic7.html", else "index.html".
    // The contents number skips the lookup, so a "topic0.html" would not be used.
    if (context == kContents || !QFile::exists(QStringLiteral(":/help/") + page))
        return QStringLiteral("index.html");
    return page;
}

void HelpWindow::showTopic(int context)
{
    QPointer<HelpWindow> &window = g_window;
    if (!window)
        window = new HelpWindow;
    window->m_context = context;
    window->m_browser->setSource(QUrl(pageFor(context)));
    raiseWindow(window);
    window->m_browser->setFocus();
}

void HelpWindow::search(const QString &words)
{
    // simplified() trims the ends and joins runs of blanks, so "  alarm   sound " is searched as
    // "alarm sound". The result is loaded as a page through setSource(), just like a topic.
    m_browser->setSource(HelpBrowser::searchUrl(words.simplified()));
    m_browser->setFocus();
}

void HelpWindow::pageChanged()
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Hora Vox Help")
                                   : QStringLiteral("Hora Vox Help - ") + title);
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape closes the window; with a modifier held it goes to the base class like
    // other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
