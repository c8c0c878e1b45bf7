#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A kind of file offered by a file panel: its name and the file-name patterns it covers.
struct FileType {
    QString name;
    QStringList patterns; // "*.pdf"; empty: any file

    bool operator==(const FileType&) const = default;

    static FileType pdf();
    static FileType image(); // every image the receipt reader takes
    static FileType png();
    static FileType jpeg();
    static FileType heic();
    static FileType tiff();
    static FileType email(); // saved e-mails
    static FileType commaSeparatedText();
    static FileType plainText();
    static FileType json();
    static FileType withExtension(const QString& extension);
};

using FileTypes = QList<FileType>;

// One filter line of a file dialog per type ("PDF document (*.pdf)").
QStringList nameFilters(const FileTypes& types);
