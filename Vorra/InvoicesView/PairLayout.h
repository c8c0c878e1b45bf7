#pragma once

#include <QLayout>

// Two widgets on one line, `spacing` apart, when both fit side by side at their natural widths;
// else the second under the first, `lineSpacing` below. Both keep their natural widths at the
// leading edge; only the width decides.
class PairLayout : public QLayout {
    Q_OBJECT
public:
    PairLayout(QWidget* first, QWidget* second, int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~PairLayout() override;

    // Whether the two fit on one line of the given width.
    bool fitsOneLine(int width) const;
    bool isOneLine() const { return m_oneLine; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    QList<QLayoutItem*> m_items;
    int m_lineSpacing;
    bool m_oneLine = true;
};
