#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class AppModel;
class QMimeData;
class QWidget;

// Files dropped on the window or opened with the application, and where they go.
namespace FileDrop {

// Whether the file is of a statement kind a drop or an open imports ("csv", "ofx", "qfx" and
// "qif", in any letter case).
bool isStatement(const QString& path);
// Whether a drag carries at least one local file.
bool hasFiles(const QMimeData* mime);
// The local files a drag carries, sorted by file name (case-sensitive, stable); anything that is
// not a local file is left out.
QStringList files(const QMimeData* mime);

// Where files go: the statements to import in turn, and the files for the receipt intake (none:
// the intake is not called).
struct Routing {
    QStringList statements;
    std::optional<QStringList> receipts;

    bool operator==(const Routing&) const = default;
};
// A drop on the window: when it holds any statement, only the statements are imported, in order,
// and the other files are ignored; otherwise every file goes to the receipt intake (also none).
Routing forDrop(const QStringList& sortedFiles);
// Files opened with the application: every statement is imported in turn, and all the others go
// together to the receipt intake.
Routing forOpen(const QStringList& files);
void route(AppModel& model, const Routing& routing);
inline void drop(AppModel& model, const QStringList& sortedFiles)
{
    route(model, forDrop(sortedFiles));
}
inline void open(AppModel& model, const QStringList& files)
{
    route(model, forOpen(files));
}

} // namespace FileDrop

// Keeps text fields from taking a dragged file as its path: a drag of local files over a line edit
// or a text editor goes on to the window's drop target instead (in a window without one, such as a
// sheet, it is refused). Installed on the application while its parent lives.
class TextFieldDropGuard : public QObject {
    Q_OBJECT
public:
    explicit TextFieldDropGuard(QObject* parent);
    ~TextFieldDropGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
