#pragma once

#include <QListView>

// A list inside a scrolling page: as tall as all its rows, so it never scrolls itself; the page's
// scroll area shows the part in view and only those rows are drawn. Rows are not selectable; the
// delegate handles the clicks on what it draws.
class FullHeightList : public QListView {
    Q_OBJECT
public:
    explicit FullHeightList(QWidget* parent = nullptr);

    // Sets the height to that of every row; call after the model's rows change.
    void fitToRows();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_height = 0;
};
