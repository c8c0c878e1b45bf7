#include "RootView.h"

#include "Banner.h"
#include "ContextMenuKey.h"
#include "DragGuard.h"
#include "DropVeil.h"
#include "Rail.h"
#include "ScreenStack.h"
#include "SheetHost.h"
#include "TextFieldDropGuard.h"
#include "ToastOverlay.h"

#include "AppModel/AppModel.h"
#include "AppModel/IncomingFiles.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Toast.h"
#include "Focus/RowFocus.h"
#include "Presses/KeyHold.h"
#include "Presses/PressWatch.h"
#include "Presses/PressedControl.h"
#include "Presses/RefusedKey.h"
#include "Theme/Theme.h"
#include "Views/DraggedFiles.h"
#include "Views/ScreenView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

RootView::RootView(AppModel& model, std::unique_ptr<const ViewFactory> views, QWidget* parent)
    : Surface(Theme::paper, parent)
    , m_model(model)
    , m_views(std::move(views))
    , m_screens(new ScreenStack(model, *m_views))
{
    setObjectName(u"rootView"_s);
    setMinimumSize(Theme::minWindow);
    setAcceptDrops(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new Rail(model));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BannerArea(model));
    column->addWidget(m_screens, 1);
    // While the books are read, or another program has them open, the screens give way to blank
    // paper, for what they would show is empty books; the rail is drawn, and moves between them,
    // already.
    auto* reading = new Surface(Theme::paper);
    reading->setObjectName(u"readingBooks"_s);
    column->addWidget(reading, 1);
    row->addLayout(column, 1);

    m_toast = new ToastOverlay(Toast::of(model), this);
    m_toast->setObjectName(u"toastOverlay"_s);
    m_veil = new DropVeil(this);
    new SheetHost(model, *m_views, this, [this] { keyboardToScreen(); });
    new TextFieldDropGuard(this);
    new DragGuard(this);
    new ContextMenuKey(this);
    // Which press acts, from the start: a key's burst begins before the first window it opens.
    PressWatch::watch();
    // Keys typed as a window opened that never reached it are said in the window's message.
    KeyHold::sayUndelivered(this, [this](const QString& typed, const QString& opened) {
        Toast::of(m_model).show(typed + u" typed as "_s + (opened.isEmpty() ? u"the window"_s : opened)
                + u" opened did nothing: it never had the keyboard."_s,
            u"exclamationmark.triangle"_s);
    });

    connect(&ScreenState::of(model), &ScreenState::dropTargetedChanged, this,
        [this] { m_veil->setShown(ScreenState::of(m_model).dropTargeted()); });
    // Books that could not be read take no edit: the screens are shown but take no input, and the
    // banner above them says why. The rail still moves between them.
    const auto followReadOnly = [this, reading] {
        m_screens->setEnabled(!OpenBooks::of(m_model).readOnly());
        m_screens->setVisible(!OpenBooks::of(m_model).waitingForBooks());
        reading->setVisible(OpenBooks::of(m_model).waitingForBooks());
    };
    connect(&OpenBooks::of(model), &OpenBooks::readOnlyChanged, this, followReadOnly);
    connect(&OpenBooks::of(model), &OpenBooks::waitingForBooksChanged, this, followReadOnly);
    followReadOnly();
}

void RootView::enterScreen()
{
    QTimer::singleShot(0, this, &RootView::keyboardToScreen);
}

void RootView::keyboardToScreen()
{
    // The screen's list (or its search, or the field it starts on), else its first stop that is no
    // button, wherever the keyboard was: a key meant for the list never lands in a field of the
    // record left open, and Return or Space right after entering never makes a record.
    const auto stops = [](const QWidget* widget) {
        return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    QWidget* screen = m_screens->current();
    QWidget* focus = window()->focusWidget();
    if (!screen || !screen->isVisible() || (focus && focus->window() != window()))
        return;
    const auto* view = qobject_cast<const ScreenView*>(screen);
    QWidget* target = view ? view->entryStop() : nullptr;
    if (!stops(target)) {
        target = nullptr;
        for (QWidget* next = screen->nextInFocusChain(); next != screen && screen->isAncestorOf(next);
             next = next->nextInFocusChain()) {
            if (stops(next) && !next->focusProxy() && Press::buttonOf(next) != next) {
                target = next;
                break;
            }
        }
    }
    if (!target)
        return;
    // On the list itself, not on a button in one of its rows: a list that has the keyboard already
    // (the screen's shortcut pressed in it) takes no focus event to start it afresh.
    RowFocus::toRowOf(target);
    target->setFocus(Qt::TabFocusReason);
}

bool RootView::event(QEvent* event)
{
    if (event->type() != Press::Refused::eventType())
        return Surface::event(event);
    const auto* refused = static_cast<const Press::Refused*>(event);
    const QString key = QKeySequence(refused->key()).toString(QKeySequence::NativeText);
    QApplication::beep();
    const QString before
        = refused->beganBefore() ? u"the one pressed in the window that just closed"_s : u"the one before"_s;
    const QString said = refused->why() == Press::Refused::Why::whileHeld
        ? u"That %1 came while %2 seemed still held down, so it did nothing."_s.arg(key, before)
        : u"That %1 came straight after %2, so it did nothing."_s.arg(key, before);
    // After what the first press of the burst did, whose message stays to be read.
    Toast::of(m_model).showInTurn(said, u"minus.circle"_s);
    event->accept();
    return true;
}

void RootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

void RootView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFiles::hasFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    ScreenState::of(m_model).setDropTargeted(true);
}

void RootView::dragMoveEvent(QDragMoveEvent* event)
{
    if (DraggedFiles::hasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RootView::dragLeaveEvent(QDragLeaveEvent*)
{
    ScreenState::of(m_model).setDropTargeted(false);
}

void RootView::dropEvent(QDropEvent* event)
{
    ScreenState::of(m_model).setDropTargeted(false);
    const QStringList files = DraggedFiles::files(event->mimeData());
    event->acceptProposedAction();
    // Handled once the drop has returned, so the program the files came from is not kept waiting.
    QTimer::singleShot(0, this, [this, files] { IncomingFiles::drop(m_model, files); });
}
