#pragma once

#include "BankImport/Matcher.h"

#include <QList>
#include <QRect>
#include <QString>

class BankSuggestions;
class QPainter;
class QWidget;

// The card of one bank line in the bank screen's list: the day, the narration with under it what
// the line is linked to, that it was set aside, or its best two suggestions side by side (each with
// "Match"); the signed amount at the right over the actions button. Worked out from the books at each
// drawing; the list paints the cards and turns clicks on their parts into actions.
namespace BankRow {

// What stands under the narration.
struct Content {
    enum class Block { expenseLink, paymentLink, setAside, suggestions };

    struct Suggestion {
        MatchSuggestion suggestion;
        QString title;
    };

    Block block = Block::suggestions;
    QString linkTitle; // "Expense: vendor" or "Payment on number · client"
    QUuid linkTarget;
    QList<Suggestion> suggestions; // at most two, best first
    QString noCandidate; // in place of suggestions when there are none
};

Content content(const Library& library, const BankTransaction& line, BankSuggestions& suggestions);
// "+" before money in, else the minus sign, then the amount in the home currency without a symbol.
QString amountText(const Library& library, const BankTransaction& line);
QString narration(const BankTransaction& line);

// Where the parts of a card stand inside the row's rectangle.
struct Geometry {
    QRect card;
    QRect date;
    QRect narration;
    QRect link; // the link line's text (expense or payment), or empty
    QRect note; // the set-aside note or the no-candidate text, or empty
    QList<QRect> suggestions;
    QList<QRect> matchButtons;
    QRect amount;
    QRect menu;
    int height = 0; // of the whole row, the gap below included
};

inline constexpr int kSideMargin = 24;
inline constexpr int kGap = 6;

// What a card's height follows: its narration's lines (one or two), as tall as the signs they hold
// are drawn (LineHeight), and whether it holds the suggestion area of an open line, one row of
// suggestions high. A card has that area when the matcher suggests something for its line, and keeps
// it while the books are still being indexed; a card with no suggestion has one line of text in its
// place.
struct Shape {
    int narrationLines = 1;
    bool suggestionArea = false;
    int narrationLineSpacing = 0; // of the narration's lines; none: the narration font's own

    bool operator==(const Shape&) const = default;
};

// The shape of the line's card, measuring its narration at the row's width and asking the matcher;
// and the same guessed from the number of characters of the narration and the amount, at a fraction
// of the cost and without the matcher (an open line is guessed to have suggestions, and lines of the
// narration font's own spacing). Both texts are set in a monospaced font, so the guess of the lines
// is right for most texts.
Shape shape(const Library& library, const BankTransaction& line, BankSuggestions& suggestions, int rowWidth);
Shape estimatedShape(const Library& library, const BankTransaction& line, BankSuggestions& suggestions, int rowWidth);
// The height of a row with its gap, as layout() gives it, without placing the parts.
int height(const Shape& shape);
Geometry layout(const BankTransaction& line, const Content& content, const QString& amount, int rowWidth, int top);
// `pressedMatch`: the suggestion whose Match button the pointer holds down, or -1.
void paint(QPainter& painter, const BankTransaction& line, const Content& content, const QString& amount,
    const Geometry& geometry, const QWidget* widget, qsizetype pressedMatch = -1);

} // namespace BankRow
