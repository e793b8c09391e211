// The login check boxes: the entry's state read when the options open, a click carried out on disk and
// the boxes then showing what the disk says.
#include "options/widgets/LoginStartBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace {

QCheckBox *box(const QString &caption, const char *name, const char *hint, QWidget *parent)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return b;
}

} // namespace

LoginStartBoxes::LoginStartBoxes(std::optional<AutostartEntry> entry,
                                 std::function<void(const std::string &)> report, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_report(std::move(report))
{
    LoginStart = box(QStringLiteral("Start Hora Vox when I &log in"), "LoginStart",
                     "Have the desktop start Hora Vox whenever you log in", this);
    LoginMinimized = box(QStringLiteral("Start &minimized"), "LoginMinimized",
                         "Start Hora Vox minimized when you log in", this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LoginStart);
    layout->addWidget(LoginMinimized);
    layout->addStretch();

    if (!m_entry) {
        LoginStart->setEnabled(false);
        LoginMinimized->setEnabled(false);
        return;
    }
    showState(m_entry->read());
    // clicked: what the user does, not what showState() sets.
    connect(LoginStart, &QCheckBox::clicked, this, &LoginStartBoxes::LoginStartClick);
    connect(LoginMinimized, &QCheckBox::clicked, this, &LoginStartBoxes::LoginStartClick);
}

void LoginStartBoxes::LoginStartClick()
{
    const auto outcome = m_entry->choose({LoginStart->isChecked(), LoginMinimized->isChecked()});
    showState(outcome.state);
    if (outcome.failure)
        m_report(*outcome.failure);
}

void LoginStartBoxes::showState(AutostartEntry::State state)
{
    LoginStart->setChecked(state.on);
    // While off, "minimized" keeps what the user last chose, for when the box is ticked again.
    if (state.on)
        LoginMinimized->setChecked(state.minimized);
    LoginMinimized->setEnabled(state.on);
}
