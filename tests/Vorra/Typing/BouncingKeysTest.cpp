// A key that bounces or repeats, on the real window over the demo books: Return or Space pressed
// three times 20 ms apart by the keyboard's clock, or held until it repeats, with the window turning
// between the keys as it does for a person. The first press acts, once; the others, within the
// desktop's key-repeat interval, are not taken by the button that has the keyboard after it, nor by
// a sheet that button would open again. A person's own next press, later, is taken.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/Exports.h"
#include "AppModel/MailOutcome.h"
#include "AppModel/Screen.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "AppModel/Sheet.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"
#include "Theme/RowActions.h"
#include "Theme/RowFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QThreadPool>

#include <functional>

namespace {

class BouncingKeysTest : public DemoWindowTest {
public:
    void prepare() override
    {
        m_fresh = m_model->books().lib();
        m_model->screenState().setShowPreview(false);
        m_model->mailer = [this](const Reminder::Draft&, const std::optional<QString>&) {
            ++m_mails;
            return MailOutcome::taken();
        };
        m_model->pickFolder = [this](const QString&) -> std::optional<QString> {
            ++m_folders;
            const QString folder = tempPath(u"bundle"_s + QString::number(m_folders));
            QDir().mkpath(folder);
            return folder;
        };
        QObject::connect(&m_model->screenState(), &ScreenState::sheetChanged, &m_model->screenState(), [this] {
            if (m_model->screenState().sheet())
                ++m_sheetsOpened;
        });
    }

    AppModel& model() { return *m_model; }
    const Library& lib() const { return m_model->books().lib(); }

    QDialog* sheetShown() const { return child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog(); }

    // The demo books as they were read, and the window as a person finds it; a question the keys
    // raise is answered yes.
    void afresh()
    {
        reset();
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        m_model->confirm = [](const Question&) { return true; };
        Typist::settle();
    }

    void show(Screen screen)
    {
        reset();
        m_model->screenState().setScreen(screen);
        Typist::settle();
    }

    // The shown button, in the window or a window over it, that says the text or has the name.
    static QAbstractButton* button(QWidget* in, const QString& said)
    {
        for (QAbstractButton* candidate : in->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && (candidate->text() == said || candidate->objectName() == said))
                return candidate;
        }
        return nullptr;
    }

    // The box of a field of the name, where the keys go.
    static QWidget* box(QWidget* in, const QString& name)
    {
        QWidget* field = in->findChild<QWidget*>(name);
        if (!field)
            return nullptr;
        auto* line = qobject_cast<QLineEdit*>(field);
        return line ? line : field->findChild<QLineEdit*>();
    }

    // Types over what the box shows, as a person does: a click into it, all selected, key by key.
    static void typeInto(QWidget* in, const QString& name, const QString& text)
    {
        QWidget* target = box(in, name);
        ASSERT_NE(target, nullptr) << str(name);
        Typist::clickInto(target);
        Typist::selectAll(target);
        Typist::type(target, text);
    }

    // Return pressed at a person's pace on the button, as Tab left the keyboard there; the sheet it
    // opens, shown and active once it is on the screen.
    QDialog* openWith(QAbstractButton* opener)
    {
        if (!opener)
            return nullptr;
        QApplication::setActiveWindow(opener->window());
        opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        Typist::press(Qt::Key_Return, 600);
        return sheetOnScreen();
    }

    // Afresh, an unpaid invoice picked on the invoices screen, and the keyboard on its «Record
    // Payment» button, which is given back; none when it is not there.
    QAbstractButton* onRecordPayment()
    {
        afresh();
        show(Screen::invoices);
        m_record = unpaidInvoice();
        model().selection().setSelectedDoc(m_record);
        Typist::settle();
        QAbstractButton* opener = button(m_root.get(), u"Record Payment"_s);
        if (!opener)
            return nullptr;
        QApplication::setActiveWindow(m_root.get());
        opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        return opener;
    }

    QDialog* sheetOnScreen()
    {
        QDialog* dialog = sheetShown();
        if (!dialog)
            return nullptr;
        (void)QTest::qWaitForWindowActive(dialog, kPatientMs);
        Typist::settle();
        return dialog;
    }

