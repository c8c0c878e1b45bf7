#pragma once

#include "SheetDialog.h"

#include "Export/Reminder.h"

#include <QUuid>

class KField;
class KTextArea;
class QWidget;
class SegmentPicker;
class ThemedLabel;

// The last step before a document goes to its client by e-mail: where the mail goes, which PDF it
// carries, the tone when an invoice already sent is being chased, and the subject and body to read
// and edit. The model's e-mail action opens the message in the mail program; the sheet then closes.
class ReminderSheet : public SheetDialog {
    Q_OBJECT
public:
    ReminderSheet(AppModel& model, const Sheet& sheet, QWidget* parent = nullptr);

    Reminder::Tone tone() const { return m_tone; }

protected:
    void refresh() override;

private:
    void build();
    // Refills the subject and body from the document's mail in the current tone.
    void fill();
    void chooseTone(int index);
    void send();

    QUuid m_docID;
    Reminder::Tone m_tone = Reminder::Tone::friendly;
    QString m_subject;
    QString m_body;

    QWidget* m_toneRow = nullptr;
    SegmentPicker* m_tonePicker = nullptr;
    ThemedLabel* m_recipient = nullptr;
    KField* m_subjectField = nullptr;
    KTextArea* m_bodyArea = nullptr;
    ThemedLabel* m_attaches = nullptr;
};
