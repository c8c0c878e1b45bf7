#include "DesktopHooks.h"

#include "PressCount.h"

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
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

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
    model.pressesSoFar = PressCount::soFar;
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

// The window a dialog opens over, and gives the keyboard back to as it closes, with the focus where
// it was. The desktop may leave the keyboard to no window when a dialog closes, or give it back
// before the program has stopped waiting for the dialog, and so pass it to nothing; a dialog over no
// window at all is one it need not give the keyboard back from. Made before the dialog, so that it
// goes after it.
class KeyboardBack {
public:
    KeyboardBack()
        : m_owner(ownerWindow())
        , m_focus(m_owner ? m_owner->focusWidget() : nullptr)
    {
    }
    ~KeyboardBack()
    {
        if (!m_owner || !m_owner->isVisible())
            return;
        m_owner->activateWindow();
        if (m_focus && m_focus->window() == m_owner && m_focus->isVisible())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

    QWidget* owner() const { return m_owner; }

private:
    // The one with the keyboard, else the sheet or window the person works in though the desktop
    // has not given it the keyboard back yet (a dialog closed a moment ago on a busy machine).
    static QWidget* ownerWindow()
    {
        if (QWidget* active = QApplication::activeWindow())
            return active;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto main = std::find_if(tops.begin(), tops.end(),
            [](const QWidget* top) { return qobject_cast<const QMainWindow*>(top) && top->isVisible(); });
        return main == tops.end() ? nullptr : *main;
    }

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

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
    const KeyboardBack back;
    QFileDialog dialog(back.owner());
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
    const KeyboardBack back;
    QFileDialog dialog(back.owner(), prompt);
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
    const KeyboardBack back;
    QFileDialog dialog(back.owner());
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
    const KeyboardBack back;
    QMessageBox box(back.owner());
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
