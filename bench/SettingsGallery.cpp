// Every page of the settings window over the sample books, in the light and the dark appearance,
// saved as PNG files for looking at the look: SettingsGallery <folder>. A page taller than the
// window is also drawn whole ("-whole"), to see the rows below the fold.

#include "AppModel/AppModel.h"
#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleLogo.h"
#include "PDFCanvas/ImageFile.h"
#include "SettingsView/SettingsForm.h"
#include "SettingsView/SettingsWindow.h"
#include "Theme/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"Vorra"_s);
    QCoreApplication::setApplicationName(u"Vorra"_s);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir temp;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp.filePath(u"Settings"_s));
    Theme::setUpApplication();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    // The sample books with their logo, in a library folder of their own.
    const QString folder = temp.filePath(u"Library"_s);
    AppModel model(folder, std::make_shared<ManualScheduler>());
    Library books = Fixtures::demoLibrary(Day::today());
    LibraryStore(folder).prepare();
    if (const auto logo = Fixtures::logoImage()) {
        ImageFile::writePNG(*logo, QDir(LibraryStore(folder).assetsFolder()).filePath(u"logo.png"_s));
        books.business.logoFile = u"Assets/logo.png"_s;
    }
    books.business.upiID = u"lotusline@okhdfc"_s;
    model.setLib(books);

    const QStringList names { u"business"_s, u"tax"_s, u"invoices"_s, u"expenses"_s, u"library"_s, u"updates"_s };
    for (Theme::Appearance a : { Theme::Appearance::light, Theme::Appearance::dark }) {
        const QString suffix = a == Theme::Appearance::light ? u"-light.png"_s : u"-dark.png"_s;
        SettingsWindow window(model);
        Theme::forceAppearance(&window, a);
        window.show();
        for (int page = 0; page < window.count(); ++page) {
            window.setCurrentIndex(page);
            QApplication::processEvents();
            window.grab().save(QDir(out).filePath(u"settings-"_s + names[page] + suffix));
            auto* scroll = qobject_cast<QScrollArea*>(window.page(page));
            if (!scroll || scroll->widget()->height() <= scroll->viewport()->height())
                continue;
            // The whole page, its scroll area stretched to its content for the picture.
            const int height = scroll->widget()->sizeHint().height();
            scroll->setFixedHeight(height);
            QApplication::processEvents();
            scroll->grab().save(QDir(out).filePath(u"settings-"_s + names[page] + u"-whole"_s + suffix));
        }
    }
    return 0;
}