    // The key where the keyboard is, then the same key bouncing twice, each `apart` ms after the
    // one before; then what it started in the background is let finish.
    void bouncing(Qt::Key key, int apart = 20)
    {
        m_sheetsOpened = 0;
        Typist::press(key, 400);
        Typist::press(key, apart);
        Typist::press(key, apart);
        finish();
    }

    // The key where the keyboard is, held for a second as the desktop repeats it.
    void holding(Qt::Key key)
    {
        m_sheetsOpened = 0;
        Typist::hold(key, 400, 1000);
        finish();
    }

    // Lets what the keys started finish: the work begun in the background, and a bundle being
    // written with the sheet that waits for it.
    void finish()
    {
        (void)QTest::qWaitFor(
            [this] {
                QThreadPool::globalInstance()->waitForDone();
                Typist::settle();
                return !m_model->exports().running();
            },
            kPatientMs);
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            Typist::settle();
        }
    }

    // The keyboard on a bank line's Match button, the line under it matched by a button in the
    // same place: a second payment has come in beside the first line with a match, for another
    // invoice's balance. Matched, the first line leaves the list and the second takes its place.
    QWidget* onAMatchBesideAnother()
    {
        const Library& books = lib();
        std::optional<BankTransaction> paid;
        for (const BankTransaction& line : books.transactions) {
            if (line.isOpen() && line.amount > 0 && line.text.startsWith(u"IMPS CR"_s))
                paid = line;
        }
        for (const Document& d : books.documents) {
            const std::optional<Client> payer = books.client(d.clientID);
            if (!paid || !payer || d.kind != DocKind::invoice || d.state != DocState::issued || d.currency != u"INR"_s
                || balance(books, d) <= 0 || paid->text.contains(payer->name.toUpper()))
                continue;
            const BankTransaction second(paid->date, u"IMPS CR "_s + payer->name.toUpper(), balance(books, d));
            m_model->books().changeLib([&second, &paid](Library& l) {
                for (qsizetype i = 0; i < l.transactions.size(); ++i) {
                    if (l.transactions.at(i).id == paid->id) {
                        l.transactions.insert(i + 1, second);
                        break;
                    }
                }
            });
            break;
        }
        show(Screen::bank);
        finish();
        waitForSuggestions();
        auto* list = m_root->findChild<QAbstractItemView*>(u"bankLines"_s);
        RowFocus* focus = RowFocus::of(list);
        const auto matchOf = [list](int row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QList<RowActions::Button> buttons = RowActions::of(list)->rowButtons(index, list->visualRect(index));
            for (int part = 0; part < buttons.size(); ++part) {
                if (buttons.at(part).name.startsWith(u"Match "_s))
                    return part;
            }
            return -1;
        };
        for (int row = 0; focus && row + 1 < list->model()->rowCount(); ++row) {
            if (matchOf(row) >= 0 && matchOf(row) == matchOf(row + 1)) {
                list->setFocus(Qt::TabFocusReason);
                focus->setCurrent(row, matchOf(row));
                return list;
            }
        }
        return nullptr;
    }

    const Document* invoice() const
    {
        for (const Document& d : lib().documents) {
            if (d.id == m_record)
                return &d;
        }
        return nullptr;
    }

    // How each kind of sheet is opened as a person opens it, filled in, and what it records (a sheet
    // that only closes records nothing): every kind the program declares, so a new one is a question
    // the build asks.
    struct SheetCase {
        QString sheet;
        std::function<QDialog*(BouncingKeysTest&)> open;
        std::function<void(BouncingKeysTest&, QDialog*)> fill;
        std::function<qsizetype(const BouncingKeysTest&)> records;
        qsizetype more = 1;
    };
    static SheetCase sheetCase(Sheet::Kind kind);

    // The case's sheet opened afresh as a person opens it, filled in, the keyboard left where the
    // sheet left it or put on its primary button, and looked at; what the case had recorded before.
    // None when the sheet did not open.
    QDialog* readySheet(const SheetCase& c, bool onPrimary, qsizetype& before)
    {
        afresh();
        QDialog* sheet = c.open(*this);
        if (!sheet) {
            ADD_FAILURE() << "the sheet did not open";
            return nullptr;
        }
        before = c.records(*this);
        c.fill(*this, sheet);
        if (onPrimary) {
            QAbstractButton* primary = button(sheet, u"primary"_s);
            EXPECT_NE(primary, nullptr);
            if (primary)
                primary->setFocus(Qt::TabFocusReason);
            Typist::settle();
        }
        Typist::look();
        return sheet;
    }

    Library m_fresh;
    QUuid m_record;
    int m_sheetsOpened = 0;
    int m_mails = 0;
    int m_folders = 0;
    Typist::WindowManager m_windowManager;
};

