#pragma once

#include <QListView>

// The scrolling rows of the document list. A press on a row reports it and takes the keyboard
// focus; while focused, the up and down arrows report a step of -1 or +1 and go no further. The
// selection is the application model's, drawn by the delegate: the view keeps none of its own.
// The rows end 20 pixels above the bottom of what can be scrolled.
class DocListView : public QListView {
    Q_OBJECT
public:
    explicit DocListView(QWidget* parent = nullptr);

signals:
    void rowPressed(int row);
    void stepped(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void updateGeometries() override;
};
