#pragma once

#include <QString>

// The desktop entries an installed application folder carries in "share/applications": their Exec key
// starts the program by its full path. An update is made on another machine, so before it replaces
// the folder its entries are made to name the program where it will lie; the links the install made
// to them keep working.
namespace DesktopEntry {

// `program` as the first word of an Exec value, as the entry's file holds it: quoted, with what the
// quoting and the file's own escapes ask escaped ("%" doubled).
QString quotedProgram(const QString& program);

// The entry `text` with the program of each Exec key replaced by `program`; the arguments after it
// and every other line stay as they are.
QString withProgram(const QString& text, const QString& program);

// Rewrites each entry in `folder`/share/applications to start `program`. An entry that cannot be
// rewritten keeps its old program.
void pointAt(const QString& folder, const QString& program);

} // namespace DesktopEntry
