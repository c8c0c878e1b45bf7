#pragma once

#include "BankRow.h"

#include "Presses/RowActions.h"

#include <QListView>
#include <QPointer>

#include <vector>

class AppModel;
class BankLineModel;
class BankSuggestions;
class RowFocus;
class QMenu;

// The bank screen's list of line cards (painted, one per line) and what pressing a card's parts
// does: a link opens its expense or invoice, "Match" links the suggestion, the actions button opens
// the line's menu. The pointer presses them as every painted list's buttons (RowPress), the
// keyboard reaches every card's link and buttons (RowFocus), and assistive technology reads a card
// as one item with those buttons.
//
// Tens of thousands of cards are laid out at once, so a card's height must cost next to nothing:
// only the cards near the view measure their narration and ask the matcher whether they have
// suggestions; the others take the estimate of BankRow::estimatedShape. A card is measured before it
// comes into view, and when it turns out taller or shorter than estimated the list is laid out again
// at once. Suggestions are worked out only for the cards measured or drawn, and once the books are
// indexed: cards drawn before keep their place empty, and are measured and drawn again when they come.
class BankListView : public QListView, public RowActions {
    Q_OBJECT
public:
    BankListView(AppModel& model, BankLineModel& lines, BankSuggestions& suggestions, QWidget* parent = nullptr);

    // The height of a row's card, measured or estimated, as the layout takes it.
    int rowHeight(int row) const;
    // Whether the row's height was measured rather than estimated.
    bool rowMeasured(int row) const;
    // Forgets every height: the books changed (a record a card links to may have gone).
    void booksChanged();
    // The cards measured and drawn without their suggestions, while the books were being indexed,
    // take their heights and draw them now.
    void suggestionsReady();

    void doItemsLayout() override;

    // What the card of a row shows and where its parts stand, as drawn now.
    BankRow::Content content(int row) const;
    BankRow::Geometry rowGeometry(int row) const;
    const BankTransaction& line(int row) const;
    QString amount(int row) const;

    // The line's actions menu, built from the books as they are now.
    static QMenu* actionsMenu(AppModel& model, const BankTransaction& line, QWidget* parent);

    // Does what a press of the part of the row at the point does, once the press is complete.
    void clickAt(int row, QPoint point);

    QString rowName(const QModelIndex& index) const override;
    QList<Button> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void pressButton(const QModelIndex& index, int button) override;
    QMenu* openMenu(const QModelIndex& index, int button) const override;
    QRect focusRect(const QModelIndex& index, const QRect& rowRect) const override;

protected:
    // The view keeps no current row of Qt's, whose changes Qt would say as another focus: its place
    // is the chosen row, or its own keyboard place.
    void currentChanged(const QModelIndex&, const QModelIndex&) override { }
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Links the line to a suggestion, and says so.
    void matchTo(const QUuid& line, const BankRow::Content::Suggestion& suggestion);
    // Keeps the cards to the screen's measure (Views/MeasuredColumn.h).
    void keepToMeasure();

    // A row's height, 0 until it was first asked for.
    struct Height {
        int height = 0;
        bool measured = false;
    };

    // Measures the rows in view and a screen above and below it; true when one of them turned out
    // other than estimated.
    bool measureNearView();
    Height& heightEntry(int row) const;

    AppModel& m_model;
    BankLineModel& m_lines;
    BankSuggestions& m_suggestions;
    mutable std::vector<Height> m_heights; // by row, at m_heightsWidth
    mutable int m_heightsWidth = -1;
    // While laying out, rows up to this one are measured outright: the top of the list is what a
    // list laid out from the top shows first.
    int m_measuredUpTo = -1;
    RowFocus* m_focus;
    QPointer<QMenu> m_menu; // the actions menu while it is open, and its row
    int m_menuRow = -1;
};
