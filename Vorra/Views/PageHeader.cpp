/*
 * Sets a title and an optional subtitle at the left and the trailing controls at the right, inside
 * a column kept to the screen's measure. Everything happens in the constructor, including the
 * baseline alignment, which is worked out once from the widgets as they are then.
 */
#include "PageHeader.h"

#include "Pieces/OneLineLabel.h"
#include "Theme/Typo.h"
#include "Views/Baseline.h"
#include "Views/MeasuredColumn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

PageHeader::PageHeader(
    const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent, const QString& shorterSubtitle)
    : QWidget(parent)
    , m_title(new ThemedLabel(title, Theme::Typo::title(), Theme::ink))
{
    // The size hint is the most height the header takes, leaving spare height to the content
    // below.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title->setObjectName(u"pageTitle"_s);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        // One line, shortened where the controls leave no room, so the header keeps its height.
        auto* line = new OneLineLabel(subtitle, Theme::Typo::small(), Theme::ink2);
        line->setShorterText(shorterSubtitle);
        m_subtitle = line;
        m_subtitle->setObjectName(u"pageSubtitle"_s);
        // Ignored keeps a long subtitle from widening the header or pushing the controls away.
        m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        texts->addWidget(m_subtitle);
    }
    // Holds the texts at the top when the controls are taller.
    texts->addStretch(1);

    // Kept to the screen's measure, over the content below it.
    auto* column = new MeasuredColumn(this);
    column->setContentsMargins(24, 30, 24, 14);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    if (trailing) {
        // The controls' first baseline on the title's: move whichever starts higher down.
        auto* controls = new QVBoxLayout;
        controls->setContentsMargins(0, 0, 0, 0);
        controls->addWidget(trailing);
        controls->addStretch(1);
        // With baselines at 26 for the title and 20 for the controls, 6 goes above the controls;
        // at 18 and 24, 6 goes above the title.
        const int shift = firstBaseline(m_title) - firstBaseline(trailing);
        if (shift > 0)
            controls->insertSpacing(0, shift);
        else if (shift < 0)
            texts->insertSpacing(0, -shift);
        row->addLayout(controls);
    }
}
