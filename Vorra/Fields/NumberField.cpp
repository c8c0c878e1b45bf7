#include "NumberField.h"

#include "EscapeKey.h"

#include "FieldRefusal.h"

#include "Accessibility/BusEdits.h"
#include "Presses/PressKeys.h"
#include "Presses/Refusals.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace {

bool isBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool isKey(const QEvent* event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
}

bool isReturn(const QEvent* event)
{
    if (!isKey(event))
        return false;
    return Press::isReturnKey(static_cast<const QKeyEvent*>(event)->key());
}

bool isEscape(const QEvent* event)
{
    if (!isKey(event))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QString inWords(int count)
{
    static const char* const words[] = { "none", "one", "two", "three", "four", "five", "six" };
    return count >= 0 && count < int(std::size(words)) ? QString::fromLatin1(words[count]) : QString::number(count);
}

} // namespace

NumberField::NumberField(int padding, int height, const QFont& font, QWidget* parent)
    : FieldFrame(padding, height, Theme::Radius::control, parent)
    , m_edit(plainLineEdit(font))
    , m_refusal(new FieldRefusal(this, m_edit))
{
    setFont(font);
    row()->addWidget(m_edit, 1);
    m_edit->setSelectsAllOnClickIn(true);
    m_edit->setFigure(true);
    watch(m_edit);
    m_edit->installEventFilter(this);
    BusEdits::judgeEdits(m_edit);
    connect(m_edit, &TextBox::edited, this, &NumberField::commit);
    // A drop or the middle button brings a number whole: it replaces the number, or is refused
    // and the number kept is said.
    m_edit->setTakesWhole(
        [this](const QString& text) { return reading(text, TextBox::Way::whole).verdict == Reading::Verdict::number; });
    connect(m_edit, &TextBox::refusedWhole, this,
        [this](const QString& text) { m_refusal->kept(reading(text, TextBox::Way::whole).reason, spoken()); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (reformatsOnReturn())
            reformat();
    });
    // A text from outside that it refuses is left as the field goes from the screen.
    m_refusal->setLetsGo([this] { return isEditing(); }, [this] { left(); });
}

QLineEdit* NumberField::lineEdit() const
{
    return m_edit;
}

void NumberField::setValue(qint64 value)
{
    if (value == m_value)
        return;
    // Text that stands for no number gives way to the caller's number: the box is left, and says
    // which number it kept, as leaving it does.
    const QString dropped = holdsUnread() ? reading(m_edit->text(), TextBox::Way::whole).reason : QString();
    const QString kept = spoken();
    m_value = value;
    m_valueBeforeEditing = value;
    m_heldFromOutside = false;
    valueChanged();
    reformat();
    m_valueOnEntering = value;
    m_textOnEntering = m_edit->text();
    if (!dropped.isEmpty())
        m_refusal->kept(dropped, kept);
}

void NumberField::setLimit(std::function<bool(qint64)> keeps, const QString& reason)
{
    m_keeps = std::move(keeps);
    m_beyondLimit = reason;
}

std::optional<qint64> NumberField::accepted(const QString& text) const
{
    const std::optional<qint64> number = read(text);
    if (number && m_keeps && !m_keeps(*number))
        return std::nullopt;
    return number;
}

NumberField::Reading NumberField::reading(const QString& text, TextBox::Way way) const
{
    using Verdict = Reading::Verdict;
    if (isBlankText(text)) {
        // Emptied, a box stands for the number the field says, if any.
        if (const std::optional<qint64> number = blankNumber())
            return { Verdict::number, *number, {} };
        // A box that showed nothing before shows the number it holds.
        if (showsBlank(m_valueBeforeEditing))
            return { Verdict::number, m_valueBeforeEditing, {} };
        // Keys may yet type a number into it; emptied in one go, it stands for none.
        return { way == TextBox::Way::keys ? Verdict::onItsWay : Verdict::refused, 0, emptyRefusal() };
    }
    if (const std::optional<qint64> number = accepted(text))
        return { Verdict::number, *number, {} };
    // Keys without a digit yet (a currency mark begun: «R» of «Rs.2500») may still come to one.
    const bool noDigit = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const bool onItsWay = way == TextBox::Way::keys && (noDigit || stillBeingTyped(text));
    return { onItsWay ? Verdict::onItsWay : Verdict::refused, 0, reasonFor(text) };
}

NumberField::Reading NumberField::current() const
{
    return reading(m_edit->text(), m_way);
}

bool NumberField::showsRefusal() const
{
    if (m_returnRefused)
        return true;
    return holdsEdit() && current().verdict == Reading::Verdict::refused;
}

bool NumberField::stillBeingTyped(const QString& text) const
{
    // Digits to come make it one («2,» of «2,500», «2,50,0» of «2,50,000»).
    const QString more[] = { QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000") };
    return std::any_of(
        std::begin(more), std::end(more), [&](const QString& digits) { return accepted(text + digits); });
}

bool NumberField::holdsUnread() const
{
    return holdsEdit() && current().verdict != Reading::Verdict::number;
}

void NumberField::reformat()
{
    m_edit->showText(display());
    followRefusal();
}

QString NumberField::withDecimalsCut(const QString& text) const
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || text.indexOf(u'.', point + 1) >= 0)
        return {};
    qsizetype end = point + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end - point - 1 <= decimals())
        return {};
    return text.left(point + 1 + decimals()) + text.mid(end);
}

