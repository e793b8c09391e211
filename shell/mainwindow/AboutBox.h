// The about box: the product's name, version, what it is, its licence and the folder of its files.
#pragma once

#include <QDialog>

#include <string>

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    // dataFolder: where the settings and alarms are kept, shown for the user to find them.
    explicit AboutBox(const std::string &dataFolder, QWidget *parent = nullptr);
};
