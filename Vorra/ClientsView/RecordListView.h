#pragma once

#include <QListView>

// A list of the Clients screen: rows painted by their delegate, no selection of its own (the screen
// keeps it), a click anywhere on a row reported by its number.
class RecordListView : public QListView {
    Q_OBJECT
public:
    explicit RecordListView(QWidget* parent = nullptr);

signals:
    void rowClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