QString NumberField::tooManyDecimals(int decimals, const QString& example)
{
    return QStringLiteral("Too many decimals: type %1 at most, such as %2.").arg(inWords(decimals), example);
}

QString NumberField::reasonFor(const QString& text) const
{
    const std::optional<qint64> number = read(text);
    if (number && m_keeps && !m_keeps(*number) && !m_beyondLimit.isEmpty())
        return m_beyondLimit;
    // One number but for its decimals: the decimals are what is wrong.
    if (const QString cut = withDecimalsCut(text); !cut.isEmpty() && read(cut))
        return decimalsRefusal();
    return refusal(text);
}

void NumberField::followRefusal()
{
    m_refusal->setDescription(spoken());
    const Reading now = current();
    const QString reason = holdsEdit() ? now.reason : QString();
    Refusals::set(this, holdsUnread() ? reason : QString());
    const bool shows = showsRefusal();
    m_refusal->show(shows ? reason : QString());
    BusEdits::setRefused(m_edit, shows);
    if (shows != std::exchange(m_showsRefusal, shows))
        emit refusalShown(shows);
}

void NumberField::commit(const QString& text, TextBox::Way way)
{
    // An edit from outside is whole, as a key over the whole text is: it begins from the number the
    // box stands for now, which a text it brings that is refused keeps.
    if (!holdsEdit() || way == TextBox::Way::outside)
        m_valueBeforeEditing = m_value;
    m_returnRefused = false;
    m_way = way;
    const Reading now = reading(text, way);
    const qint64 number = now.verdict == Reading::Verdict::number ? now.number : m_valueBeforeEditing;
    if (number != m_value) {
        m_value = number;
        valueChanged();
        emit valueEdited(m_value);
    }
    // Text set from outside while nobody edits the box: a number reads back as it would after
    // leaving the box; any other text stays, refused or on its way, until the box is left.
    if (!isEditing()) {
        m_heldFromOutside = now.verdict != Reading::Verdict::number;
        if (!m_heldFromOutside && reformatsOnLeaving())
            reformat();
    }
    followRefusal();
    update();
}

void NumberField::editingChanged(bool editing)
{
    m_returnRefused = false;
    if (editing) {
        if (!m_heldFromOutside)
            m_valueBeforeEditing = m_value;
        // A text held from outside, refused or not yet read, is no text to put back.
        m_valueOnEntering = m_value;
        m_textOnEntering = m_heldFromOutside ? display() : m_edit->text();
        followRefusal();
        return;
    }
    left();
}

void NumberField::left()
{
    // Left holding text that stands for no number: the number it kept comes back, and is said.
    const Reading now = reading(m_edit->text(), TextBox::Way::whole);
    const QString reason = now.verdict != Reading::Verdict::number ? now.reason : QString();
    m_heldFromOutside = false;
    m_way = TextBox::Way::whole;
    if (reformatsOnLeaving())
        reformat();
    followRefusal();
    if (!reason.isEmpty())
        m_refusal->kept(reason, spoken());
}

void NumberField::refuseNow()
{
    m_returnRefused = true;
    followRefusal();
    m_refusal->insist();
    update();
}

bool NumberField::putsBackOnEscape() const
{
    if (!EscapeKey::putsBackIn(this))
        return false;
    return m_value != m_valueOnEntering || m_edit->text() != m_textOnEntering;
}

bool NumberField::putBack()
{
    if (!putsBackOnEscape())
        return false;
    m_returnRefused = false;
    m_heldFromOutside = false;
    m_way = TextBox::Way::whole;
    m_valueBeforeEditing = m_valueOnEntering;
    if (m_value != m_valueOnEntering) {
        m_value = m_valueOnEntering;
        valueChanged();
        emit valueEdited(m_value);
    }
    m_edit->showText(m_textOnEntering);
    m_edit->selectAll();
    followRefusal();
    update();
    m_refusal->kept({}, spoken());
    return true;
}

bool NumberField::event(QEvent* event)
{
    // A press stopped for the text: the outline shows it refused until it changes, and the box
    // takes the keyboard back and says why.
    if (event->type() == Refusals::stoppedEventType()) {
        refuseNow();
        return true;
    }
    return FieldFrame::event(event);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    // Return, or a shortcut with it, while the text stands for no number: the field takes it, and
    // the outline says why nothing happened.
    if (watched == m_edit && isReturn(event) && current().verdict != Reading::Verdict::number) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            refuseNow();
        return true;
    }
    // Escape with something to put back is the field's, before any shortcut of the window's.
    if (watched == m_edit && isEscape(event) && putsBackOnEscape()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            putBack();
        return true;
    }
    // A key over the whole text selected, or into a box emptied, begins a new edit, which replaces
    // the number as it stands: text refused after it keeps that number (an emptied amount's 0).
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && (m_edit->text().isEmpty() || (m_edit->hasSelectedText() && m_edit->selectedText() == m_edit->text())))
        m_valueBeforeEditing = m_value;
    return FieldFrame::eventFilter(watched, event);
}

void NumberField::showEvent(QShowEvent* event)
{
    FieldFrame::showEvent(event);
    if (!m_shown && !isEditing())
        reformat();
    m_shown = true;
}
