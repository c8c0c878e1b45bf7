/*
 * Builds a symbol, a heading, a message and perhaps a button once, in the constructor, between two
 * equal stretches that keep them in the middle of the widget's height. The heading and the button
 * are remembered there, and takeKeyboard later picks the button if one was made, otherwise the
 * heading.
 */
#include "EmptyState.h"

#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"

#include <QVBoxLayout>

EmptyState::EmptyState(const QString& symbol, const QString& title, const QString& message,
    const std::optional<QString>& action, std::function<void()> perform, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    column->setContentsMargins(30, 30, 30, 30);

    auto* image = new SymbolView(symbol, Icons::sizeFor(30), Theme::ink3);
    column->addWidget(image, 0, Qt::AlignHCenter);

    auto* heading = new ThemedLabel(title, Theme::Typo::heading(), Theme::ink);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setObjectName(QStringLiteral("emptyStateWords"));
    heading->setAccessibleName(title);
    // The heading takes the focus when there is no button, so it carries the message for a screen
    // reader.
    heading->setAccessibleDescription(message);
    m_words = heading;
    column->addWidget(heading, 0, Qt::AlignHCenter);

    auto* text = new ThemedLabel(message, Theme::Typo::body(), Theme::ink2);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    // Its natural width up to 340, wrapping past that; a fixed width lets the layout give the
    // wrapped lines their height.
    const int width = std::min(340, text->fontMetrics().horizontalAdvance(message) + 1);
    // A message 200 pixels wide gets 201 and stays on one line; one of 900 gets 340 and wraps.
    text->setFixedWidth(width);
    text->setMinimumHeight(text->heightForWidth(width));
    column->addWidget(text, 0, Qt::AlignHCenter);

    // An empty callback counts as none, so a title alone leaves m_button null.
    if (action && perform) {
        column->addSpacing(4);
        m_button = new VorraButton(VorraButton::Kind::primary, escapeMnemonic(*action));
        connect(m_button, &QPushButton::clicked, this, [perform] { perform(); });
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addLayout(column);
    outer->addStretch(1);
}

void EmptyState::takeKeyboard()
{
    if (m_button)
        m_button->setFocus(Qt::OtherFocusReason);
    else
        m_words->setFocus(Qt::OtherFocusReason);
}
