#pragma once

#include "PDFReading/PDFObjects.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <deque>
#include <optional>
#include <vector>

// The dictionaries of forms that a PDF's resources name («/XObject»), each read once for all the
// resources that name it and all the drawings drawn with them, and kept as its names in order, each
// with the stream of the form it gives (the last of a name written twice standing): a small record
// for each form named, however many drawings look forms up by name in it.
class FormDictionaries {
public:
    explicit FormDictionaries(PDFObjects::Objects& objects);

    // The dictionary of forms that resources name; -1 when they name none.
    qint32 of(const std::optional<PDFObjects::Value>& resources);
    // The stream of the form that a dictionary gives this name; -1 when it gives none.
    qint32 named(qint32 dictionary, QByteArrayView name) const;
    // How many forms a dictionary gives, and the stream of each.
    qint32 count(qint32 dictionary) const;
    qint32 streamAt(qint32 dictionary, qint32 index) const;

private:
    struct Form {
        QByteArrayView name;
        qint32 stream = -1;
    };
    // Where a dictionary's forms lie in m_forms.
    struct Run {
        qint32 first = 0;
        qint32 count = 0;
    };

    // A name as written, its escapes undone where it has any.
    QByteArrayView nameOf(QByteArrayView written);

    PDFObjects::Objects& m_objects;
    QHash<const char*, qint32> m_at; // by where the dictionary is written
    std::vector<Run> m_dictionaries;
    std::vector<Form> m_forms;
    std::deque<QByteArray> m_decodedNames; // of forms whose names are written with escapes
};
