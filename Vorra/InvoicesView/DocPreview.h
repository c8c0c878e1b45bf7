#pragma once

#include "AppModel/Scheduler.h"
#include "Models/Document.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class PageColumn;
class PreviewSpinner;
class QScrollArea;

// The document as its PDF looks: the pages of the PDF drawn by the invoice renderer, stacked in a
// scrolling column on the sunk backdrop. Each change of the document, and each change of the
// preview's width in whole pixels, starts a render job; once a first result is on screen a job
// waits 250 ms first (through the model's scheduler), so a run of keystrokes renders once. The PDF
// is drawn on the main thread, its pages are turned into pictures on a worker, and a result that a
// newer job has superseded is dropped. Typing never waits for it.
class DocPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 250;

    explicit DocPreview(AppModel& model, QWidget* parent = nullptr);
    ~DocPreview() override;

    // The document to show; a job starts when it differs from the last one asked for.
    void setDocument(const Document& document);

    const QList<QImage>& pages() const { return m_pages; }
    // How many PDFs were drawn, and the pixel width of the last pictures asked for.
    int renderCount() const { return m_renders; }
    int lastPixelWidth() const { return m_lastPixelWidth; }
    bool spinnerShown() const;
    PageColumn* column() const { return m_column; }

signals:
    // New pages are on screen.
    void pagesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Job;
    struct Key {
        Document document;
        int width = 0;
        bool operator==(const Key&) const = default;
    };

    void consider();
    void start(const Key& key);
    void render(const std::shared_ptr<Job>& job);
    void store(const std::shared_ptr<Job>& job, const QList<QImage>& pages);
    void cancelJob();

    AppModel& m_model;
    std::optional<Document> m_document;
    std::optional<Key> m_key;
    std::shared_ptr<Job> m_job;
    QList<QImage> m_pages;
    bool m_rendered = false;
    int m_renders = 0;
    int m_lastPixelWidth = 0;
    QScrollArea* m_scroll;
    PageColumn* m_column;
    PreviewSpinner* m_spinner;
};

// The pages one under another: each as wide as the column less 18 on either side (never under
// 100), on white with a soft shadow, 16 apart.
class PageColumn : public QWidget {
    Q_OBJECT
public:
    explicit PageColumn(QWidget* parent = nullptr);

    void setPages(const QList<QImage>& pages);
    // Lays the pages out for a width and takes the height they need.
    void fitWidth(int width);
    int pageWidth() const { return m_pageWidth; }
    QList<QWidget*> cells() const { return m_cells; }

private:
    QList<QWidget*> m_cells;
    int m_pageWidth = 100;
};
