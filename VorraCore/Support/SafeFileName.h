#pragma once

#include <QString>

// File names received from outside (an e-mail attachment's name, say) made safe to create inside a
// folder of our own: whatever the name says, the file lands in that folder and nowhere else.
namespace SafeFileName {

// Where the extension of a file name starts (the index of its "."), or -1 when it has none: no
// ".", a name that starts with its only "." or ends in ".", or more than ten characters after it.
qsizetype extensionDot(const QString& fileName);

// One file-name component made from a name received from outside: its last part after "/" or
// "\", without the characters no one sees (controls among them), at most 200 UTF-8 bytes with its
// extension kept; an empty name, "." and ".." become "attachment".
QString component(const QString& name);

} // namespace SafeFileName
