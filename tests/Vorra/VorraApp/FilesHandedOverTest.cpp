// Files handed to the running program by a later launch while a person types: what they bring is
// filed without taking the keyboard, the screen, the record open or the sheet, and the toast says
// what was filed, with a way to show it. What the person drops shows what it made, unless they
// have pressed a key since.

#include "ShellAppTestSupport.h"

#include "Fixtures/SampleBooks.h"
#include "Platform/PressCount.h"
#include "RootView/RootView.h"
#include "SettingsView/SettingsWindow.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "Vorra/Typing/OpenWindows.h"
#include "Vorra/Typing/Typist.h"
#include "VorraApp/SingleInstance.h"
#include "VorraCore/Receipts/ReceiptPictures.h"
#include "support/Patience.h"

#include <QAction>
#include <QMimeData>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>

namespace {

// The key a person presses for a digit or a small letter.
int keyOf(QChar c)
{
    // Holds only for 0 to 9 and a to z, where the key codes run in the same order as the
    // characters: 'x' is 23 past 'a' and gives Qt::Key_X. A capital would land on another key ('X'
    // gives Qt::Key_8), so the texts typed here stay in small letters and digits.
    return c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.unicode() - u'a');
}

// Plays both launches in one process: m_running listens as the program already running and passes
// what it receives to the delegate's openFiles, while handOver() sends a file to the same socket
// from another thread. The helpers and fields below are public because the lambdas in the first
// test's table reach them through a reference to this class, which C++ does not allow for
// protected members.
class FilesHandedOverTest : public DelegateTest {
protected:
    void SetUp() override
    {
        DelegateTest::SetUp();
        // Saved before the launch, so that the program starts on the demo books; the tests look in
        // them for a regular expense, an issued invoice in INR and a draft with lines.
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        launchAndWait();
        m_model->screenState().setSheet(std::nullopt);
        m_running = std::make_unique<SingleInstance>(tempPath(u"vorra-test.socket"_s));
        // A failure here ends SetUp, and GoogleTest then skips the test's body but still runs
        // TearDown, which copes with a null m_settings and a socket that never listened.
        ASSERT_TRUE(m_running->listen());
        QObject::connect(m_running.get(), &SingleInstance::filesReceived, m_delegate.get(), &AppDelegate::openFiles);
        // Written once for each test, so every handover in it sends the very same file; the count
        // of one Lotus expense at the end of the first test rests on that.
        m_receipt = writeFile(
            tempPath(u"Lotus.pdf"_s), ReceiptPictures::pdfWithText(ReceiptPictures::shortReceipt(), 300, 500));
    }

    void TearDown() override
    {
        // What was opened over the model goes first: the sheet is closed and given a turn to go,
        // then the settings window and the socket are destroyed, and only then does the base take
        // down the rest.
        m_model->screenState().setSheet(std::nullopt);
        Typist::settle();
        m_settings.reset();
        m_running.reset();
        DelegateTest::TearDown();
    }

public:
    MainWindow& window() { return *m_delegate->window(); }
    AppModel& model() { return *m_model; }
    const Library& lib() const { return m_model->books().lib(); }

    // A later launch of the program with the file, from a process of its own.
    void handOver(const QString& file)
    {
        // Run on a pool thread so that this thread's event loop stays free to receive the file
        // while the sender is busy. The path is read here, on the test's thread, and both strings
        // are captured by value, so the task does not touch the fixture.
        m_handed
            = QtConcurrent::run([path = m_running->path(), file] { return SingleInstance(path).handOver({ file }); });
    }
    // Both halves are needed: before the file arrives nothing is being filed yet, and once the
    // sender has finished the delegate may still be at work on it.
    bool filed() const { return m_handed.isFinished() && !m_delegate->isFilingFiles(); }

