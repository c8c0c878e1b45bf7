// The expenses screen inside the main window's content over the sample books, in the light and the
// dark appearance, saved as PNG files for looking at it: ExpensesGallery <folder> [<books>]. With a
// second folder, the sample books are also left there, to run the program on them. Each appearance
// shows the screen with nothing open, a regular expense with its receipt, a mileage trip, a
// foreign-currency expense without a rate, and the list searched to nothing.
#include "AppModel.h"
#include "ExpensesView/ExpensesView.h"
#include "Fixtures/SampleBooks.h"
#include "RootView/RootView.h"
#include "RootView/StandardViews.h"
#include "Theme/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
void save(QWidget& view, const QString& path)
{
    QTest::qWait(900); // the thumbnails, made in the background
    view.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

std::optional<QUuid> first(const AppModel& model, const std::function<bool(const Expense&)>& test)
{
    for (const Expense& expense : model.sortedExpenses()) {
        if (test(expense))
            return expense.id;
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::setUpApplication();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"expenses-gallery"_s;
    QDir().mkpath(out);

    QTemporaryDir temp;
    if (argc > 2) {
        const QString books = QString::fromLocal8Bit(argv[2]);
        Library sample = Fixtures::demoLibrary(Day::today());
        AppModel::attachSampleReceipts(sample, LibraryStore(books));
        LibraryStore(books).save(sample);
    }
    for (Theme::Appearance appearance : { Theme::Appearance::light, Theme::Appearance::dark }) {
        const QString name = appearance == Theme::Appearance::light ? u"light"_s : u"dark"_s;
        const QString folder = temp.filePath(name);
        Library books = Fixtures::demoLibrary(Day::today());
        AppModel::attachSampleReceipts(books, LibraryStore(folder));
        LibraryStore(folder).save(books);
        AppModel model(folder, std::make_shared<TimerScheduler>());
        model.load();
        model.setScreen(Screen::expenses);
        RootView root(model, std::make_unique<StandardViews>());
        Theme::forceAppearance(&root, appearance);
        root.resize(1320, 820);
        root.show();
        const auto shot = [&](const QString& what) { save(root, QDir(out).filePath(what + u'-' + name + u".png"_s)); };
        shot(u"expenses-none"_s);
        model.setSelectedExpense(first(model,
            [](const Expense& e) { return e.kind == ExpenseKind::regular && !e.attachments.isEmpty() && e.tax > 0; }));
        shot(u"expenses-receipt"_s);
        if (const auto trip = first(model, [](const Expense& e) { return e.kind == ExpenseKind::mileage; }))
            model.setSelectedExpense(trip);
        else
            model.newExpense(true);
        shot(u"expenses-trip"_s);
        Expense foreign = model.newExpense(false);
        foreign.vendor = u"Figma & Co"_s;
        foreign.amount = 1500;
        foreign.currency = u"USD"_s;
        foreign.rateMicros = 0;
        foreign.billable = true;
        model.update(foreign);
        shot(u"expenses-foreign"_s);
        model.setExpenseSearch(u"no such vendor"_s);
        shot(u"expenses-nomatch"_s);
        model.setExpenseSearch(QString());
    }
    return 0;
}
