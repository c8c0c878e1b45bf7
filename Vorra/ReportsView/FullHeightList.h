#pragma once

#include <QListView>

class RowFocus;

// A list inside a scrolling page: as tall as all its rows, so it never scrolls itself; the page's
// scroll area shows the part in view and only those rows are drawn. Rows are not selectable; the
// delegate tells the pointer, the keyboard and assistive technology of the buttons it draws
// (RowActions), which a click presses as every painted list's (RowPress) and Tab brings the
// keyboard to.
class FullHeightList : public QListView {
    Q_OBJECT
public:
    explicit FullHeightList(QWidget* parent = nullptr);

    // Sets the height to that of every row; call after the model's rows change.
    void fitToRows();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The view keeps no current row of Qt's, whose changes Qt would say as another focus: its place
    // is the chosen row, or its own keyboard place.
    void currentChanged(const QModelIndex&, const QModelIndex&) override { }
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RowFocus* m_focus;
    int m_height = 0;
};
