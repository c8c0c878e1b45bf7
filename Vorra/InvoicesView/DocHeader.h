#pragma once

#include "DocActions.h"

#include <QUuid>
#include <QWidget>

class ActionsMenu;
class AppModel;
class QHBoxLayout;
class QToolButton;
class StatusChip;
class FitLabel;
class ThemedLabel;
class VorraButton;

// The top of the detail pane: the title with the status chip, under it the number a draft will get
// or what is still owed on an issued invoice (a line whose room is kept for every kind); at the right the action
// buttons, the preview toggle and the "More actions" menu. The buttons and items act on the pane's document through the
// model.
class DocHeader : public QWidget {
    Q_OBJECT
public:
    DocHeader(AppModel& model, const QUuid& id, QWidget* parent = nullptr);

    void refresh(const Document& document, DocStatus status);
    // The toggle's look: the preview shown (P) in the wide or narrow layout.
    void setPreviewState(bool shown, bool wide);

    // Runs a command on the pane's document, as its button or item does.
    void perform(DocActions::Command command);

    // The action buttons; those the row has no room for are hidden, and lead the menu instead.
    QList<VorraButton*> actionButtons() const { return m_buttons; }
    QToolButton* menuButton() const { return m_menuButton; }

signals:
    void previewToggled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButtons(const QList<DocActions::Button>& buttons);
    void rebuildMenu(const DocActions::Menu& menu);
    // The row's width with the title line whole and the actions that are not folded.
    int neededWidth() const;
    void fitActions();

    AppModel& m_model;
    QUuid m_id;
    ThemedLabel* m_title;
    StatusChip* m_chip;
    FitLabel* m_second;
    QHBoxLayout* m_titleLine;
    QHBoxLayout* m_buttonRow;
    QList<VorraButton*> m_buttons;
    QList<DocActions::Button> m_shownButtons;
    VorraButton* m_toggle;
    QToolButton* m_menuButton;
    ActionsMenu* m_menu;
    std::optional<DocActions::Menu> m_shownMenu;
    int m_folded = 0; // how many of the buttons, from the first, are in the menu instead
};
