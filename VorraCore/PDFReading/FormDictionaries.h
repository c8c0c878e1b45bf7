#pragma once

#include "PDFReading/DrawCounter.h"
#include "PDFReading/ObjectTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <deque>
#include <optional>
#include <vector>

// What a PDF's resources give drawings to draw by name: the forms of their «/XObject» and the
// patterns of their «/Pattern», a tiling pattern's cell being drawn as a form is. Each resources
// dictionary is read once for all the drawings drawn with it, and each dictionary of forms or
// patterns once for all the resources that name it, kept as its names in order, each with the stream
// it gives (the last of a name written twice standing): a small record for each form named,
// however many drawings look forms up by name in it.
class FormDictionaries {
public:
    using Kind = DrawCounter::Kind;

    explicit FormDictionaries(PDFObjects::Objects& objects);

    // What resources give to draw; -1 when they give nothing.
    qint32 of(const std::optional<PDFObjects::Value>& resources);
    // The stream of the form or pattern that resources give this name; -1 when they give none.
    qint32 named(qint32 given, Kind kind, QByteArrayView name) const;
    // How many forms and patterns resources give, and the stream of each.
    qint32 count(qint32 given) const;
    qint32 streamAt(qint32 given, qint32 index) const;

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
    // What one resources dictionary gives: its dictionaries of forms and of patterns.
    struct Given {
        qint32 forms = -1;
        qint32 patterns = -1;
    };

    // The dictionary of forms or patterns a value is, read once; -1 when it is none.
    qint32 dictionaryOf(const std::optional<PDFObjects::Value>& dictionary);
    qint32 countIn(qint32 dictionary) const;
    // A name as written, its escapes undone where it has any.
    QByteArrayView nameOf(QByteArrayView written);

    PDFObjects::Objects& m_objects;
    QHash<const char*, qint32> m_given; // by where the resources are written
    std::vector<Given> m_resources;
    QHash<const char*, qint32> m_at; // by where the dictionary is written
    std::vector<Run> m_dictionaries;
    std::vector<Form> m_forms;
    std::deque<QByteArray> m_decodedNames; // of forms whose names are written with escapes
};
