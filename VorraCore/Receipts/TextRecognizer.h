#pragma once

#include "Support/UserError.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <exception>

// On-device text recognition of receipt pictures (Tesseract, its LSTM engine with the English
// model). Each thread keeps one engine, made on first use and reused for every later picture, so
// the model is loaded once per thread rather than once per receipt.
namespace TextRecognizer {

// One recognised run of text: its best reading, kept as a text of one line (ReceiptTextFields.h),
// and where it stands, in coordinates of 0 to 1 on each axis with the origin at the lower-left
// corner of the picture (a larger y is higher up).
struct Run {
    QRectF box;
    QString text;

    bool operator==(const Run&) const = default;
};

// The recognizer could not be started or failed on a picture, with what went wrong in words.
class RecognitionError : public UserError {
public:
    explicit RecognitionError(QString description);
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// The text runs of the picture, one per recognised text line, in the order the engine reads the
// page, without dictionary correction (codes, amounts and names are read as printed). A picture
// with no text gives an empty list. Throws RecognitionError when the engine cannot start (its
// model missing) or fails. Recognition of one picture stops after two minutes, keeping what it
// read by then, so a picture built to be slow cannot hold the reading for good.
QList<Run> recognise(const QImage& image);

} // namespace TextRecognizer
