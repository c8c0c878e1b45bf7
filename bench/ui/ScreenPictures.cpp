// The home and reports screens over the sample books, in the light and the dark appearance, saved
// as PNG files at the window's size less the rail, for looking at the look:
//     ScreenPictures <folder> [empty | vat | none | large]
// with empty books, the sample books kept under a VAT or under no tax registration, or the large
// fixture library. VORRA_TODAY sets the day the sample books are built around.

#include "../support/ViewsApplication.h"
#include "AppModel/AppModel.h"
#include "Fixtures/SampleBooks.h"
#include "HomeView/HomeView.h"
#include "ReportsView/ReportTabs.h"
#include "ReportsView/ReportsView.h"
#include "Theme/Appearance.h"
#include "support/LargeLibrary.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

void save(QWidget* screen, Theme::Appearance appearance, const QString& path)
{
    Theme::forceAppearance(screen, appearance);
    // VORRA_PICTURES_HEIGHT shows more of a long screen than the window would.
    const int height = qEnvironmentVariableIntValue("VORRA_PICTURES_HEIGHT");
    screen->resize(1320 - Theme::railWidth, height > 0 ? height : 820);
    screen->show();
    QApplication::processEvents();
    QApplication::processEvents();
    screen->grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    ViewsApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QString books = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    Library library;
    if (books == u"large"_s) {
        library = makeLargeLibrary();
    } else if (books != u"empty"_s) {
        library = Fixtures::demoLibrary(Day::today());
        if (books == u"vat"_s) {
            library.business.regime = TaxRegime::simple;
            library.business.taxName = u"VAT"_s;
        } else if (books == u"none"_s) {
            library.business.regime = TaxRegime::none;
        }
    }
    QTemporaryDir scratch;
    AppModel model(scratch.filePath(u"Library"_s), std::make_shared<ManualScheduler>());
    model.books().setLib(library);
    model.screenState().setReportFY(model.books().lib().fy(Day::today()));
    const QString prefix = books.isEmpty() ? QString() : books + u"-"_s;

    for (Theme::Appearance a : { Theme::Appearance::light, Theme::Appearance::dark }) {
        const QString look = a == Theme::Appearance::light ? u"light"_s : u"dark"_s;
        {
            HomeView home(model);
            save(&home, a, folder.filePath(prefix + u"home-"_s + look + u".png"_s));
        }
        for (const ReportTabRow& tab : reportTabs()) {
            model.screenState().setReportTab(tab.id);
            ReportsView reports(model);
            save(&reports, a, folder.filePath(prefix + u"reports-%1-"_s.arg(int(tab.id)) + look + u".png"_s));
        }
    }
    return 0;
}
