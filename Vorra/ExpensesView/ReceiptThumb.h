#pragma once

#include "PDFReading/ReaderTurn.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class QToolButton;

// One receipt file of an expense as a small torn slip: the picture of the file (the first page of a
// PDF, the image, or the file's icon for a saved e-mail), a spinner while the picture is being made
// or while the file gives none, or "File missing" when the file is gone. Over it, while the pointer
// is on it, a bar opens the file, shows it in the file manager, or removes it from the expense; a
// double click opens it. The picture is made off the main thread each time a tile is made; a tile
// that goes before its picture is made drops it: a PDF's reading waiting for its turn is not made,
// one under way is stopped, and a picture that arrives after its tile has gone is let go.
class ReceiptThumb : public QWidget {
    Q_OBJECT
public:
    ReceiptThumb(AppModel& model, const QString& path, const QString& name, std::function<void()> remove,
        QWidget* parent = nullptr);
    ~ReceiptThumb() override;

    const QString& path() const { return m_path; }
    bool hasPicture() const { return !m_image.isNull(); }
    // Whether the face shows "File missing".
    bool showsMissing() const;

    // Asks for the picture again when the file gave none but might now: it changed, or a refusal of
    // the books' was forgotten since (a PDF read again, and read after all).
    void askAgainIfForgotten();

    // Opens the file in its default application.
    void open() const;
    // What opening a file does: the desktop's default application, unless a test puts its own.
    static std::function<void(const QString& path)>& opener();

    // The size of the face for a picture (fit within 260 × 280, proportions kept), or the spinner's
    // 150 × 200 without one.
    static QSize faceSize(const QSize& picture);

    QSize sizeHint() const override;

signals:
    void pictureReady();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Has the picture made, spinning until it comes.
    void load();
    void setPicture(const QImage& image);
    void stopSpinning();

    AppModel& m_model;
    QString m_path;
    BoundedPDF::Interest m_interest; // in the picture, while the tile is there
    QImage m_image;
    QPixmap m_paper; // the slip and its shadow at the tile's size
    QWidget* m_bar;
    QToolButton* m_open;
    QToolButton* m_reveal;
    QToolButton* m_remove;
    int m_spinTimer = 0;
    int m_spinStep = 0;
    bool m_gaveNone = false; // the file gave no picture when it was last asked
};
