#pragma once

#include <QString>

// A fresh folder of our own in the temporary folder, readable by this user only, removed with
// everything in it when the value goes. Files named from outside input are written only in here,
// so that removing the folder afterwards can remove nothing else.
class PrivateFolder {
public:
    // Creates the folder; throws FileError when it cannot.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