    // Keys pressed one at a time where the keyboard is, as a person types them.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            Typist::press(keyOf(c), 150);
    }

    // The main window, active, as a person comes back to it a while later: the messages of what
    // came before have gone.
    void reset()
    {
        advance(Toast::kHideAfterWithActionMs);
        Typist::closePopups();
        m_model->screenState().setSheet(std::nullopt);
        if (m_settings)
            m_settings->hide();
        QApplication::setActiveWindow(&window());
        (void)QTest::qWaitForWindowActive(&window(), kPatientMs);
        Typist::settle();
    }

    // The visible box of that name in the window.
    static QWidget* box(QWidget* in, const QString& name)
    {
        // Several controls may share a name, some of them on pages not shown, so hidden ones are
        // passed over and the first visible match wins. The answer is the line edit itself, or the
        // one inside a composite control, since that is what the test clicks into and compares
        // with the focus widget. Null when none shows.
        for (QWidget* control : in->findChildren<QWidget*>(name)) {
            if (!control->isVisible())
                continue;
            if (qobject_cast<QLineEdit*>(control))
                return control;
            if (auto* line = control->findChild<QLineEdit*>(); line && line->isVisible())
                return line;
        }
        return nullptr;
    }

    // The record behind the place opened last: the table's `open` sets it, and its `stored` reads
    // the same record back from the books.
    QUuid m_record;
    std::unique_ptr<SettingsWindow> m_settings;
    std::unique_ptr<SingleInstance> m_running;
    QFuture<bool> m_handed;
    QString m_receipt;
};

} // namespace

