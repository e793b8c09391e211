// A small fixed dialog with the program's icon, name, version, licence and data folder.
#include "shell/mainwindow/AboutBox.h"

#include "platform/qt/DesignScale.h"
#include "controls/widgets/ValueLabel.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "shell/mainwindow/AppIcon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *textLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

AboutBox::AboutBox(const std::string &dataFolder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    HelpContext::set(this, HelpTopics::kAboutHelp);
    setWindowTitle(QStringLiteral("About Hora Vox"));
    // A fixed box: a title and a close button, nothing to minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->setPixmap(makeAppIcon().pixmap(64, 64));
    icon->setAccessibleName(QStringLiteral("Hora Vox"));

    auto *name = textLabel(QStringLiteral("Hora Vox"), "ProductName", this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    auto *version = textLabel(QStringLiteral("Version " HORAVOX_VERSION), "Version", this);
    // A screen reader's first reading of a dialog leaves out labels of one or two words, so the
    // version goes with the product's name.
    version->setAccessibleName(QStringLiteral("Hora Vox version " HORAVOX_VERSION));
    auto *what = textLabel(QStringLiteral("A talking desk clock: it shows the time, speaks it aloud, and "
                                          "runs alarms, timers and a CD player."),
                           "Description", this);
    auto *licence = textLabel(QStringLiteral("Licence: GPL-3.0-or-later"), "Licence", this);
    auto *terms = textLabel(
        QStringLiteral("Free software under the GNU General Public License, version 3 or (at your "
                       "option) any later version. It comes with ABSOLUTELY NO WARRANTY. The licence "
                       "is in the file COPYING that comes with the program, and at "
                       "https://www.gnu.org/licenses/."),
        "LicenceTerms", this);
    auto *folderTitle =
        textLabel(QStringLiteral("Settings and alarms are kept in:"), "DataFolderTitle", this);
    auto *folder = textLabel(QString::fromStdString(dataFolder), "DataFolder", this);
    ValueLabel::set(folder, QStringLiteral("Data folder"));
    folder->setWordWrap(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(what);
    texts->addSpacing(8);
    texts->addWidget(licence);
    texts->addWidget(terms);
    texts->addSpacing(8);
    texts->addWidget(folderTitle);
    texts->addWidget(folder);
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Wide enough for the texts to wrap into a few lines, and for a long folder name.
    const int width =
        std::max(DesignScale(*this)(440), row->minimumSize().width() + 2 * layout->contentsMargins().left());
    setFixedSize(width,
                 layout->heightForWidth(width) > 0 ? layout->heightForWidth(width) : sizeHint().height());
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}
