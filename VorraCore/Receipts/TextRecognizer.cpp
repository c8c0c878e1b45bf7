/*
 * Turns a picture into grey pixels, hands them to the engine function looked up by name at run
 * time, and tidies the text of the runs it fills in. Failures along the way surface as
 * RecognitionError.
 */
#include "TextRecognizer.h"

#include "Receipts/ReceiptTextFields.h"
#include "Receipts/TextEngine/TextEngine.h"
#include "Support/OnDemandLibrary.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace TextRecognizer {

namespace {

// The picture as 8-bit grey on white: transparent parts count as paper, not as ink.
QImage grey(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage opaque(image.size(), QImage::Format_RGB32);
    // A null image here means its memory could not be had; recognise turns the null into an error.
    if (opaque.isNull())
        return QImage();
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// m_utf8 is built from the member, declared first, because the parameter has already been moved
// from.
RecognitionError::RecognitionError(QString description)
    : m_description(std::move(description))
    , m_utf8(m_description.toUtf8())
{
}

QList<Run> recognise(const QImage& image)
{
    // An empty picture is no error, so a null from grey below can only mean a failed conversion.
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    const QImage picture = grey(image);
    if (picture.isNull())
        throw RecognitionError(u"Text recognition ran out of memory for that picture."_s);

    // The cast is unchecked: the exported function's signature must match Recognise exactly.
    const auto recogniseLines = reinterpret_cast<TextEngine::Recognise>(
        OnDemandLibrary::function(QString::fromLatin1(TextEngine::library), TextEngine::recogniseName));
    if (!recogniseLines)
        throw RecognitionError(u"Text recognition couldn’t start: it is missing from this installation."_s);
    QList<Run> runs;
    switch (recogniseLines(picture, runs)) {
    case TextEngine::Outcome::read:
        for (Run& run : runs)
            TextRules::keep(run);
        return runs;
    case TextEngine::Outcome::noModel:
        throw RecognitionError(u"Text recognition couldn’t start: its English model is missing."_s);
    case TextEngine::Outcome::failed:
        // Leaves for the throw below, which also covers a value outside the enum.
        break;
    }
    throw RecognitionError(u"Text recognition failed on that picture."_s);
}

} // namespace TextRecognizer