// Eight rounds, four places by two files. Each types the first part, notes where everything
// stands, hands the file over, types on during and after the filing, and then compares. The rounds
// share one set of books, so a later round meets what the earlier ones filed.
TEST_F(FilesHandedOverTest, WhatArrivesWhileKeysAreTypedMovesNothingThePersonHas)
{
    using T = FilesHandedOverTest;
    const struct {
        const char* place;
        std::function<QWidget*(T&)> open; // shows the place; the box to type into
        QString before; // typed before the file comes
        QString after; // typed while it is filed, and after
        std::function<QString(const T&)> stored; // what the books keep of the box, if they keep it as it is typed
        QString expected;
    } places[] = {
        { "an expense's Amount",
            [](T& t) {
                for (const Expense& e : t.lib().expenses) {
                    if (e.kind == ExpenseKind::regular) {
                        t.m_record = e.id;
                        break;
                    }
                }
                t.model().screenState().setScreen(Screen::expenses);
                t.model().selection().setSelectedExpense(t.m_record);
                Typist::settle();
                return box(&t.window(), u"amountField"_s);
            },
            u"12"_s, u"345678"_s, [](const T& t) { return QString::number(t.lib().expense(t.m_record)->amount); },
            u"1234567800"_s },
        { "the payment sheet's Received",
            [](T& t) {
                // With no break, the last matching invoice is the one taken; the draft below is
                // picked the same way.
                for (const Document& d : t.lib().documents) {
                    if (d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s)
                        t.m_record = d.id;
                }
                return box(OpenWindows::sheet(t.model(), &t.window(), Sheet::payment(t.m_record)), u"received"_s);
            },
            u"1"_s, u"000"_s, {}, {} },
        { "a draft's Quantity",
            [](T& t) {
                for (const Document& d : t.lib().documents) {
                    // A draft without lines would have no quantity box, and `stored` reads its
                    // first line.
                    if (d.kind == DocKind::invoice && d.state == DocState::draft && !d.lines.isEmpty())
                        t.m_record = d.id;
                }
                t.model().screenState().setScreen(Screen::invoices);
                // Kind and filter are set as well as the screen, so that the draft is among the
                // documents listed whatever was shown before.
                t.model().screenState().setDocKind(DocKind::invoice);
                t.model().screenState().setDocFilter(DocFilter::all);
                t.model().selection().setSelectedDoc(t.m_record);
                Typist::settle();
                return box(&t.window(), u"lineQuantity"_s);
            },
            u"12"_s, u"50"_s,
            [](const T& t) { return QString::number(t.lib().document(t.m_record)->lines.first().qtyMilli); },
            u"1250000"_s },
        { "a category's name in the settings",
            [](T& t) { return box(OpenWindows::settings(t.model(), t.m_settings, 3), u"categoryName"_s); }, u"wx"_s,
            u"yz"_s, [](const T& t) { return t.lib().categories.first().name; }, u"wxyz"_s },
    };
    const QString statement = QStringLiteral(VORRA_TEST_DATA "/statements/quicken.qif");
    for (const auto& place : places) {
        for (const QString& file : { m_receipt, statement }) {
            SCOPED_TRACE(std::string(place.place) + ", " + QFileInfo(file).fileName().toStdString());
            reset();
            // Guarded, because a box rebuilt during the filing would leave a plain pointer
            // dangling; the guarded one turns null and the assertion after the filing reports it.
            const QPointer<QWidget> edit = place.open(*this);
            ASSERT_NE(edit, nullptr);
            Typist::clickInto(edit);
            // The first key then replaces the old value. The second file's round needs this too,
            // as the box may still hold what the first round typed.
            Typist::selectAll(edit);
            type(place.before);

            // Noted after the first keys and before the handover, so a difference found later
            // comes from the filing or the keys typed around it, not from opening the place.
            const Screen screen = m_model->screenState().screen();
            const std::optional<QUuid> expense = m_model->selection().selectedExpense();
            const std::optional<QUuid> document = m_model->selection().selectedDoc();
            const std::optional<Sheet> sheet = m_model->screenState().sheet();
            QWidget* const active = QApplication::activeWindow();
            const std::optional<Toast::Message> toldBefore = m_model->toast().current();
            handOver(file);
            // The first two keys follow the handover at once, without waiting for it, and the rest
            // come after the filing: "345678" is split into "34" and "5678", while "yz" and "50"
            // leave nothing for the second part.
            type(place.after.left(2));
            ASSERT_TRUE(QTest::qWaitFor([this] { return filed(); }, kPatientMs));
            Typist::settle();
            type(place.after.mid(2));

            ASSERT_TRUE(edit) << "the box is still there";
            EXPECT_EQ(QApplication::focusWidget(), edit.data()) << "the keyboard stays in the box";
            EXPECT_EQ(QApplication::activeWindow(), active);
            EXPECT_EQ(Typist::shown(edit), place.before + place.after);
            // The payment sheet's row has an empty function here, so only what its box shows is
            // checked.
            if (place.stored) {
                // The books keep whole numbers of small units: 12345678 typed as an amount is
                // stored in hundredths as 1234567800, and a quantity of 1250 in thousandths as
                // 1250000.
                EXPECT_EQ(place.stored(*this), place.expected);
            }
            EXPECT_EQ(m_model->screenState().screen(), screen);
            EXPECT_EQ(m_model->selection().selectedExpense(), expense);
            EXPECT_EQ(m_model->selection().selectedDoc(), document);
            EXPECT_EQ(m_model->screenState().sheet(), sheet);
            ASSERT_TRUE(m_model->toast().current());
            EXPECT_NE(m_model->toast().current(), toldBefore);
            // The receipt's message must end the same way in every round, also when the expense is
            // already in the books; only the ending is compared, so the words before it may
            // differ.
            EXPECT_TRUE(file == statement
                    ? m_model->toast().current()->text.contains(u"from QIF"_s)
                    : m_model->toast().current()->text.endsWith(u"Lotus Paper Mart · ₹1,180.00 · 12 Mar"_s))
                << m_model->toast().current()->text.toStdString();
            EXPECT_EQ(m_model->toast().current()->action, u"Show"_s);
        }
    }
    // Handed over however often, the receipt is filed once.
    const auto lotus = std::count_if(lib().expenses.begin(), lib().expenses.end(),
        [](const Expense& e) { return e.vendor == u"Lotus Paper Mart"_s; });
    EXPECT_EQ(lotus, 1);

    // The toast's "Show" shows what was filed.
    reset();
    handOver(m_receipt);
    ASSERT_TRUE(QTest::qWaitFor([this] { return filed(); }, kPatientMs));
    Typist::settle();
    auto* show = child<QAbstractButton>(&window(), u"toast.action"_s);
    ASSERT_TRUE(show->isVisible());
    QTest::mouseClick(show, Qt::LeftButton);
    Typist::settle();
    // The last screen this test asked for was the invoices, for the draft, so arriving at the
    // expenses is the work of the click.
    EXPECT_EQ(m_model->screenState().screen(), Screen::expenses);
    ASSERT_TRUE(m_model->selection().selectedExpense());
    EXPECT_EQ(lib().expense(m_model->selection().selectedExpense())->vendor, u"Lotus Paper Mart"_s);
}

