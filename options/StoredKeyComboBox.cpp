// One entry, the stored key's name; nothing to choose, so the stored code goes back unchanged on OK.
#include "options/StoredKeyComboBox.h"

#include "options/KeyCodeName.h"

StoredKeyComboBox::StoredKeyComboBox(QWidget *parent) : QComboBox(parent) {}

void StoredKeyComboBox::setKeyCode(std::uint16_t code)
{
    m_keyCode = code;
    clear();
    if (code != 0)
        addItem(QString::fromStdString(KeyCodeName(code)));
}
