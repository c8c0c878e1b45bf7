#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <QUuid>

#include <functional>

// Draws the rows of the Clients screen's two lists. A client row: the monogram, the name (faint
// when archived) over where the client is, and what it owes now at the right of that second line.
// A catalogue row: the name over the code and unit, and the price at the right of the second line.
// The name has the row's whole width. A selected row lies on the panel colour with a coin outline;
// rows are 4 apart.
class RecordRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind { client, item };
    static constexpr int kGap = 4;

    RecordRowDelegate(Kind kind, std::function<bool(const QUuid&)> isSelected, QObject* parent = nullptr);

    bool isSelected(const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of every row of a kind, its gap included.
    static int rowHeight(Kind kind);

private:
    Kind m_kind;
    std::function<bool(const QUuid&)> m_isSelected;
};

// The client's initials centred on a tinted disc, hidden from assistive technologies.
namespace Monogram {
inline constexpr int kSide = 30;
void paint(QPainter& painter, const QRectF& square, const QString& letters, const QWidget* widget);
const QFont& font();
} // namespace Monogram
