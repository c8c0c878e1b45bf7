#include "FieldRefusal.h"

#include "RefusalNote.h"

#include "Accessibility/Accessible.h"
#include "Presses/Refusals.h"

#include <QEvent>
#include <QTimer>

#include <utility>

FieldRefusal::FieldRefusal(QWidget* field, QWidget* box)
    : QObject(field)
    , m_field(field)
    , m_box(box)
    , m_keptTimer(new QTimer(this))
{
    m_keptTimer->setSingleShot(true);
    m_keptTimer->setInterval(kKeptNoteMs);
    connect(m_keptTimer, &QTimer::timeout, this, [this] {
        if (m_note && !shows())
            m_note->say({});
    });
}

FieldRefusal::~FieldRefusal()
{
    if (m_field)
        Refusals::set(m_field, {});
    delete m_note;
}

void FieldRefusal::show(const QString& reason)
{
    if (reason == m_reason)
        return;
    m_reason = reason;
    m_keptTimer->stop();
    if (RefusalNote* note = reason.isEmpty() ? m_note.data() : this->note())
        note->say(reason);
    describe();
    // Once the keys pause; a refusal gone meanwhile is not said.
    Accessible::sayPolitely(m_box, reason);
}

void FieldRefusal::setDescription(const QString& description)
{
    m_description = description;
    describe();
}

void FieldRefusal::insist()
{
    if (m_box && !m_box->hasFocus())
        m_box->setFocus(Qt::OtherFocusReason);
    if (m_note && shows())
        m_note->say(m_reason);
    // Said at once, in place of saying it once the keys pause, and once for one press, however many
    // of its events (a shortcut's, the key's, a button's) were refused for it.
    Accessible::sayPolitely(m_box, {});
    if (m_insisted)
        return;
    m_insisted = true;
    QTimer::singleShot(0, this, [this] { m_insisted = false; });
    Accessible::sayAtOnce(m_box, m_reason);
}

void FieldRefusal::kept(const QString& reason, const QString& value)
{
    // The box still shows a text it refuses (a paste refused over keys refused before it): that
    // refusal stands, outline and words, and why this text was not taken is said beside it.
    if (shows()) {
        Accessible::sayPolitely(m_box, reason);
        return;
    }
    show({});
    const QString keptValue = QStringLiteral("Kept ") + value + u'.';
    const QString words = reason.isEmpty() ? keptValue : reason + u' ' + keptValue;
    // A field left by switching screens is no longer on the screen: the words lie at the foot of its
    // window, said from there. One hidden with its window (perhaps as the window is destroyed) makes
    // no note.
    QWidget* window = m_field ? m_field->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    note()->say(words, RefusalNote::Words::kept);
    m_keptTimer->start();
    Accessible::sayPolitely(m_field->isVisible() ? m_box.data() : window, words);
}

void FieldRefusal::setLetsGo(std::function<bool()> edited, std::function<void()> letGo)
{
    m_edited = std::move(edited);
    m_letGo = std::move(letGo);
    if (m_field)
        m_field->installEventFilter(this);
}

bool FieldRefusal::eventFilter(QObject* watched, QEvent* event)
{
    // Gone from the screen with its screen or its record; a window minimised hides it on its own.
    if (watched == m_field && event->type() == QEvent::Hide && !event->spontaneous() && shows() && !m_edited())
        m_letGo();
    return false;
}

RefusalNote* FieldRefusal::note()
{
    if (!m_note && m_field)
        m_note = new RefusalNote(m_field);
    return m_note;
}

void FieldRefusal::describe()
{
    if (m_box)
        Accessible::setVerdict(m_box, shows() ? m_reason : m_description, shows());
}
