#pragma once

#include "Pieces/Surfaces.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class DocEditor;
class DocHeader;
class DocPreview;
class DocSummary;
class DraftHandle;
class QScrollArea;
class Hairline;

// The right-hand pane of the invoices screen for one document: the header over a body that holds
// the draft editor (while the document is a draft) or the read-only summary in a scrolling column,
// and beside it or in its place the live preview. The body is wide from 700 pixels on: there the
// preview, when the model's preview switch is on, takes min(max(W × 0.44, 300), 560) pixels at the
// right; below 700 the pane's own switch shows the preview instead of the column.
class DocDetail : public Surface {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 700;

    DocDetail(AppModel& model, const QUuid& id, QWidget* parent = nullptr);
    ~DocDetail() override;

    // Reads the document again and brings every part up to date.
    void refresh();
    // Where the keyboard goes when the pane comes in place of one that held it: a draft's client,
    // else the main action of the header (an issued invoice's "Record Payment" or "Send").
    QWidget* focusTarget() const;

    const QUuid& id() const { return m_id; }
    bool isWide() const { return m_wide; }
    bool narrowPreview() const { return m_narrowPreview; }
    // Flips the model's preview switch in the wide layout, the pane's own in the narrow one.
    void togglePreview();

    // The preview's width in the wide layout for a body of width W.
    static int previewWidth(int bodyWidth);

private:
    void layoutBody();
    bool previewShown() const;

    AppModel& m_model;
    QUuid m_id;
    bool m_wide = true;
    bool m_narrowPreview = false;
    DocHeader* m_header;
    QWidget* m_body;
    QScrollArea* m_column;
    Hairline* m_divider;
    DocEditor* m_editor = nullptr;
    DocSummary* m_summary = nullptr;
    DocPreview* m_preview = nullptr;
};
