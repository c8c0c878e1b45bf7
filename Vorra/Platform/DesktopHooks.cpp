#include "DesktopHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

void installDesktopHooks(AppModel& model)
{
    model.mailer = DesktopHooks::compose;
    model.reveal = DesktopHooks::reveal;
    model.pickSaveURL = DesktopHooks::savePanel;
    model.pickFolder = DesktopHooks::folderPanel;
    model.pickFiles = DesktopHooks::openPanel;
    model.confirm = DesktopHooks::alert;
    model.copyText = DesktopHooks::copyText;
}

namespace DesktopHooks {

namespace {

// The extension a save dialog adds to a name typed without one: the first type's first pattern's.
QString defaultSuffix(const FileTypes& types)
{
    if (types.isEmpty() || types.first().patterns.isEmpty())
        return {};
    const QString& pattern = types.first().patterns.first();
    return pattern.startsWith(u"*."_s) ? pattern.mid(2) : QString();
}

// Qt's own file dialog, where the desktop offers none, names its folder and type pickers by
// nothing but the text they show: they take the names of the labels beside them ("Look in").
void namePickers(QFileDialog& dialog)
{
    const std::pair<const char*, const char*> pickers[]
        = { { "lookInCombo", "lookInLabel" }, { "fileTypeCombo", "fileTypeLabel" } };
    for (const auto& [pickerName, labelName] : pickers) {
        auto* picker = dialog.findChild<QComboBox*>(QLatin1String(pickerName));
        auto* label = dialog.findChild<QLabel*>(QLatin1String(labelName));
        if (!picker || !label || !picker->accessibleName().isEmpty())
            continue;
        QString name = label->text().remove(u'&').trimmed();
        if (name.endsWith(u':'))
            name.chop(1);
        picker->setAccessibleName(name);
    }
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

void reveal(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
            u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
        call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
        if (bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

std::optional<QString> savePanel(const QString& proposedName, const FileTypes& types)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(types));
    dialog.setDefaultSuffix(defaultSuffix(types));
    dialog.setDirectory(documentsFolder());
    dialog.selectFile(proposedName);
    namePickers(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> folderPanel(const QString& prompt)
{
    QFileDialog dialog(QApplication::activeWindow(), prompt);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, u"Choose"_s);
    dialog.setDirectory(documentsFolder());
    namePickers(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QStringList openPanel(const FileTypes& types)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters(types));
    namePickers(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool alert(const Question& question)
{
    const bool loses = question.risk == Question::Risk::loses;
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // the title can hold a document number the user typed
    box.setText(question.title);
    box.setInformativeText(question.message);
    QPushButton* confirm = box.addButton(QString(question.button).replace(u"&"_s, u"&&"_s),
        loses ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(u"Cancel"_s, QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    // A question whose answer loses something keeps it unless the person moves to the button that
    // loses it: a key pressed twice, or Space then Return, answers Cancel.
    QPushButton* keeping = loses ? cancel : confirm;
    box.setDefaultButton(keeping);
    keeping->setFocus();
    box.exec();
    return box.clickedButton() == confirm;
}

} // namespace DesktopHooks
