#pragma once

#include "SettingsSection.h"

class PathField;
class VorraButton;

// "Library": the folder the open books are kept in, and the buttons that show the library file in
// the file manager, move the books to another folder (not while the sample books are open), and,
// after a move, go back to the default location.
class LibraryLocationSection : public SettingsSection {
    Q_OBJECT
public:
    explicit LibraryLocationSection(AppModel& model, QWidget* parent = nullptr);

    static const QString& footerText();
    // Forgets the folder the books were moved to and opens the books of the default folder (also
    // when VORRA_LIBRARY_DIR names another). The books left behind stay as they were.
    static void useDefaultLocation(AppModel& model);

protected:
    void refresh() override;

private:
    PathField* m_path;
    VorraButton* m_move;
    VorraButton* m_useDefault;
};