qsizetype creditNotesOn(const Library& library, const QUuid& invoice)
{
    return std::count_if(library.documents.begin(), library.documents.end(),
        [&invoice](const Document& d) { return d.kind == DocKind::creditNote && d.linkedID == invoice; });
}

BouncingKeysTest::SheetCase BouncingKeysTest::sheetCase(Sheet::Kind kind)
{
    using T = BouncingKeysTest;
    const auto onTheInvoice = [](T& t) {
        t.show(Screen::invoices);
        t.m_record = t.unpaidInvoice();
        t.model().selection().setSelectedDoc(t.m_record);
        Typist::settle();
    };
    switch (kind) {
    case Sheet::Kind::payment:
        return { u"a payment"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                return t.openWith(button(t.m_root.get(), u"Record Payment"_s));
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"received"_s, u"100"_s); },
            [](const T& t) { return t.invoice()->payments.size(); } };
    case Sheet::Kind::creditNote:
        return { u"a credit note"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                Typist::choose(button(t.m_root.get(), u"moreActions"_s), u"Credit Note\u2026"_s);
                return t.sheetOnScreen();
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"amount"_s, u"1,180"_s); },
            [](const T& t) { return creditNotesOn(t.lib(), t.m_record); } };
    case Sheet::Kind::reminder:
        return { u"a reminder"_s,
            [onTheInvoice](T& t) {
                onTheInvoice(t);
                QAbstractButton* opener = nullptr;
                for (const QString& said : { u"Email\u2026"_s, u"Remind\u2026"_s, u"Send Again\u2026"_s })
                    opener = opener ? opener : button(t.m_root.get(), said);
                return t.openWith(opener);
            },
            [](T&, QDialog*) {}, [](const T& t) { return qsizetype(t.m_mails); } };
    case Sheet::Kind::rebill:
        return { u"a re-bill"_s,
            [](T& t) {
                t.show(Screen::clients);
                const QUuid client = t.lib().clients.first().id;
                t.model().books().changeLib([&client](Library& l) {
                    for (Expense& e : l.expenses) {
                        if (!e.rebilledInvoiceID) {
                            e.billable = true;
                            e.clientID = client;
                            break;
                        }
                    }
                });
                t.model().selection().setSelectedClient(client);
                Typist::settle();
                return t.openWith(button(t.m_root.get(), u"rebill"_s));
            },
            [](T&, QDialog*) {}, [](const T& t) { return t.lib().documents.size(); } };
    case Sheet::Kind::recurring:
        return { u"the recurring expenses"_s,
            [](T& t) {
                t.show(Screen::expenses);
                // An expense one of the rules added, whose editor offers to manage them.
                const QUuid rule = t.lib().recurring.first().id;
                const QUuid expense = t.lib().expenses.first().id;
                t.model().books().changeLib([&rule](Library& l) { l.expenses.first().recurringID = rule; });
                t.model().selection().setSelectedExpense(expense);
                Typist::settle();
                return t.openWith(button(t.m_root.get(), u"manageRecurring"_s));
            },
            [](T&, QDialog* sheet) {
                QAbstractButton* active = button(sheet, u"active"_s);
                ASSERT_NE(active, nullptr);
                QTest::mouseClick(active, Qt::LeftButton);
                Typist::settle();
            },
            [](const T& t) {
                return std::count_if(t.lib().recurring.begin(), t.lib().recurring.end(),
                    [](const RecurringExpense& r) { return r.paused; });
            } };
    case Sheet::Kind::exportYear:
        return { u"the year-end bundle"_s,
            [](T& t) {
                t.show(Screen::reports);
                return t.openWith(button(t.m_root.get(), u"yearEndBundle"_s));
            },
            [](T&, QDialog*) {}, [](const T& t) { return qsizetype(t.m_folders); } };
    case Sheet::Kind::onboarding:
        return { u"the welcome"_s,
            [](T& t) {
                t.show(Screen::vorra);
                t.model().screenState().setSheet(Sheet::onboarding());
                Typist::settle();
                return t.sheetOnScreen();
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"businessName"_s, u"Kestrel Studio"_s); },
            [](const T& t) { return qsizetype(t.lib().business.name == u"Kestrel Studio"_s ? 1 : 0); } };
    case Sheet::Kind::rates:
        return { u"the exchange rates"_s,
            [](T& t) {
                t.model().books().changeLib(
                    [](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today()) }; });
                QAbstractButton* opener = nullptr;
                for (int page = 0; !opener && page < (t.m_settings ? t.m_settings->count() : 1); ++page)
                    opener = button(t.openSettings(page), u"exchangeRates"_s);
                return t.openWith(opener);
            },
            [](T&, QDialog* sheet) { typeInto(sheet, u"rate"_s, u"84"_s); },
            [](const T& t) {
                return std::count_if(t.lib().rates.begin(), t.lib().rates.end(),
                    [](const FXRate& r) { return r.rateMicros == 84'000'000; });
            } };
    }
    return {};
}

} // namespace

