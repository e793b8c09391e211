// A spin edit whose text and steps belong to its owner: the arrows, Up/Down and the wheel only ask.
#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    QLineEdit *edit() const { return lineEdit(); }
    // Typing takes up to this many characters of digits and signs.
    void setMaxLength(int length);

    void stepBy(int steps) override;

signals:
    // One signal per step: +1 up, -1 down.
    void stepped(int direction);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int m_maxLength = 2;
};
