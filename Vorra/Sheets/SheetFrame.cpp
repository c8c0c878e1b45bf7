#include "SheetFrame.h"

#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"

#include <QVBoxLayout>

namespace {
constexpr int kSheetPadding = 24;
constexpr int kItemSpacing = 16;
constexpr int kHeaderSpacing = 3;
} // namespace

SheetFrame::SheetFrame(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_body(new QVBoxLayout(this))
    , m_title(new ThemedLabel(title, Theme::Typo::title(), Theme::ink))
    , m_subtitle(new ThemedLabel(subtitle, Theme::Typo::small(), Theme::ink2))
{
    m_body->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    m_body->setSpacing(kItemSpacing);

    // In the frame before the labels go in, so that they are the frame's as they are added: a label
    // made visible while it has no parent shows as a window of its own.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(kHeaderSpacing);
    m_body->addLayout(header);
    for (ThemedLabel* label : { m_title, m_subtitle }) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        header->addWidget(label);
    }
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    m_title->setVisible(!title.isEmpty());
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SheetFrame::setTitle(const QString& title)
{
    m_title->setTextIfChanged(title);
    m_title->setVisible(!title.isEmpty());
}

void SheetFrame::setSubtitle(const QString& subtitle)
{
    m_subtitle->setTextIfChanged(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SheetFrame::addItem(QWidget* item)
{
    m_body->addWidget(item);
}

void SheetFrame::addItem(QLayout* item)
{
    m_body->addLayout(item);
}
