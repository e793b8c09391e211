// The hot-key chooser: every key pressed on it becomes the chosen code, except what the capture
// rules leave alone; while it has the focus the program's own hot keys are let go.
#include "hotkey/widgets/WMacro.h"

#include "hotkey/MacroEngine.h"
#include "hotkey/widgets/QtVirtualKey.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

KeyCapture::MouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return KeyCapture::MouseButton::Left;
    case Qt::RightButton:
        return KeyCapture::MouseButton::Right;
    case Qt::MiddleButton:
        return KeyCapture::MouseButton::Middle;
    default:
        return KeyCapture::MouseButton::Other;
    }
}

// The name of the longest entry, so the box is wide enough before the list is filled.
constexpr int kContentsLength = 24;

} // namespace

TMacroKeyComboBox::TMacroKeyComboBox(MacroEngine &engine, QWidget *parent)
    : QComboBox(parent), m_engine(engine),
      m_mouse(engine.mousePresent() ? MousePresence::Present : MousePresence::Absent)
{
    setAccessibleName(tr("Hot key"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kContentsLength);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &TMacroKeyComboBox::picked);
}

TMacroKeyComboBox::~TMacroKeyComboBox()
{
    restoreOurGrabs();
}

void TMacroKeyComboBox::setKeyCode(KeyCode code)
{
    fillList();
    const int index = m_engine.possibleKeyIndex(code);
    if (index < 0)
        return;
    m_keyCode = code;
    m_text = QString::fromStdString(m_engine.keyName(code));
    if (count() > 0)
        setCurrentIndex(index);
    update();
    emit keyCodeChanged(m_keyCode);
}

void TMacroKeyComboBox::showPopup()
{
    fillList();
    QComboBox::showPopup();
}

void TMacroKeyComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!hasFocus())
        restoreOurGrabs();
}

void TMacroKeyComboBox::fillList()
{
    if (m_listFilled)
        return;
    setCursor(Qt::WaitCursor);
    const QSignalBlocker quiet(this);
    clear();
    const int n = m_engine.possibleKeyCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.append(QString::fromStdString(m_engine.keyName(m_engine.possibleKey(i))));
    addItems(names);
    setCurrentIndex(m_keyCode ? m_engine.possibleKeyIndex(m_keyCode) : -1);
    unsetCursor();
    m_listFilled = true;
}

void TMacroKeyComboBox::take(KeyCode code)
{
    fillList();
    m_keyCode = code;
    m_text = QString::fromStdString(m_engine.keyName(code));
    setCurrentIndex(m_engine.possibleKeyIndex(code));
    update();
    emit keyCodeChanged(m_keyCode);
}

void TMacroKeyComboBox::picked(int index)
{
    fillList();
    m_keyCode = m_engine.possibleKey(index);
    m_text = itemText(index);
    update();
    emit keyCodeChanged(m_keyCode);
}

bool TMacroKeyComboBox::event(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return QComboBox::event(event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        key->accept();
        return true;
    }
    // The key's own symbol where the engine knows the keyboard (Ctrl+Alt+F12 is F12 with modifiers,
    // whatever the keymap makes of it); the number pad by what Qt says, as Num Lock decides.
    std::optional<std::uint8_t> vk;
    if (!(key->modifiers() & Qt::KeypadModifier) && key->nativeScanCode() != 0)
        vk = m_engine.virtualKeyOfScanCode(key->nativeScanCode());
    if (!vk)
        vk = QtVirtualKey::fromQtKey(key->key(), key->modifiers());
    const auto code =
        vk ? KeyCapture::keyDown(*vk, QtVirtualKey::modifierFlags(key->modifiers()), m_mouse) : std::nullopt;
    if (type == QEvent::ShortcutOverride) {
        // A key the chooser takes comes to it as a key press, before any shortcut of the window
        // (Alt+letter of a label, the dialog's own keys) can act on it.
        if (!code)
            return QComboBox::event(event);
        key->accept();
        return true;
    }
    if (code) {
        take(*code);
    } else if (vk && *vk != Key::VK_SHIFT && *vk != Key::VK_CONTROL && *vk != Key::VK_MENU) {
        // Without a mouse, Tab, Enter and the arrows keep their meaning: they move to the next
        // control, press the default button, and step through the list.
        fillList();
        return QComboBox::event(event);
    }
    key->accept();
    return true;
}

bool TMacroKeyComboBox::handleMouse(QMouseEvent *event, KeyCapture::MouseAction action)
{
    const auto outcome = KeyCapture::mouse(buttonOf(event->button()), action,
                                           QtVirtualKey::modifierFlags(event->modifiers()), m_mouse);
    if (outcome.kind == KeyCapture::MouseOutcome::Standard)
        return false;
    if (outcome.kind == KeyCapture::MouseOutcome::Taken)
        take(outcome.code);
    event->accept();
    return true;
}

void TMacroKeyComboBox::mousePressEvent(QMouseEvent *event)
{
    if (!handleMouse(event, KeyCapture::MouseAction::Press))
        QComboBox::mousePressEvent(event);
}

void TMacroKeyComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    handleMouse(event, KeyCapture::MouseAction::DoubleClick);
}

void TMacroKeyComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!handleMouse(event, KeyCapture::MouseAction::Release))
        QComboBox::mouseReleaseEvent(event);
}

void TMacroKeyComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // the right button is a key here
}

void TMacroKeyComboBox::focusInEvent(QFocusEvent *event)
{
    liftOurGrabs();
    QComboBox::focusInEvent(event);
}

void TMacroKeyComboBox::focusOutEvent(QFocusEvent *event)
{
    // The chooser's own list keeps them lifted; the focus is back when it closes.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        restoreOurGrabs();
    QComboBox::focusOutEvent(event);
}

void TMacroKeyComboBox::liftOurGrabs()
{
    if (m_grabsLifted)
        return;
    m_grabsLifted = true;
    m_engine.liftGrabs();
}

void TMacroKeyComboBox::restoreOurGrabs()
{
    if (!m_grabsLifted)
        return;
    m_grabsLifted = false;
    m_engine.restoreGrabs();
}

void TMacroKeyComboBox::paintEvent(QPaintEvent *)
{
    // The chosen key's name, also for a key that has no entry in the list.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = m_text;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