// Each kind of sheet, opened as a person opens it, filled in, and recorded with a key that bounces
// or is held: Return where the sheet left the keyboard, three times 20 or 60 ms apart or held until
// it repeats, or Space on its primary button three times 20 ms apart. What it records, once (a sheet
// that only closes, nothing), the sheet closed, and no sheet opened again by the button that opened
// it (which has the keyboard back) nor recorded by it.
TEST_F(BouncingKeysTest, AReturnThatBouncesAsASheetRecordsRecordsOnce)
{
    using T = BouncingKeysTest;
    const struct {
        QString keys;
        bool onPrimary; // the keyboard on the sheet's primary button, else where the sheet left it
        std::function<void(T&)> press;
    } ways[] = {
        { u"Return bouncing 20 ms apart"_s, false, [](T& t) { t.bouncing(Qt::Key_Return); } },
        { u"Return bouncing 60 ms apart"_s, false, [](T& t) { t.bouncing(Qt::Key_Return, 60); } },
        { u"Return held"_s, false, [](T& t) { t.holding(Qt::Key_Return); } },
        { u"Space bouncing on the primary button"_s, true, [](T& t) { t.bouncing(Qt::Key_Space); } },
    };
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const SheetCase c = sheetCase(kind);
        for (const auto& way : ways) {
            SCOPED_TRACE((c.sheet + u", "_s + way.keys).toStdString());
            qsizetype before = 0;
            if (!readySheet(c, way.onPrimary, before))
                continue;
            way.press(*this);
            EXPECT_EQ(c.records(*this), before + c.more);
            EXPECT_EQ(m_sheetsOpened, 0) << "a sheet opened again";
            EXPECT_EQ(sheetShown(), nullptr);
            Typist::closePopups();
        }
    }
}

