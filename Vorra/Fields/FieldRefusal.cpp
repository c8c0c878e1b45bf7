#include "FieldRefusal.h"

#include "Theme/Accessible.h"
#include "Theme/Refusals.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

// The words of a refusal, on a slip of the panel colour with a brick edge, just under the field (or
// over it, where the window ends below): over whatever is there, for as long as it is said. Clicks
// go through it to what lies beneath.
class RefusalNote : public QLabel {
public:
    explicit RefusalNote(QWidget* field)
        : QLabel(field->window())
        , m_field(field)
    {
        setObjectName(QStringLiteral("refusalNote"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(Theme::Typo::small());
        setContentsMargins(kPadX, kPadY, kPadX, kPadY);
        hide();
        window()->installEventFilter(this);
        field->installEventFilter(this);
    }

    void say(const QString& words)
    {
        if (words.isEmpty()) {
            hide();
            return;
        }
        setText(words);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Theme::color(Theme::brick, this));
        setPalette(colours);
        place();
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            if (isVisible())
                place();
            break;
        case QEvent::Hide:
            if (watched == m_field)
                hide();
            break;
        default:
            break;
        }
        return QLabel::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF slip = QRectF(rect());
            Shapes::fillRounded(painter, slip, Theme::Radius::control, Theme::color(Theme::panel, this));
            Shapes::strokeInside(painter, slip, Theme::Radius::control, Theme::color(Theme::brick, this), 1);
        }
        QLabel::paintEvent(event);
    }

private:
    static constexpr int kPadX = 7;
    static constexpr int kPadY = 4;
    static constexpr int kGap = 3;

    void place()
    {
        QWidget* window = this->window();
        if (!m_field || !window)
            return;
        // One line as wide as the words, or as many lines as the window's width needs.
        const int room = std::max(2 * kPadX + 1, window->width() - 2 * kGap);
        const int width = std::min(room, fontMetrics().horizontalAdvance(text()) + 2 * kPadX + 2);
        resize(width, heightForWidth(width));
        QPoint at = m_field->mapTo(window, QPoint(0, m_field->height() + kGap));
        if (at.y() + this->height() > window->height())
            at = m_field->mapTo(window, QPoint(0, -this->height() - kGap));
        at.setX(std::clamp(at.x(), kGap, std::max(kGap, window->width() - this->width() - kGap)));
        move(at);
    }

    QPointer<QWidget> m_field;
};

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
    if (!reason.isEmpty())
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
    const QString words = reason + u' ' + QStringLiteral("Kept ") + value + u'.';
    // Only a field on the screen shows it: one hidden with its window (perhaps as the window is
    // destroyed) makes no note there.
    if (m_field && m_field->isVisible()) {
        note()->say(words);
        m_keptTimer->start();
    }
    Accessible::sayPolitely(m_box, words);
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
