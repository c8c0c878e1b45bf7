/*
 * Keeps an undo and a redo action in step with the text box that has the keyboard and with the
 * toast. Each focus change makes follow pick the box anew and tie its signals to update, which
 * sets both actions' enabled state and tells the toast where the key goes. undo, redo and update
 * all ask canStep, so what is enabled matches what a step will do. An event filter on the whole
 * application lets the undo key past a box with nothing to take back.
 */
#include "EditHistory.h"

#include "AppModel/Toast.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The text box the widget with the keyboard types into: itself, or the box inside a date field or
// an editable picker.
QWidget* textBoxOf(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return widget;
    // A picker that is not editable has no line edit inside, so this gives null, as does a null
    // widget below.
    if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
        return widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

enum class Step {
    undo,
    redo,
};

// False for a read-only box, even one that still holds history.
bool canStep(const QWidget* box, Step step)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return !line->isReadOnly() && (step == Step::undo ? line->isUndoAvailable() : line->isRedoAvailable());
    const QTextDocument* document = nullptr;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box); plain && !plain->isReadOnly())
        document = plain->document();
    else if (const auto* rich = qobject_cast<const QTextEdit*>(box); rich && !rich->isReadOnly())
        document = rich->document();
    return document && (step == Step::undo ? document->isUndoAvailable() : document->isRedoAvailable());
}

void stepIn(QWidget* box, Step step)
{
    // The box classes share no base that declares undo and redo, but each has them as slots, so
    // they are called by name.
    QMetaObject::invokeMethod(box, step == Step::undo ? "undo" : "redo");
}

} // namespace

EditHistory::EditHistory(Toast& toast, QAction* undo, QAction* redo, QWidget* window)
    : QObject(undo)
    , m_toast(toast)
    , m_window(window)
    , m_undo(undo)
    , m_redo(redo)
{
    connect(&toast, &Toast::offersChanged, this, &EditHistory::update);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &EditHistory::update);
    qApp->installEventFilter(this);
    // The keyboard may be in a box already, and focusChanged tells only of later moves.
    follow(QApplication::focusWidget());
}

void EditHistory::undo()
{
    if (boxTakesUndo())
        stepIn(m_box, Step::undo);
    else
        m_toast.undo();
}

void EditHistory::redo()
{
    if (m_box && canStep(m_box, Step::redo))
        stepIn(m_box, Step::redo);
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        QWidget* box = textBoxOf(qobject_cast<QWidget*>(watched));
        if (box && !canStep(box, Step::undo)) {
            // Left unaccepted, the override lets Qt go on to match the shortcut; returning true
            // keeps it from the box, which would accept it.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EditHistory::follow(QWidget* focus)
{
    // Otherwise a box left behind would go on calling update, and one returned to would be
    // connected twice.
    for (const QMetaObject::Connection& connection : std::as_const(m_boxChanges))
        disconnect(connection);
    m_boxChanges.clear();
    m_box = textBoxOf(focus);
    if (auto* line = qobject_cast<QLineEdit*>(m_box.data())) {
        // QLineEdit has no signal for undo becoming available, so each change of text asks again.
        m_boxChanges.append(connect(line, &QLineEdit::textChanged, this, &EditHistory::update));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box.data())) {
        m_boxChanges.append(connect(plain, &QPlainTextEdit::undoAvailable, this, &EditHistory::update));
        m_boxChanges.append(connect(plain, &QPlainTextEdit::redoAvailable, this, &EditHistory::update));
    } else if (auto* rich = qobject_cast<QTextEdit*>(m_box.data())) {
        m_boxChanges.append(connect(rich, &QTextEdit::undoAvailable, this, &EditHistory::update));
        m_boxChanges.append(connect(rich, &QTextEdit::redoAvailable, this, &EditHistory::update));
    }
    update();
}

void EditHistory::update()
{
    m_undo->setEnabled(boxTakesUndo() || m_toast.offersUndo());
    m_redo->setEnabled(m_box && canStep(m_box, Step::redo));
    // Keys go to the active window, where the Undo's shortcut acts only if it is this one; with no
    // window active no key comes, and what the toast says stands.
    if (const QWidget* keys = QApplication::activeWindow())
        m_toast.setKeyReachesUndos(keys == m_window && !boxTakesUndo());
}

bool EditHistory::boxTakesUndo() const
{
    return m_box && canStep(m_box, Step::undo);
}
