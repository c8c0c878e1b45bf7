#pragma once

#include <QString>
#include <QStringView>

// How a list's search compares a text with what is typed: both without the characters no one sees
// (UnseenText::withoutUnseen: joiners, marks of direction, line breaks), lower-cased and composed, so
// that a name is found however its unseen characters were typed, and in whichever spelling of an
// accent it is stored.
namespace SearchText {

// The text as a search compares it.
QString comparable(QString text);
// Whether the text, as a search compares it, holds the query (comparable already). A text of ASCII
// that can be seen, as most are, is looked in where it stands, without a copy.
bool holds(QStringView text, const QString& query);

} // namespace SearchText