TEST_F(FilesHandedOverTest, WhatThePersonDropsShowsWhatItMadeUnlessTheyTypeMeanwhile)
{
    // The model gets its count of key presses through this function, so it is set before the first
    // drop.
    m_model->pressesSoFar = PressCount::soFar;
    const auto drop = [this](const QString& file) {
        // Both events only point to this data, so it has to live until they have been delivered
        // and the events processed.
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(file) });
        QWidget* view = child<RootView>(&window(), u"rootView"_s);
        QDragEnterEvent enter(view->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QDropEvent dropped(QPointF(view->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &dropped);
        QApplication::processEvents(); // the drop is taken in once it has returned
    };
    // A copy, since each drop adds an expense and a reference into the list might not survive
    // that.
    const Expense open = lib().expenses.first();
    for (const bool typed : { true, false }) {
        SCOPED_TRACE(typed ? "a key typed while it is read" : "nothing typed");
        reset();
        model().screenState().setScreen(Screen::expenses);
        model().selection().setSelectedExpense(open.id);
        Typist::settle();
        const QPointer<QWidget> amount = box(&window(), u"amountField"_s);
        ASSERT_TRUE(amount);
        Typist::clickInto(amount);
        Typist::selectAll(amount);
        const qsizetype before = lib().expenses.size();
        // The key comes as the file begins to be read, before the reading could end.
        QMetaObject::Connection pressing;
        if (typed) {
            // The handler disconnects itself before it types, so one 7 is pressed however often
            // the signal comes; a second would make the amount 77, stored as 7700.
            pressing = QObject::connect(&model().screenState(), &ScreenState::scanningChanged, [&pressing] {
                QObject::disconnect(pressing);
                // Moves the shared keyboard clock itself and keeps its new value: from 1000, the
                // press is stamped 1150 and the release 1158, so key times keep rising.
                const quint64 at = Typist::keyboardClock() += 150;
                Typist::sendKey(QEvent::KeyPress, Qt::Key_7, at);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_7, at + 8);
            });
        }
        // Name and content differ between the two passes, so the second drop is not the same file
        // as the first. The bytes are no real picture; the test expects an expense to be made all
        // the same.
        drop(writeFile(tempPath(typed ? u"typed.png"_s : u"waited.png"_s), typed ? "one picture" : "another"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lib().expenses.size() == before + 1; }, kPatientMs));
        Typist::settle();
        const QUuid made = lib().expenses.last().id;
        EXPECT_EQ(model().screenState().screen(), Screen::expenses);
        // With a key pressed, the expense being edited stays selected and the toast offers "Show"
        // instead; with none, the new expense is already on show and the toast has no action.
        EXPECT_EQ(model().selection().selectedExpense(), typed ? open.id : made);
        EXPECT_EQ(m_model->toast().current()->action, typed ? std::optional<QString>(u"Show"_s) : std::nullopt);
        if (typed) {
            EXPECT_EQ(QApplication::focusWidget(), amount.data());
            // The 7 replaced the selected amount and is kept in hundredths, which shows that the
            // key reached the box while the file was being read.
            EXPECT_EQ(lib().expense(open.id)->amount, 700);
        }
    }
}