// Each kind of sheet, opened as a person opens it, filled in and looked at, then recorded with a key
// pressed three times in a run, as a person who means it once may press it: Return 85 to 300 ms
// apart, keypad Enter, or Space on the primary button. The first records and closes the sheet, the
// second presses the button that opened it, which has the keyboard back, and opens it again; the
// third comes before the person could have seen that sheet, and presses nothing in it, which the
// sheet says. One record.
TEST_F(BouncingKeysTest, AKeyPressedBeforeTheSheetCouldBeSeenPressesNothingInIt)
{
    const struct {
        QString keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int apart;
    } ways[] = {
        { u"Return 85 ms apart"_s, Qt::Key_Return, Qt::NoModifier, 85 },
        { u"Return 150 ms apart"_s, Qt::Key_Return, Qt::NoModifier, 150 },
        { u"Return 200 ms apart"_s, Qt::Key_Return, Qt::NoModifier, 200 },
        { u"Return 300 ms apart"_s, Qt::Key_Return, Qt::NoModifier, 300 },
        { u"keypad Enter 150 ms apart"_s, Qt::Key_Enter, Qt::KeypadModifier, 150 },
        { u"Space on the primary button 150 ms apart"_s, Qt::Key_Space, Qt::NoModifier, 150 },
    };
    for (const Sheet::Kind kind : SheetKinds::all()) {
        const SheetCase c = sheetCase(kind);
        for (const auto& way : ways) {
            SCOPED_TRACE((c.sheet + u", "_s + way.keys).toStdString());
            qsizetype before = 0;
            if (!readySheet(c, way.key == Qt::Key_Space, before))
                continue;
            m_sheetsOpened = 0;
            for (int time = 0; time < 3; ++time)
                Typist::press(way.key, way.apart, way.modifiers);
            finish();
            EXPECT_EQ(c.records(*this), before + c.more);
            EXPECT_LE(m_sheetsOpened, 1);
            // The sheet opened again by the second key, which the third came too soon for.
            if (QDialog* again = sheetShown(); again && way.key != Qt::Key_Space) {
                auto* note = again->findChild<QLabel*>(u"tooSoon"_s);
                ASSERT_NE(note, nullptr);
                EXPECT_TRUE(note->isVisible());
                EXPECT_EQ(str(note->text()), "That key came as the sheet opened, so it did nothing.");
            }
            Typist::closePopups();
        }
    }
}

// A key the program met with a time from another clock (a program's, an input method's), far ahead
// of the keyboard's, says nothing of when the keys after it came: a Return once the sheet has been
// seen records.
TEST_F(BouncingKeysTest, AKeyTimedByAnotherClockLeavesTheSheetToTheProgramsOwn)
{
    QAbstractButton* opener = onRecordPayment();
    ASSERT_NE(opener, nullptr);
    Typist::sendKey(QEvent::KeyPress, Qt::Key_Shift, Typist::keyboardClock() + 10'000'000);
    Typist::sendKey(QEvent::KeyRelease, Qt::Key_Shift, Typist::keyboardClock() + 10'000'008);
    QTest::mouseClick(opener, Qt::LeftButton);
    QDialog* sheet = sheetOnScreen();
    ASSERT_NE(sheet, nullptr);
    typeInto(sheet, u"received"_s, u"100"_s);
    Typist::look();
    Typist::press(Qt::Key_Return, 300);
    finish();
    EXPECT_EQ(invoice()->payments.size(), 1);
}

// Return or Space held on the button that opens the payment sheet, until the desktop repeats it:
// the sheet opens, once, and the repeats, which would press its Record, record nothing.
TEST_F(BouncingKeysTest, AKeyHeldOnAButtonThatOpensASheetOpensItAndRecordsNothing)
{
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        ASSERT_NE(onRecordPayment(), nullptr);
        m_sheetsOpened = 0;
        Typist::hold(key, 600, 800);
        finish();
        EXPECT_TRUE(invoice()->payments.isEmpty());
        EXPECT_EQ(m_sheetsOpened, 1);
        EXPECT_NE(sheetShown(), nullptr) << "the sheet closed";
    }
}

// A person's own press after the bounce is taken: Return on «Record Payment» a moment after a
// payment was recorded by a bouncing Return opens the sheet again, on the balance left.
TEST_F(BouncingKeysTest, APressAfterTheBounceIsTaken)
{
    show(Screen::invoices);
    m_record = unpaidInvoice();
    model().selection().setSelectedDoc(m_record);
    Typist::settle();
    QDialog* sheet = openWith(button(m_root.get(), u"Record Payment"_s));
    ASSERT_NE(sheet, nullptr);
    typeInto(sheet, u"received"_s, u"100"_s);
    Typist::look();
    bouncing(Qt::Key_Return);
    ASSERT_EQ(invoice()->payments.size(), 1);
    ASSERT_EQ(sheetShown(), nullptr);
    Typist::press(Qt::Key_Return, 250);
    sheet = sheetOnScreen();
    ASSERT_NE(sheet, nullptr) << "Return on Record Payment did nothing";
    EXPECT_EQ(MoneyFormat::parse(Typist::shown(box(sheet, u"received"_s)), lib().home()), balance(lib(), *invoice()));
    EXPECT_EQ(invoice()->payments.size(), 1);
}

