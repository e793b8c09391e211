// The about box: the product's name, version, what it is, its licence and the folder of its files.
#pragma once

#include <QDialog>

class Application;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(Application &app, QWidget *parent = nullptr);
};
