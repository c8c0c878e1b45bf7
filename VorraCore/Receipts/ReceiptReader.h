#pragma once

#include "PDFReading/BoundedPDF.h"
#include "Receipts/TextRecognizer.h"
#include "Support/UserError.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// Turns one receipt file into its text lines, top of the receipt first: a PDF's text layer (or
// text recognition of a page that has none), a text file as it stands, and any other file as a
// picture given to text recognition. Nothing leaves the machine.
namespace ReceiptReader {

// Why a file gave no lines, with the sentence the user sees.
class ReadError : public UserError {
public:
    enum class Kind {
        unreadable,
        // Kept for callers that want to say so; the reader itself never throws it.
        empty,
        // A PDF that would take more time or memory to read than any receipt needs.
        tooComplex,
        // A file named like a saved e-mail that is none (another mail program's own format).
        notAnEmail,
        // A picture of more pixels than Vorra decodes (PixelLimits::maxImageFilePixels), in a
        // format it cannot decode smaller.
        tooLarge,
        // A PDF from outside, with no helper process to read it in.
        noReader,
    };

    explicit ReadError(Kind kind);

    Kind kind() const { return m_kind; }
    // The user text.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

    bool operator==(const ReadError& other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
    QByteArray m_utf8;
};

size_t qHash(const ReadError& error, size_t seed = 0) noexcept;

// The lines of the file, chosen by its extension in any case: "pdf" is read as a PDF, "txt" and
// "text" as UTF-8 text, anything else as a picture.
// - PDF: the first three pages at most. A page whose text layer holds more than 20 characters
//   gives that text's lines; any other page is rendered and recognised. Lines are trimmed of
//   blanks and the empty ones dropped.
// - Text: every line that is not blank, untrimmed.
// - Picture: turned upright as the file records, scaled down to 40 megapixels at most, and
//   recognised (rows as `joinRows` makes them, untouched).
// PDFs are read within bounds of time and memory (PDFReading/BoundedPDF.h), the `limits` given. Throws
// ReadError::unreadable for a PDF or picture that cannot be opened, ReadError::tooComplex for a PDF
// that would cost more than those bounds, ReadError::noReader for a PDF when the helper that reads
// PDFs cannot be started, ReadError::tooLarge for a picture past the pixel limit, FileError for a
// text file that cannot be read or is not UTF-8, and TextRecognizer::RecognitionError when
// recognition fails. A file with no text gives an empty list.
QStringList lines(const QString& path, const BoundedPDF::Limits& limits = {});

// The recognised text of a picture, as rows made by `joinRows`. Throws RecognitionError.
QStringList ocr(const QImage& image);

// The width in pixels a PDF page of this size in points is drawn at for recognition: 2.5 pixels a
// point (180 per inch), scaled down further when the picture would pass 40 megapixels; nothing
// when the page has no area.
std::optional<double> renderWidth(const QSizeF& box);

// Recognised runs grouped into rows, top row first: a run joins the open row when its vertical
// middle is within 0.55 of the taller height of it and the row's first run; a row's runs go left
// to right, joined with two spaces.
QStringList joinRows(const QList<TextRecognizer::Run>& runs);

} // namespace ReceiptReader
