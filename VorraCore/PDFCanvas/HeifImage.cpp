#include "HeifImage.h"

#include "PDFCanvas/HeifDecoder/HeifDecoder.h"
#include "Support/OnDemandLibrary.h"

#include <QFile>

namespace HeifImage {

namespace {

template <typename Function>
Function decoder(const char* name)
{
    return reinterpret_cast<Function>(OnDemandLibrary::function(QString::fromLatin1(HeifDecoder::library), name));
}

} // namespace

bool isHeif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    // A HEIF container opens with its file type box; anything else is not one, and is told without
    // loading the decoder.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const auto check = decoder<HeifDecoder::IsHeif>(HeifDecoder::isHeifName);
    return check && check(head);
}

std::optional<QImage> load(const QString& path, qint64 maxPixels)
{
    const auto decode = decoder<HeifDecoder::Load>(HeifDecoder::loadName);
    QImage picture;
    if (!decode || !decode(path, maxPixels, picture))
        return std::nullopt;
    return picture;
}

} // namespace HeifImage
