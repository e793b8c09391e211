// A small fixed dialog with the program's icon, name and version.
#include "app/mainwindow/AboutBox.h"

#include "platform/help/HelpContext.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    HelpContext::set(this, 52);
    setWindowTitle(QStringLiteral("About Hora Vox"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto *text = new QLabel(QStringLiteral("<b style='font-size:14pt'>Hora Vox</b><br>Version %1<br><br>"
                                           "A talking desk clock with alarms,<br>timers and a CD player.")
                                .arg(QApplication::applicationVersion()),
                            this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}
