#include "SearchText.h"

#include "Support/UnseenText.h"

namespace SearchText {

QString comparable(QString text)
{
    // The unseen characters go first: a joiner between a letter and its accent would keep the two
    // from composing. Lower-casing a text of its own works in place (the text let go of, the one
    // without its unseen characters is that), and composing returns early for text that is already
    // composed.
    QString seen = UnseenText::withoutUnseen(text);
    text = QString();
    return std::move(seen).toLower().normalized(QString::NormalizationForm_C);
}

bool holds(QStringView text, const QString& query)
{
    if (UnseenText::isSeenAscii(text))
        return UnseenText::isSeenAscii(query) && text.contains(query, Qt::CaseInsensitive);
    return comparable(text.toString()).contains(query);
}

} // namespace SearchText
