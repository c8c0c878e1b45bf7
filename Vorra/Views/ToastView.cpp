#include "ToastView.h"

#include "Accessibility/Accessible.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Shapes.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>

#include <utility>

namespace {
constexpr int kToastPadX = 14;
constexpr int kToastPadY = 9;
constexpr int kToastGap = 8;
} // namespace

ToastView::ToastView(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolView({}, Icons::sizeFor(12), Theme::coin))
    , m_text(new ThemedLabel({}, Theme::Typo::body(), Theme::onTin))
    , m_action(new LinkButton({}, Theme::Typo::bodyStrong(), Theme::coin))
    , m_secondAction(new LinkButton({}, Theme::Typo::bodyStrong(), Theme::coin))
{
    m_text->setWordWrap(true);
    // Read out as it appears.
    Accessible::setRole(this, QAccessible::AlertMessage);
    auto* row = new QHBoxLayout(this);
    const QMargins shadow = shadowMargins();
    row->setContentsMargins(shadow.left() + kToastPadX, shadow.top() + kToastPadY, shadow.right() + kToastPadX,
        shadow.bottom() + kToastPadY);
    row->setSpacing(kToastGap);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    row->addWidget(m_secondAction, 0, Qt::AlignVCenter);
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_action->hide();
    m_secondAction->hide();
    connect(m_action, &LinkButton::clicked, this, &ToastView::actionPressed);
    connect(m_secondAction, &LinkButton::clicked, this, &ToastView::secondActionPressed);
}

QMargins ToastView::shadowMargins()
{
    // A 10-pixel blur moved 4 pixels down.
    return { 10, 6, 10, 14 };
}

QRect ToastView::capsuleRect() const
{
    return rect().marginsRemoved(shadowMargins());
}

void ToastView::setMessage(const QString& text, const QString& symbol, const std::optional<QString>& action,
    const std::optional<QString>& secondAction, const QString& said)
{
    m_symbol->setSymbol(symbol);
    m_message = text;
    QString accessible = said.isEmpty() ? text : said;
    for (const auto& [button, title] : { std::pair { m_action, action }, std::pair { m_secondAction, secondAction } }) {
        button->setVisible(title.has_value());
        button->setText(title ? escapeMnemonic(*title) : QString());
        if (title)
            accessible += QLatin1Char(' ') + *title;
    }
    Accessible::rename(this, accessible);
    fitText();
}

QString ToastView::text() const
{
    return m_message;
}

QString ToastView::symbol() const
{
    return m_symbol->symbol();
}

void ToastView::setAvailableWidth(int width)
{
    m_available = width;
    fitText();
}

void ToastView::fitText()
{
    // The text takes its natural one-line width, and wraps only past what the window leaves it.
    const QMargins shadow = shadowMargins();
    int chrome = shadow.left() + shadow.right() + 2 * kToastPadX + m_symbol->width() + kToastGap;
    for (const LinkButton* button : { m_action, m_secondAction }) {
        if (button->isVisibleTo(this))
            chrome += kToastGap + button->sizeHint().width();
    }
    const QFontMetrics metrics = m_text->fontMetrics();
    // Measured as the label lays the line out (its margins, and the fractions of each character's
    // advance, which rounding each away had cut a word short of the line), free of the width the
    // message before set, which a label's size hint never falls below.
    m_text->setMinimumWidth(0);
    m_text->setMaximumWidth(QWIDGETSIZE_MAX);
    m_text->setWordWrap(false);
    m_text->setText(m_message);
    const int natural = m_text->sizeHint().width() + 1;
    m_text->setWordWrap(true);
    const int width = std::max(40, std::min(natural, m_available - chrome));
    m_text->setFixedWidth(width);
    // A word longer than a whole line (a long file name) is cut short in its middle, so the toast
    // keeps its width and the word its two ends.
    QStringList words = m_message.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (metrics.horizontalAdvance(word) > width)
            word = metrics.elidedText(word, Qt::ElideMiddle, width);
    }
    m_text->setText(words.join(QLatin1Char(' ')));
    adjustSize();
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Appearance a = Theme::appearance(this);
    const QRectF capsule = QRectF(capsuleRect());
    const qreal radius = std::min(capsule.width(), capsule.height()) / 2;
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    Shapes::softShadow(p, shape, QPointF(0, 4), 10, QColor(0, 0, 0, 46));
    Shapes::fillRounded(p, capsule, radius, Theme::color(Theme::tinDeep, a));
    Shapes::strokeInside(p, capsule, radius, Theme::color(Theme::tinRim, a), 1);
}
