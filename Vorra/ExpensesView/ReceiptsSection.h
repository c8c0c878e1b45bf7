#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class ExpenseBinding;
class Kicker;
class QHBoxLayout;
class QScrollArea;
class ReceiptDropZone;
class ReceiptThumb;
class VorraButton;
struct Expense;
struct Library;

// The place where a receipt is dropped or attached, and read again. With no receipt yet: a dashed
// zone that takes dropped files (all of them go to the intake for this expense, in file-name
// order) and opens the file chooser when clicked. With receipts: one thumbnail per file, in the
// order they were added; a tile is kept while its attachment stays, so its picture is made once.
class ReceiptsSection : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptsSection(const ExpenseBinding& binding, QWidget* parent = nullptr);

    void display(const Expense& expense);

    QList<ReceiptThumb*> thumbs() const;
    // Reads the receipt again, replacing what was typed: the editor puts it after its fields.
    VorraButton* readAgainButton() const { return m_readAgain; }

private:
    void fitStrip();

    const ExpenseBinding& m_binding;
    Kicker* m_title;
    VorraButton* m_readAgain;
    VorraButton* m_attach;
    ReceiptDropZone* m_dropZone;
    QScrollArea* m_strip;
    QHBoxLayout* m_tiles;
    QList<QUuid> m_shown; // the attachments the tiles stand for, in order
    QHash<QUuid, ReceiptThumb*> m_thumbs;
};
