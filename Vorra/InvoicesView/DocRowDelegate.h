#pragma once

#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

// Draws one row of the document list: whom it is for, its number and issue day at the left, its
// total and status chip at the right; the panel fill and coin outline when selected, the wash
// under the pointer, a brick bar at the leading edge when overdue, the total struck through when
// void. Rows stand 6 pixels apart, inset 12 from the list's sides. Painting reads the row's texts
// from the list's model and allocates nothing once a row's texts have been cut to fit.
class DocRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kInset = 12; // from the list's sides
    static constexpr int kGap = 6; // between rows

    explicit DocRowDelegate(QObject* parent = nullptr);

    void setSelectedID(const std::optional<QUuid>& id) { m_selected = id; }
    const std::optional<QUuid>& selectedID() const { return m_selected; }

    // The height of a row with the gap below it.
    static int rowHeight();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::optional<QUuid> m_selected;
};
