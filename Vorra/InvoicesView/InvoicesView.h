#pragma once

#include "Views/ScreenView.h"

#include <functional>

class AppModel;
class DocDetail;
class DocList;
class EmptyState;
class QHBoxLayout;

// The invoices screen: the document list at the left, a hairline, and at the right the detail pane
// of the selected document, or an empty state when nothing listed is selected. The pane belongs to
// one document in one stored state: selecting another document, or issuing, voiding, accepting or
// declining the shown one, builds a fresh pane. The screen keeps no books of its own; it follows
// the model's changes once per turn of the event loop.
class InvoicesView : public ScreenView {
    Q_OBJECT
public:
    QWidget* entryStop() const override;
    explicit InvoicesView(AppModel& model, QWidget* parent = nullptr);

    void refresh() override;

private:
    // Shows a pane in place of the one shown, placing the keyboard in it before the old one goes.
    void showRight(QWidget* widget, const std::function<void()>& placeFocus);

    AppModel& m_model;
    DocList* m_list;
    QHBoxLayout* m_row;
    DocDetail* m_detail = nullptr;
    QString m_detailKey;
    EmptyState* m_empty = nullptr;
    QString m_emptyKey;
};
