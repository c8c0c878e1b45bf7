#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A kind of file offered by a file panel: its name and the file-name patterns it covers.
struct FileType {
    QString name;
    QStringList patterns; // "*.pdf"; empty: any file

    bool operator==(const FileType&) const = default;

    // Whether the file's name ends in one of the patterns' extensions, in any letter case.
    bool matches(const QString& path) const;

    static FileType pdf();
    static FileType image(); // every image the receipt reader takes
    static FileType png();
    static FileType jpeg();
    static FileType heic();
    static FileType tiff();
    static FileType email(); // saved e-mails
    static FileType commaSeparatedText();

    // The files the receipt intake takes: PDFs, images and saved e-mails.
    static QList<FileType> receipts();
};

using FileTypes = QList<FileType>;

// What a file chooser offers: first one type named `name` with the patterns of every type, so that
// the chooser opens showing every file it takes, then each type on its own.
FileTypes chooserTypes(const QString& name, const FileTypes& types);
// Whether one of the types matches the file's name.
bool matchesAny(const FileTypes& types, const QString& path);

// One filter line of a file dialog per type ("PDF document (*.pdf)"). The dialog matches names
// without regard to letter case.
QStringList nameFilters(const FileTypes& types);
