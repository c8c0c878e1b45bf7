#pragma once

#include <QWidget>

class ThemedLabel;

// The top band of the home, bank and reports screens: the title with an optional one-line
// explanation under it on the left, and the screen's own controls on the right, their first line
// of text on the title's baseline. The explanation stays on its line whatever the window's width: in
// a narrow window its shorter form, when it has one, stands in its place, and what still does not fit
// is cut short (the whole text in its tip). An empty subtitle shows no second line; trailing may be
// null.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent = nullptr,
        const QString& shorterSubtitle = QString());

    ThemedLabel* titleLabel() const { return m_title; }
    // Null when the subtitle is empty.
    ThemedLabel* subtitleLabel() const { return m_subtitle; }

private:
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle = nullptr;
};
