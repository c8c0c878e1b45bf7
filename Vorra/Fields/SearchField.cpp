/*
 * Lays a magnifying glass, a text box and a clear button in one framed row, and tells the person's
 * changes of the text from the caller's. A change by keys or by the clear button comes through the
 * box's edited signal, which refreshes the button and then goes out as textEdited. The caller's
 * setText goes through showText, which holds that signal back, so setText refreshes the button
 * itself.
 */
#include "SearchField.h"

#include "TextBox.h"

#include "Pieces/SymbolView.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

// The clear button: the filled cross in a circle, faint.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setAccessibleName(QStringLiteral("Clear search"));
        setToolTip(QStringLiteral("Clear search"));
        setCursor(Qt::ArrowCursor);
        // Taking no focus, the button leaves the keyboard in the box when it is clicked.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Icons::paint(p, u"xmark.circle.fill", QRectF(rect()), Theme::color(Theme::ink3, this));
    }
};

} // namespace

SearchField::SearchField(const QString& prompt, QWidget* parent)
    : FieldFrame(9, 28, 8, parent)
    , m_edit(plainLineEdit(Theme::Typo::body()))
    , m_clear(new ClearButton)
{
    setFont(Theme::Typo::body());
    row()->setSpacing(6);
    row()->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), Icons::sizeFor(11), Theme::ink3));
    m_edit->setPlaceholderText(prompt);
    row()->addWidget(m_edit, 1);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    row()->addWidget(m_clear);
    watch(m_edit);
    // Every change of the text but the caller's own, keys or a screen reader's, is the person's search.
    connect(m_edit, &TextBox::edited, this, [this](const QString& text) {
        showClear();
        emit textEdited(text);
    });
    // Clearing changes the box's text as an edit does, so the handler above hides the button and
    // reports the empty text.
    connect(m_clear, &QAbstractButton::clicked, m_edit, &QLineEdit::clear);
    showClear();
}

QString SearchField::text() const
{
    return m_edit->text();
}

void SearchField::setText(const QString& text)
{
    m_edit->showText(text);
    showClear();
}

void SearchField::showClear()
{
    m_clear->setVisible(!m_edit->text().isEmpty());
}

QLineEdit* SearchField::lineEdit() const
{
    return m_edit;
}
