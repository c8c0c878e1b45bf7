#pragma once

#include "AppModel/AppModel.h"

#include "Export/Reminder.h"
#include "Models/Expense.h"
#include "Money/Day.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <utility>

// What one self-test run keeps from group to group: the model under test, the day the run
// started on, its folders, the recorders standing in for the desktop, and the records one group
// makes for the later ones.
struct SelfTestRun {
    explicit SelfTestRun(AppModel& appModel)
        : model(appModel)
    {
    }

    AppModel& model;
    Day today;
    QString scratch;
    QString fixtures;
    QString out;
    QString exports;

    // The desktop, replaced: e-mails handed over, items revealed, files waiting for the next chooser.
    QList<std::pair<Reminder::Draft, std::optional<QString>>> mails;
    QStringList reveals;
    QStringList fileQueue;

    std::optional<QUuid> firstClient;
    std::optional<QUuid> retainerDraft;
    QStringList fixtureFiles; // the six receipt-intake inputs, in the order they are handed over
    std::optional<QUuid> attachedExpense;
    std::optional<Attachment> keptAttachment;
    std::optional<QUuid> softwareExpense;
    std::optional<QUuid> trip;
    std::optional<QUuid> secondClient;
    std::optional<QUuid> firstInvoice;
    std::optional<QString> archivePath; // the first invoice's PDF in the library

    // Calls the action of the toast on show, when it has one (the Undo of a delete).
    void pressUndo();

    // Puts the recorders and canned answers in place of the model's desktop hooks.
    void installHooks();

    std::optional<Expense> expense(const std::optional<QUuid>& id) const
    {
        return OpenBooks::of(model).lib().expense(id);
    }
    std::optional<Document> document(const std::optional<QUuid>& id) const
    {
        return OpenBooks::of(model).lib().document(id);
    }
    std::optional<Client> client(const std::optional<QUuid>& id) const { return OpenBooks::of(model).lib().client(id); }
};

// Waiting inside the run, with the event loop running so the model's own work goes on.
namespace SelfTestWait {
void until(const QFuture<void>& future);
void forMilliseconds(int ms);
} // namespace SelfTestWait

// The texts shared by the groups: what the fixture receipts are read as, and the made-up names the
// run gives its records.
namespace SelfTestNames {
QString cafeVendor();
QString hardwareVendor();
QString softwareVendor();
QString mailSenderName();
QString mailSender();
QString secondClientName();
QString secondClientEmail();
} // namespace SelfTestNames

// Text read back from written files by paths of their own.
namespace SelfTestFiles {
// The text layer of every page of a PDF, page after page; empty when it cannot be opened.
QString pdfText(const QString& path);
// The file as UTF-8 text; empty when it cannot be read.
QString text(const QString& path);
bool exists(const std::optional<QString>& path);
// An expense in readable form, every field named, or "none".
QString describe(const std::optional<Expense>& expense);
} // namespace SelfTestFiles

// The scenario groups, in the order they run; each continues on what the previous one left.
namespace SelfTestGroups {
void firstRun(SelfTestRun& run);
void receiptIntake(SelfTestRun& run);
void expenseEditing(SelfTestRun& run);
void followUps(SelfTestRun& run); // may end the run early
void issuing(SelfTestRun& run);
void payments(SelfTestRun& run);
void bankAndExports(SelfTestRun& run);
void sampleBooksAndSpeed(SelfTestRun& run);
} // namespace SelfTestGroups
