#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

class AppModel;
struct Expense;

// Draws the items of the expense list. A row is the expense as a torn receipt slip: its category
// mark; the vendor across the row's whole width; under it the day and category, with the amount at
// the right; and a line of tags, with the amount in the home currency (when it is in another) and
// the tax it claims at the right. A vendor that fits the row is never cut for the amount. A month's header is
// its name in capitals and the month's total, on the paper colour so that, pinned at the top, it
// covers the rows passing under it. The selection is the application model's: the view keeps none.
class ExpenseRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kInset = 14; // from the list's sides
    static constexpr int kGap = 8; // below every item

    ExpenseRowDelegate(AppModel& model, QObject* parent = nullptr);

    void setSelectedID(const std::optional<QUuid>& id) { m_selected = id; }
    const std::optional<QUuid>& selectedID() const { return m_selected; }

    // The heights of a row and of a header, without the gap below.
    static int rowHeight();
    static int headerHeight();

    // The tags a row shows, in order: each a symbol and a text (either may be empty).
    struct Tag {
        QString symbol;
        QString text;
    };
    static QList<Tag> tags(const Expense& expense);
    // The symbol and colour of the row's mark.
    static std::pair<QString, QString> mark(const AppModel& model, const Expense& expense);

    // Draws a month's header in the rectangle (its full height, without gap).
    void paintHeader(
        QPainter& painter, const QRect& rect, const QString& title, const QString& total, const QWidget* widget) const;
    void paintRow(QPainter& painter, const QRect& rect, const Expense& expense, const QWidget* widget) const;
    // The keyboard's mark round the slip of a row drawn in the rectangle.
    void paintFocus(QPainter& painter, const QRect& rect, const QWidget* widget) const;
    // Whether the slips a row of this width is drawn with, selected and not, are made; and making
    // them, ahead of the first row selected at that width (a slip's shadow takes a few milliseconds).
    bool slipsReady(int rowWidth, const QWidget* widget) const;
    void prepareSlips(int rowWidth, const QWidget* widget) const;
    // The row as it is read out: "Chai Point, 20 Oct, ₹450.00, Meals, no receipt".
    QString spokenRow(const Expense& expense) const;
    // The category as a row `rowWidth` wide draws it on its second line, between the day and the
    // amount: whole while it fits there with a word space to spare before the amount, and cut with
    // an ellipsis only when it does not.
    QString shownCategory(const Expense& expense, int rowWidth) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The second line of a row: the day, then the category, in the room left of the amount, which
    // stands at the line's right end.
    struct DetailLine {
        QString day;
        QRect dayRect;
        QString category;
        QRect categoryRect;
    };
    // The line whose text runs from `left` to `amountLeft`, where the amount begins.
    DetailLine detailLine(const Expense& expense, int left, int amountLeft, int top) const;
    // Where the text of a row drawn on `slip` begins and ends, right of the category mark.
    static std::pair<int, int> textColumn(const QRect& slip);
    // The slip of a row, shadow included, kept per size, selection and look.
    QPixmap slipPicture(const QSize& size, bool selected, const QWidget* widget) const;
    static QSize slipSize(int rowWidth);
    static QString slipKey(const QSize& size, bool selected, const QWidget* widget);

    AppModel& m_model;
    mutable QHash<QString, QPixmap> m_slips;
    std::optional<QUuid> m_selected;
};
