#pragma once

#include <QDateTime>
#include <QImage>
#include <QWidget>

class AppModel;
class QLabel;
class VorraButton;

// The business logo in the settings: a preview of the stored image (when its file reads as one),
// "Choose…" or "Change…", which asks for an image file and hands it to the model, and "Remove",
// which clears the logo (asking first when pressed from the keyboard). The file is looked at again on every refresh: a
// picture replaced on disk shows at the next one. In the dark the preview stands on the row's surface rather than on
// the picture's own plain ground (LogoBackdrop); in the light it shows as it prints.
class LogoRow : public QWidget {
    Q_OBJECT
public:
    explicit LogoRow(AppModel& model, QWidget* parent = nullptr);

    void refresh();
    // "Remove", which the page puts after its fields; pressed by a key, it asks first.
    QWidget* removeButton() const;

    static constexpr int previewHeight = 28;

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose();
    void showPreview(const std::optional<QString>& file);
    // Draws the picture read into the preview, for the appearance of the row.
    void drawPreview();

    AppModel& m_model;
    QLabel* m_preview;
    VorraButton* m_choose;
    VorraButton* m_remove;
    // The file the preview was read from, as it was then; read again when any of it changes.
    QString m_shownFile;
    QDateTime m_shownModified;
    qint64 m_shownSize = -1;
    QImage m_picture; // as read, null when there is none
};
