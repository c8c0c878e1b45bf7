#pragma once

#include "Models/Library.h"

// The position of the first document with the id in the library's list, or -1 when none has it.
inline qsizetype documentIndex(const Library& library, const QUuid& id)
{
    const RecordList<Document>& documents = library.documents;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (documents.at(i).id == id)
            return i;
    }
    return -1;
}
