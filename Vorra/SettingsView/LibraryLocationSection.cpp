/*
 * Puts together the rows about the books' folder and passes button presses on to AppModel. The
 * constructor builds and connects the widgets and then calls refresh() directly, while later
 * changes between sample and own books go through scheduleRefresh(). Nothing about the books is
 * cached here: a refresh reads the folder and the sample flag from OpenBooks and the stored path
 * from QSettings.
 */
#include "LibraryLocationSection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "PathField.h"
#include "Pieces/VorraButton.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kLibraryPathKey = u"libraryPath"_s;

VorraButton* button(const QString& text, const QString& name)
{
    auto* made = new VorraButton(VorraButton::Kind::secondary, text);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}
} // namespace

const QString& LibraryLocationSection::footerText()
{
    static const QString text = u"One folder holds everything: vorra.json, your receipts by month, invoice PDFs and 14 "
                                u"daily backups. To keep it in a synced folder, move it to a folder there; use it "
                                u"from one computer at a time."_s;
    return text;
}

void LibraryLocationSection::useDefaultLocation(AppModel& model)
{
    // The key goes before the load, so that a refresh following from the load already finds no
    // stored folder and hides the button.
    QSettings().remove(kLibraryPathKey);
    model.load(LibraryStore::defaultFolder());
}

LibraryLocationSection::LibraryLocationSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Library"_s, parent)
    , m_path(new PathField)
    , m_move(button(u"Move to Another Folder…"_s, u"moveLibrary"_s))
    , m_useDefault(button(u"Use Default Location"_s, u"useDefaultLocation"_s))
{
    setObjectName(u"libraryLocationSection"_s);
    m_path->setObjectName(u"libraryFolder"_s);
    Accessible::setName(m_path, u"Books are kept in"_s);
    addRow(u"Books are kept in"_s, m_path);

    auto* reveal = button(u"Show in File Manager"_s, u"showLibrary"_s);
    // In the constructor the parameter hides the method of the same name, hence this->model(); the
    // file's location is asked for at the click, so it is that of the books open then.
    connect(reveal, &VorraButton::clicked, this,
        [this] { this->model().reveal(OpenBooks::of(this->model()).store().fileURL()); });
    connect(m_move, &VorraButton::clicked, this, [this] { this->model().moveLibrary(); });
    connect(m_useDefault, &VorraButton::clicked, this, [this] { useDefaultLocation(this->model()); });
    addButtons({ reveal, m_move, m_useDefault });
    setFooter(footerText());

    connect(&OpenBooks::of(model), &OpenBooks::isSampleChanged, this, &LibraryLocationSection::scheduleRefresh);
    refresh();
}

void LibraryLocationSection::refresh()
{
    m_path->setPath(OpenBooks::of(model()).store().folder());
    m_move->setEnabled(!OpenBooks::of(model()).isSample());
    // A key that was never written gives an invalid value; an empty string counts as "not moved"
    // too.
    const QVariant moved = QSettings().value(kLibraryPathKey);
    m_useDefault->setVisible(moved.isValid() && !moved.toString().isEmpty());
}
