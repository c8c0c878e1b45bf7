#pragma once

#include "AppModel/Sheet.h"
#include "Pieces/VorraButton.h"

#include <QDialog>

class AppModel;
class QHBoxLayout;
class SheetFrame;
class ThemedLabel;
namespace Press {
class Refused;
}

// What every sheet shares: a window-modal dialog over the main window, made on the heap and
// deleted when it closes, of a fixed width and the height its content needs (as that changes: a
// refusal's note taking room under its box), drawn in the appearance of the window it opens over.
// Escape closes it without acting; Return presses its one primary button while that is enabled, and
// while it is not, a beep and a note beside the buttons say why Return did nothing. A press key that
// the rest of a burst sent into it, whose first press acted, presses nothing there (PressKeys): the note
// says so, or, for a Return while the primary button is off, why that is. It redraws once per turn of
// the event loop after the books change, and closes itself without acting when the model's open
// sheet becomes another one.
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(
        AppModel& model, const Sheet& sheet, int width, const QString& title, const QString& subtitle, QWidget* parent);

    AppModel& model() const { return m_model; }
    const Sheet& sheet() const { return m_sheet; }
    SheetFrame* frame() const { return m_frame; }
    // The sheet's primary button (the one Return presses), once made.
    VorraButton* primaryButton() const { return m_primary; }

    // Draws the sheet from the model's books as they are now.
    void refreshNow();

protected:
    // Reads the books and sets every shown value; called once when the sheet is built and after
    // each change of the books.
    virtual void refresh() { }

    // "Cancel": a secondary button that closes the sheet without acting.
    VorraButton* makeCancelButton();
    // The primary action: the default button, pressed by Return while enabled.
    VorraButton* makePrimaryButton(const QString& text);
    // Any other button: never pressed by Return.
    VorraButton* makeButton(VorraButton::Kind kind, const QString& text);
    // Whether the primary button can act now, and when it cannot, why, as Return pressed there says
    // after «That Return did nothing: » (a sentence: «Record needs an amount received.»).
    void setPrimaryEnabled(bool enabled, const QString& whyNot);
    // The row that ends a sheet: a flexible space, then the buttons given, in order.
    QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

    // Sets the height to what the content needs at the sheet's width.
    void fitHeight();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void scheduleRefresh();
    void sheetChanged();
    void keyRefused(const Press::Refused& refused);
    // Why Return presses nothing now: the primary button shows and is off. Empty when it acts.
    QString whyReturnDoesNothing() const;
    // A key that pressed nothing, said beside the buttons and to a screen reader, with a beep.
    void sayKey(const QString& said);

    AppModel& m_model;
    Sheet m_sheet;
    SheetFrame* m_frame;
    VorraButton* m_primary = nullptr;
    QString m_primaryOff; // why the primary button cannot act, while it cannot
    ThemedLabel* m_keyNote = nullptr;
    QHBoxLayout* m_keyNoteRow = nullptr;
    bool m_refreshQueued = false;
    bool m_closing = false;
};
