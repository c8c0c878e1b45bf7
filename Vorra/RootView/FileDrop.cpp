#include "FileDrop.h"

#include "AppModel/AppModel.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/StatementImport.h"
#include "BankImport/StatementFormats.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace FileDrop {

bool isStatement(const QString& path)
{
    return BankImport::takenAsStatement(path);
}

bool hasFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QStringList files(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    std::stable_sort(paths.begin(), paths.end(),
        [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return paths;
}

Routing forDrop(const QStringList& sortedFiles)
{
    Routing routing;
    std::copy_if(sortedFiles.begin(), sortedFiles.end(), std::back_inserter(routing.statements), isStatement);
    if (routing.statements.isEmpty())
        routing.receipts = sortedFiles;
    return routing;
}

Routing forOpen(const QStringList& files)
{
    Routing routing;
    QStringList others;
    for (const QString& file : files)
        (isStatement(file) ? routing.statements : others).append(file);
    if (!others.isEmpty())
        routing.receipts = others;
    return routing;
}

void route(AppModel& model, const Routing& routing)
{
    if (routing.statements.isEmpty()) {
        if (routing.receipts)
            ReceiptIntake::addReceipts(model, *routing.receipts, std::nullopt);
        return;
    }
    // The statements are in the books before the receipts are read.
    QFuture<void> statements = StatementImport::importStatements(model, routing.statements);
    if (routing.receipts)
        statements.then(
            &model, [model = &model, receipts = *routing.receipts] { ReceiptIntake::addReceipts(*model, receipts); });
}

} // namespace FileDrop

namespace {
// The text field a drag event is for: a line edit, or a text editor (or its viewport).
bool isTextField(QObject* object)
{
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object) || qobject_cast<QPlainTextEdit*>(object))
        return true;
    auto* widget = qobject_cast<QWidget*>(object);
    auto* area = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget
        && (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area));
}
} // namespace

TextFieldDropGuard::TextFieldDropGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

TextFieldDropGuard::~TextFieldDropGuard()
{
    qApp->removeEventFilter(this);
}

bool TextFieldDropGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A drag is offered to the widget under the pointer, then to each parent that takes drops,
    // until one accepts it; the one that does receives the rest of the drag. A text field that
    // declines a drag of files leaves it to the window's drop target above it (a window without
    // one refuses the drag).
    if (event->type() != QEvent::DragEnter || !isTextField(watched))
        return false;
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (!FileDrop::hasFiles(drag->mimeData()))
        return false;
    drag->ignore();
    return true;
}