// A key that bounces on a button that makes or removes a record, the keyboard left on the button
// as Tab leaves it: one record made or removed, whichever key pressed it.
TEST_F(BouncingKeysTest, AKeyThatBouncesOnAButtonThatMakesARecordMakesOne)
{
    using T = BouncingKeysTest;
    const auto lines = [](const T& t) { return t.invoice() ? t.invoice()->lines.size() : 0; };
    const auto draft = [](T& t) {
        t.show(Screen::invoices);
        DocumentActions::newDocument(t.model(), DocKind::invoice, t.lib().clients.first().id);
        t.m_record = *t.model().selection().selectedDoc();
        Document made = *t.lib().document(t.m_record);
        made.lines = { Line(u"Design"_s, 1000, 500000, 1800), Line(u"Hosting"_s, 1000, 120000, 1800),
            Line(u"Support"_s, 1000, 80000, 1800) };
        DocumentActions::update(t.model(), made);
        Typist::settle();
    };
    const auto client = [](T& t) {
        t.show(Screen::clients);
        t.model().selection().setSelectedClient(t.lib().clients.first().id);
        Typist::settle();
    };
    const auto matched = [](const T& t) {
        return std::count_if(t.lib().transactions.begin(), t.lib().transactions.end(),
            [](const BankTransaction& line) { return line.isMatched(); });
    };
    const struct {
        QString where;
        std::function<QWidget*(T&)> keysOn; // puts the keyboard on the button
        QList<Qt::Key> keys; // the keys the button takes
        std::function<qsizetype(const T&)> count;
        qsizetype more;
    } cases[] = {
        { u"Expenses, New expense"_s,
            [](T& t) {
                t.show(Screen::expenses);
                return button(t.m_root.get(), u"newExpense"_s);
            },
            { Qt::Key_Space }, [](const T& t) { return t.lib().expenses.size(); }, 1 },
        { u"home, Expense"_s,
            [](T& t) {
                t.show(Screen::vorra);
                return button(t.m_root.get(), u"newExpense"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().expenses.size(); }, 1 },
        { u"a draft, Line"_s,
            [draft](T& t) {
                draft(t);
                return button(t.m_root.get(), u"addLine"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, lines, 1 },
        { u"a draft, a line's remove button"_s,
            [draft](T& t) {
                draft(t);
                return button(t.m_root.get(), u"removeLine"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, lines, -1 },
        { u"a client, Project"_s,
            [client](T& t) {
                client(t);
                return button(t.m_root.get(), u"addProject"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().projects.size(); }, 1 },
        { u"a client, New Invoice"_s,
            [client](T& t) {
                client(t);
                return button(t.m_root.get(), u"newInvoice"_s);
            },
            { Qt::Key_Return, Qt::Key_Space }, [](const T& t) { return t.lib().documents.size(); }, 1 },
        { u"Bank, a line's Match button, over another line's"_s, [](T& t) { return t.onAMatchBesideAnother(); },
            { Qt::Key_Return, Qt::Key_Space }, matched, 1 },
    };
    for (const auto& c : cases) {
        for (const Qt::Key key : c.keys) {
            SCOPED_TRACE((c.where + u", "_s + QKeySequence(key).toString()).toStdString());
            afresh();
            QWidget* target = c.keysOn(*this);
            if (!target) {
                ADD_FAILURE() << "no such button";
                continue;
            }
            QApplication::setActiveWindow(m_root.get());
            if (!target->hasFocus())
                target->setFocus(Qt::TabFocusReason);
            Typist::settle();
            const qsizetype before = c.count(*this);
            bouncing(key);
            EXPECT_EQ(c.count(*this), before + c.more);
            EXPECT_EQ(sheetShown(), nullptr);
            Typist::closePopups();
        }
    }
}
