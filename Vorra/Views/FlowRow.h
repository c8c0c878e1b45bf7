#pragma once

#include <QLayout>

// Items side by side at their natural widths, `spacing` apart and centred on each line, that go on
// to a new line (`lineSpacing` below) when the next one does not fit: the summary's facts in a
// narrow column, a line row's tax controls under its amounts.
class FlowRow : public QLayout {
    Q_OBJECT
public:
    FlowRow(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~FlowRow() override;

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
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_lineSpacing;
};
