// The hot-key box of the options dialog while no key chooser is built: it shows the stored key and keeps it.
#pragma once

#include <QComboBox>
#include <cstdint>

class StoredKeyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit StoredKeyComboBox(QWidget *parent = nullptr);

    // The stored key code (0: none), shown by its name.
    std::uint16_t keyCode() const { return m_keyCode; }
    void setKeyCode(std::uint16_t code);

private:
    std::uint16_t m_keyCode = 0;
};
