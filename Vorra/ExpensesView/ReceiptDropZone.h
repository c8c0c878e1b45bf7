#pragma once

#include <QAbstractButton>
#include <QStringList>

// The dashed zone of an expense without a receipt: a click asks for files, and local files dropped
// on it are handed on sorted by file name. It takes only drags that carry files, and shows no mark
// while one hovers.
class ReceiptDropZone : public QAbstractButton {
    Q_OBJECT
public:
    explicit ReceiptDropZone(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void filesDropped(const QStringList& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
