#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The rows of a sheet's list, one under the other with no space between: as tall as the rows up to
// a cap, and scrolling beyond it, so a long list stays reachable on any screen. Hidden while empty.
class SheetList : public QScrollArea {
    Q_OBJECT
public:
    explicit SheetList(int maximumHeight, QWidget* parent = nullptr);

    void clear();
    void addRow(QWidget* row);
    int count() const;
    QWidget* row(int index) const;
    // Takes the height of the rows (up to the cap); call after adding or changing rows.
    void fit();

private:
    QWidget* m_rows;
    QVBoxLayout* m_layout;
    int m_cap;
};
