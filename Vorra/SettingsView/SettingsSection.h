#pragma once

#include "SettingsForm.h"

#include "Models/Library.h"
#include "Models/TextRules.h"

#include <QList>
#include <utility>

class AppModel;
class DeferredRefresh;
class KField;

// A text of the business record, as the field that holds it (directly, or in its bank details).
struct BusinessText {
    QString Business::*field = nullptr;
    QString BankDetails::*bankField = nullptr;

    const QString& in(const Business& business) const;
    QString& in(Business& business) const;
    // The rule the books keep the text by, which the field that holds it keeps too.
    TextRule rule() const;
};

// A section of a settings page that shows and edits the books. It keeps no copy of what it shows:
// after any change of the books (or of what else a section follows) it redraws from the model once
// the event that made the change has been handled, however many writes that event made. Text
// fields write on every edit and are set from the model only when their text differs, so the caret
// and the undo history stay.
class SettingsSection : public FormSection {
    Q_OBJECT
public:
    SettingsSection(AppModel& model, const QString& header, QWidget* parent = nullptr);

protected:
    AppModel& model() const { return m_model; }
    // Shows the model's state; subclasses call it once at the end of their constructor.
    virtual void refresh() = 0;
    // Asks for one refresh after the current event.
    void scheduleRefresh();

    // A row with a one-line field bound to a text of the business record, which keeps what it holds
    // as the books keep that text (a code with no blank, else one line).
    FormRow* addBusinessText(
        const QString& label, const QString& name, const BusinessText& text, const QString& placeholder = {});
    // The same with a field of the caller's making (a code in the monospaced font, a box of a set width).
    FormRow* addBusinessField(const QString& label, const QString& name, const BusinessText& text, KField* edit,
        FormRow::Fit fit = FormRow::Fit::fill);
    // Shows the stored texts in the fields bound to them.
    void showBusinessTexts();

private:
    AppModel& m_model;
    DeferredRefresh* m_refresh;
    QList<std::pair<KField*, BusinessText>> m_texts;
};

// Writes each edit of a text control (KField, KTextArea and their kind) into the business text.
template <typename Control>
void writeEdits(Control* control, AppModel& model, BusinessText text);
void writeBusinessText(AppModel& model, BusinessText text, const QString& value);

template <typename Control>
void writeEdits(Control* control, AppModel& model, BusinessText text)
{
    QObject::connect(control, &Control::textEdited, control,
        [&model, text](const QString& value) { writeBusinessText(model, text, value); });
}
