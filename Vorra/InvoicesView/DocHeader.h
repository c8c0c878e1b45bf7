#pragma once

#include "DocActions.h"

#include <QMenu>
#include <QUuid>
#include <QWidget>

class AppModel;
class QHBoxLayout;
class QToolButton;
class StatusChip;
class FitLabel;
class ThemedLabel;
class VorraButton;

// The "More actions" menu: its destructive items are drawn in the brick colour.
class DocMenu : public QMenu {
    Q_OBJECT
public:
    explicit DocMenu(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// The top of the detail pane: the title with the status chip, under it the number a draft will get
// or what is still owed on an issued invoice; at the right the action buttons, the preview toggle
// and the "More actions" menu. The buttons and items act on the pane's document through the model.
class DocHeader : public QWidget {
    Q_OBJECT
public:
    DocHeader(AppModel& model, const QUuid& id, QWidget* parent = nullptr);

    void refresh(const Document& document, DocStatus status);
    // The toggle's look: the preview shown (P) in the wide or narrow layout.
    void setPreviewState(bool shown, bool wide);

    // Runs a command on the pane's document, as its button or item does.
    void perform(DocActions::Command command);

    // Cut short with an ellipsis when the pane is too narrow for it.
    QList<VorraButton*> actionButtons() const { return m_buttons; }
    QToolButton* menuButton() const { return m_menuButton; }

signals:
    void previewToggled();

private:
    void rebuildButtons(const QList<DocActions::Button>& buttons);
    void rebuildMenu(const DocActions::Menu& menu);

    AppModel& m_model;
    QUuid m_id;
    ThemedLabel* m_title;
    StatusChip* m_chip;
    FitLabel* m_second;
    QHBoxLayout* m_buttonRow;
    QList<VorraButton*> m_buttons;
    QList<DocActions::Button> m_shownButtons;
    VorraButton* m_toggle;
    QToolButton* m_menuButton;
    DocMenu* m_menu;
    std::optional<DocActions::Menu> m_shownMenu;
};
