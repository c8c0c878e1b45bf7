#include "SheetDialog.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Accessibility/Accessible.h"
#include "Pieces/ThemedLabel.h"
#include "Presses/PressKeys.h"
#include "Presses/Refusals.h"
#include "Presses/RefusedKey.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

SheetDialog::SheetDialog(
    AppModel& model, const Sheet& sheet, int width, const QString& title, const QString& subtitle, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_sheet(sheet)
    , m_frame(new SheetFrame(title, subtitle))
{
    setObjectName(sheet.id());
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The palette of the window below, so a window drawn in a forced appearance gets its sheets in it.
    setAttribute(Qt::WA_WindowPropagation);
    setSizeGripEnabled(false);
    setFixedWidth(width);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_frame->setObjectName(u"sheetFrame"_s);
    column->addWidget(m_frame);

    connect(&OpenBooks::of(m_model), &OpenBooks::libChanged, this, &SheetDialog::scheduleRefresh);
    connect(&ScreenState::of(m_model), &ScreenState::sheetChanged, this, &SheetDialog::sheetChanged);
}

void SheetDialog::refreshNow()
{
    m_refreshQueued = false;
    refresh();
    fitHeight();
}

VorraButton* SheetDialog::makeCancelButton()
{
    VorraButton* cancel = makeButton(VorraButton::Kind::secondary, u"Cancel"_s);
    cancel->setObjectName(u"cancel"_s);
    // Closing without acting acts on nothing a box holds.
    Refusals::letPass(cancel);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    return cancel;
}

VorraButton* SheetDialog::makePrimaryButton(const QString& text)
{
    m_primary = new VorraButton(VorraButton::Kind::primary, text);
    m_primary->setObjectName(u"primary"_s);
    m_primary->setAutoDefault(false);
    m_primary->setDefault(true);
    return m_primary;
}

VorraButton* SheetDialog::makeButton(VorraButton::Kind kind, const QString& text)
{
    auto* button = new VorraButton(kind, text);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* SheetDialog::buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (std::find(buttons.begin(), buttons.end(), m_primary) != buttons.end()) {
        // What a press key that pressed nothing did, said beside the button it would have pressed.
        m_keyNote = SheetParts::smallText(QString(), Theme::ink2);
        m_keyNote->setObjectName(u"keyNote"_s);
        m_keyNote->hide();
        row->addWidget(m_keyNote, 1);
        m_keyNoteRow = row;
    }
    row->addStretch(1);
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

void SheetDialog::setPrimaryEnabled(bool enabled, const QString& whyNot)
{
    m_primaryOff = enabled ? QString() : whyNot;
    m_primary->setEnabled(enabled);
}

QString SheetDialog::whyReturnDoesNothing() const
{
    return m_primary && m_primary->isVisible() && !m_primary->isEnabled() ? m_primaryOff : QString();
}

void SheetDialog::keyPressEvent(QKeyEvent* event)
{
    if (const QString why = whyReturnDoesNothing(); Press::isDefaultKey(event) && !why.isEmpty()) {
        sayKey(u"That %1 did nothing: %2"_s.arg(QKeySequence(event->key()).toString(QKeySequence::NativeText), why));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SheetDialog::keyRefused(const Press::Refused& refused)
{
    const QString key = QKeySequence(refused.key()).toString(QKeySequence::NativeText);
    // The first of the burst pressed nothing here either, for the same reason.
    const QString why = Press::isReturnKey(refused.key().key()) ? whyReturnDoesNothing() : QString();
    if (!refused.beganBefore() && !why.isEmpty()) {
        sayKey(u"That %1 did nothing: %2"_s.arg(key, why));
        return;
    }
    const QString before = refused.beganBefore() ? u"the one that opened the sheet"_s : u"the one before"_s;
    switch (refused.why()) {
    case Press::Refused::Why::soonAfter:
        sayKey(u"That %1 came straight after %2, so it did nothing."_s.arg(key, before));
        return;
    case Press::Refused::Why::whileHeld:
        sayKey(u"That %1 came while %2 seemed still held down, so it did nothing."_s.arg(key, before));
        return;
    }
}

void SheetDialog::sayKey(const QString& said)
{
    QApplication::beep();
    if (!m_keyNote)
        return;
    m_keyNote->setTextIfChanged(said);
    // The note takes the room of the flexible space before the buttons.
    m_keyNoteRow->setStretch(m_keyNoteRow->indexOf(m_keyNote) + 1, 0);
    m_keyNote->show();
    Accessible::sayAtOnce(m_keyNote, said);
}

void SheetDialog::fitHeight()
{
    // What changed inside the frame (a row added to a list) reaches the frame's own size only on
    // the next pass of the layouts: ask the frame afresh, or the sheet keeps its old height and
    // squeezes the new row over its words and buttons.
    m_frame->layout()->invalidate();
    m_frame->updateGeometry();
    QLayout* column = layout();
    column->invalidate();
    column->activate();
    const int height
        = column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
    if (height != this->height() || minimumHeight() != maximumHeight())
        setFixedHeight(height);
}

bool SheetDialog::event(QEvent* event)
{
    if (event->type() == Press::Refused::eventType()) {
        keyRefused(*static_cast<const Press::Refused*>(event));
        event->accept();
        return true;
    }
    const bool handled = QDialog::event(event);
    // Something inside grew or shrank and the layouts have taken it in: the sheet takes the height
    // its content needs now, without asking the layouts again (which would ask once more).
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        QLayout* column = layout();
        const int height
            = column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
        if (height != this->height())
            setFixedHeight(height);
    }
    return handled;
}

void SheetDialog::showEvent(QShowEvent* event)
{
    fitHeight();
    QDialog::showEvent(event);
}

void SheetDialog::done(int result)
{
    m_closing = true;
    QDialog::done(result);
}

void SheetDialog::scheduleRefresh()
{
    if (m_refreshQueued || m_closing)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshQueued && !m_closing)
            refreshNow();
    });
}

void SheetDialog::sheetChanged()
{
    if (m_closing)
        return;
    const std::optional<Sheet>& open = ScreenState::of(m_model).sheet();
    if (!open || *open != m_sheet)
        reject();
}
