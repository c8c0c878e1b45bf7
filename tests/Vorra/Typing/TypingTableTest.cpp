// Every editable box of every screen, sheet and settings tab, typed into as a person types: one key
// at a time with the screens refreshing between keys, over an old value, emptied with Backspace, and
// pasted. What the books keep must be what was typed, and the box must show it.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "Vorra/AppModel/ModelTestSupport.h"
#include "Vorra/WidgetTesting.h"

#include "Accessibility/BusStates.h"
#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ExpenseActions.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "ClientsView/ClientsView.h"
#include "ExpensesView/ExpensesView.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/TaxIDField.h"
#include "Fixtures/SampleBooks.h"
#include "InvoicesView/DocActions.h"
#include "InvoicesView/DocHeader.h"
#include "InvoicesView/InvoicesView.h"
#include "Money/MoneyFormat.h"
#include "Money/MoneyMath.h"
#include "Pieces/ActionsMenu.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "RootView/RootView.h"
#include "RootView/SheetHost.h"
#include "RootView/StandardViews.h"
#include "SettingsView/SettingsWindow.h"
#include "Sheets/SheetDialog.h"
#include "Support/UnseenText.h"
#include "Theme/PlainText.h"
#include "Views/Row.h"
#include "support/ChildByName.h"
#include "support/Patience.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPdfDocument>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// What an emptied box leaves in the books.
enum class Empty {
    zero, // an amount: 0
    kept, // a quantity or a rate: what was there before the edit, and no press acts past it
    text, // a text: nothing
};

QString number(qint64 value)
{
    return QString::number(value);
}

// Texts compared as standard strings print readably when they differ.

} // namespace

class TypingTest : public DemoWindowTest {
public:
    struct Place {
        QString name;
        std::function<QWidget*(TypingTest&)> open; // shows the place; the window to look in
        std::function<void(TypingTest&)> finish = {}; // what makes the typed value the books' (a sheet's button)
    };

    struct Box {
        QString field; // as a person names it, with where it is
        Place place;
        QString find; // the control's object name, or the label of its row
        Empty empty;
        QString typed;
        QString shown; // after leaving the box
        std::function<QString(const TypingTest&)> stored;
        QString expected;
        bool code = false; // a field that holds a code, which keeps no blank
        QStringList printed = {}; // what an invoice's PDF prints of the code
    };

    // The payment sheet of an unpaid invoice, recorded by its primary button.
    static Place paymentSheet()
    {
        return { u"payment sheet"_s,
            [](TypingTest& t) {
                t.m_record = t.unpaidInvoice();
                return t.sheet(Sheet::payment(t.m_record));
            },
            [](TypingTest& t) { t.pressPrimary(); } };
    }

    // The same with TDS typed: "Full balance" for the rest, then Record.
    static Place paymentSheetWithTDS()
    {
        Place place = paymentSheet();
        place.finish = [](TypingTest& t) {
            QDialog* dialog = child<SheetHost>(t.m_root.get(), u"sheetHost"_s)->dialog();
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"fullBalance"_s), Qt::LeftButton);
            t.pressPrimary();
        };
        return place;
    }

    const Library& lib() const { return m_model->books().lib(); }
    AppModel& model() { return *m_model; }
    const QUuid& record() const { return m_record; }
    QString mailed() const { return m_mailed; }

    void prepare() override
    {
        m_model->screenState().setShowPreview(false);
        m_model->mailer = [this](const Reminder::Draft& draft, const std::optional<QString>&) {
            m_mailed = draft.subject + u"\n"_s + draft.body;
            return MailOutcome::taken();
        };
    }

    // The box to type into: the named control's, or the one in the row with that label.
    static QWidget* box(QWidget* in, const QString& find)
    {
        const auto editable = [](QWidget* control) -> QWidget* {
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
                return control;
            for (QWidget* inside : control->findChildren<QWidget*>()) {
                if ((qobject_cast<QLineEdit*>(inside) || qobject_cast<QPlainTextEdit*>(inside)) && inside->isVisible())
                    return inside;
            }
            return nullptr;
        };
        for (QWidget* control : in->findChildren<QWidget*>(find)) {
            if (control->isVisible())
                return editable(control);
        }
        for (Row* row : in->findChildren<Row*>()) {
            if (row->isVisible() && row->label()->text() == find)
                return editable(row);
        }
        for (FormRow* row : in->findChildren<FormRow*>()) {
            if (row->isVisible() && row->label()->text() == find)
                return editable(row);
        }
        return nullptr;
    }

    // ---- Places

    // The first expense that `which` takes, with old values put in by `change`.
    QWidget* expense(const std::function<bool(const Expense&)>& which, const std::function<void(Expense&)>& change = {})
    {
        reset();
        m_model->screenState().setScreen(Screen::expenses);
        for (const Expense& e : lib().expenses) {
            if (which(e)) {
                m_record = e.id;
                if (change) {
                    Expense changed = e;
                    change(changed);
                    ExpenseActions::update(*m_model, changed);
                }
                break;
            }
        }
        m_model->selection().setSelectedExpense(m_record);
        Typist::settle();
        return m_root.get();
    }

    // The first draft invoice with lines (a new one for the first client when there is none), with
    // old values put in by `change`.
    QWidget* draft(const std::function<void(Document&)>& change = {})
    {
        reset();
        m_record = {};
        for (const Document& d : lib().documents) {
            if (d.kind == DocKind::invoice && d.state == DocState::draft && !d.lines.isEmpty()) {
                m_record = d.id;
                break;
            }
        }
        if (m_record.isNull()) {
            DocumentActions::newDocument(*m_model, DocKind::invoice, lib().clients.first().id);
            m_record = *m_model->selection().selectedDoc();
            Document made = *lib().document(m_record);
            made.lines = { Line(u"Work"_s, 1000, 500000, 1800) };
            DocumentActions::update(*m_model, made);
        }
        if (change) {
            Document changed = *lib().document(m_record);
            change(changed);
            DocumentActions::update(*m_model, changed);
        }
        m_model->screenState().setScreen(Screen::invoices);
        m_model->screenState().setDocKind(DocKind::invoice);
        m_model->screenState().setDocFilter(DocFilter::all);
        m_model->selection().setSelectedDoc(m_record);
        Typist::settle();
        return m_root.get();
    }

    QWidget* client()
    {
        reset();
        // A client of the business's own country with a project of its own.
        for (const Project& p : lib().projects) {
            const std::optional<Client> owner = lib().client(p.clientID);
            if (owner && !owner->isForeign()) {
                m_record = owner->id;
                break;
            }
        }
        m_model->screenState().setScreen(Screen::clients);
        m_model->selection().setSelectedClient(m_record);
        Typist::settle();
        return m_root.get();
    }

    QWidget* item()
    {
        reset();
        m_model->screenState().setScreen(Screen::clients);
        Typist::settle();
        auto* view = m_root->findChild<ClientsView*>();
        view->setTab(ClientsTab::catalogue);
        m_record = lib().items.first().id;
        view->setSelectedItem(m_record);
        Typist::settle();
        return m_root.get();
    }

    QWidget* sheet(const Sheet& sheet)
    {
        reset();
        return openSheet(sheet);
    }

    // Whether the keyboard is somewhere in the screen.
    template <typename Screen>
    bool focusIn() const
    {
        const QWidget* focus = m_root->focusWidget();
        const auto* screen = m_root->findChild<Screen*>();
        return focus && screen && screen->isAncestorOf(focus);
    }

    void pressPrimary()
    {
        auto* dialog = qobject_cast<SheetDialog*>(child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(child<VorraButton>(dialog, u"primary"_s), Qt::LeftButton);
        Typist::settle();
    }

    QWidget* settings(int page)
    {
        reset();
        return openSettings(page);
    }

    // ---- The three ways a person fills a box

    // Clicks into the box, selects what is there, types key by key and leaves.
    void typeOver(const Box& b)
    {
        SCOPED_TRACE((u"typed over the old value: "_s + b.field).toStdString());
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr) << qPrintable(b.field);
        if (!b.place.finish) {
            ASSERT_NE(str(b.stored(*this)), str(b.expected)) << "the old value should differ from the typed one";
        }
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::type(edit, b.typed);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed)) << "rewritten under the caret";
        if (!b.place.finish) {
            EXPECT_EQ(str(b.stored(*this)), str(b.expected)) << "while the box has the focus";
        }
        Typist::leave(edit);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        finish(b);
    }

    // Clicks into the box, empties it with Backspace, then types key by key and leaves.
    void emptyThenType(const Box& b)
    {
        SCOPED_TRACE((u"emptied with Backspace, then typed: "_s + b.field).toStdString());
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr) << qPrintable(b.field);
        // A quantity or a rate emptied stands for no number: it keeps the one it had before the
        // edit, never one passed on the way.
        const QString before = b.place.finish ? QString() : b.stored(*this);
        Typist::clickInto(edit);
        Typist::key(edit, Qt::Key_End, qobject_cast<QPlainTextEdit*>(edit) ? Qt::ControlModifier : Qt::NoModifier);
        if (Typist::shown(edit).size() > 40)
            Typist::selectAll(edit); // a long text goes in one key
        for (int guard = 0; Typist::shown(edit).size() > 1 && guard < 40; ++guard)
            Typist::key(edit, Qt::Key_Backspace);
        Typist::key(edit, Qt::Key_Backspace);
        EXPECT_EQ(str(Typist::shown(edit)), "") << "Backspace could not empty the box";
        if (!b.place.finish) {
            const QString emptied = b.empty == Empty::zero ? u"0"_s : b.empty == Empty::kept ? before : QString();
            EXPECT_EQ(str(b.stored(*this)), str(emptied)) << "after emptying";
        }
        Typist::type(edit, b.typed);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed)) << "rewritten under the caret";
        Typist::leave(edit);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        finish(b);
    }

    // Selects what is there and pastes the text in one go.
    void pasteOver(const Box& b)
    {
        SCOPED_TRACE((u"pasted: "_s + b.field).toStdString());
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr) << qPrintable(b.field);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::paste(edit, b.typed);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed));
        Typist::leave(edit);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        finish(b);
    }

    // Sets the whole text through the accessibility interface, as a screen reader or a voice
    // control does, without the focus; then the books change elsewhere and every screen refreshes.
    void setThroughAccessibility(const Box& b)
    {
        SCOPED_TRACE((u"set through the accessibility interface: "_s + b.field).toStdString());
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr) << qPrintable(b.field);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        ASSERT_TRUE(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->replaceText(0, int(Typist::shown(edit).size()), b.typed);
        Typist::settle();
        m_model->books().changeLib([](Library&) {});
        Typist::settle();
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown)) << "lost on a refresh";
        finish(b);
    }

    void finish(const Box& b)
    {
        if (b.place.finish)
            b.place.finish(*this);
        EXPECT_EQ(str(b.stored(*this)), str(b.expected)) << "in the books";
    }

    QList<Box> boxes();

    QUuid m_record;
    QString m_mailed;
};

QList<TypingTest::Box> TypingTest::boxes()
{
    using T = TypingTest;
    const auto expenseOf = [](const Library& l, const QUuid& id) { return l.expense(id).value_or(Expense()); };
    const auto documentOf = [](const Library& l, const QUuid& id) { return l.document(id).value_or(Document()); };
    const auto clientOf = [](const Library& l, const QUuid& id) { return l.client(id).value_or(Client(QString())); };
    const auto itemOf = [](const Library& l, const QUuid& id) {
        for (const CatalogItem& it : l.items) {
            if (it.id == id)
                return it;
        }
        return CatalogItem(QString());
    };
    const auto lastPayment = [documentOf](const T& t) {
        const Document d = documentOf(t.lib(), t.record());
        return d.payments.isEmpty() ? Payment() : d.payments.last();
    };
    const auto newCreditNote = [](const T& t) {
        Document newest;
        for (const Document& d : t.lib().documents) {
            if (d.kind == DocKind::creditNote && d.state == DocState::draft && d.linkedID == t.record())
                newest = d;
        }
        return newest;
    };

    const Place regular { u"expense editor"_s, [](T& t) {
                             return t.expense(
                                 [](const Expense& e) {
                                     return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0;
                                 },
                                 [](Expense& e) {
                                     e.tax = 500;
                                     e.vendorTaxID = Fixtures::vendorGSTIN();
                                     e.notes = u"Old"_s;
                                 });
                         } };
    const Place trip { u"mileage trip"_s,
        [](T& t) { return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; }); } };
    const Place dollars { u"expense in dollars"_s,
        [](T& t) { return t.expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; }); } };
    const Place invoice { u"draft invoice"_s, [](T& t) {
                             return t.draft([](Document& d) {
                                 d.currency = u"INR"_s;
                                 d.rateMicros = 1'000'000;
                                 d.reference = u"PO 1"_s;
                                 d.notes = u"Old note"_s;
                                 d.lines.first().hsn = u"998311"_s;
                             });
                         } };
    const Place foreignInvoice { u"draft invoice in dollars"_s, [](T& t) {
                                    return t.draft([](Document& d) {
                                        d.currency = u"USD"_s;
                                        d.rateMicros = 82'000'000;
                                    });
                                } };
    const Place creditNoteDraft { u"draft credit note"_s, [](T& t) {
                                     const QUuid against = t.unpaidInvoice();
                                     EXPECT_EQ(DocumentActions::creditNote(*t.m_model, against, 10000, u"Old reason"_s),
                                         std::nullopt);
                                     t.m_record = *t.m_model->selection().selectedDoc();
                                     t.m_model->screenState().setScreen(Screen::invoices);
                                     Typist::settle();
                                     return t.m_root.get();
                                 } };
    const Place client { u"client editor"_s, [](T& t) { return t.client(); } };
    const Place item { u"catalogue item"_s, [](T& t) { return t.item(); } };
    const Place payment = paymentSheet();
    const Place paymentWithTDS = paymentSheetWithTDS();
    const auto creditNoteSheet = [](T& t) {
        t.m_record = t.unpaidInvoice();
        return t.sheet(Sheet::creditNote(t.m_record));
    };
    const Place creditNote { u"credit note sheet"_s, creditNoteSheet, [](T& t) { t.pressPrimary(); } };
    // The reason, for a note of every line of the invoice.
    const Place creditNoteOfEveryLine { u"credit note sheet"_s, creditNoteSheet, [](T& t) {
                                           QDialog* dialog = child<SheetHost>(t.m_root.get(), u"sheetHost"_s)->dialog();
                                           auto* everyLine = dialog->findChild<QAbstractButton*>(u"everyLineMode"_s);
                                           // On its round mark, as a person clicks it.
                                           QTest::mouseClick(
                                               everyLine, Qt::LeftButton, {}, QPoint(6, everyLine->height() / 2));
                                           Typist::settle();
                                           t.pressPrimary();
                                       } };
    const Place reminder { u"reminder sheet"_s,
        [](T& t) {
            t.m_record = t.unpaidInvoice();
            return t.sheet(Sheet::reminder(t.m_record));
        },
        [](T& t) { t.pressPrimary(); } };
    const Place rates { u"exchange rates sheet"_s, [](T& t) {
                           t.m_model->books().changeLib([](Library& l) {
                               l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today().addingDays(-3)) };
                           });
                           return t.sheet(Sheet::rates());
                       } };
    // The sheet as a person fills it in: a name first (Start waits for one), then registered for GST.
    const Place onboarding { u"onboarding sheet"_s,
        [](T& t) {
            QWidget* sheet = t.sheet(Sheet::onboarding());
            QWidget* name = box(sheet, u"businessName"_s);
            Typist::clickInto(name);
            Typist::type(name, u"Old name"_s);
            auto* registered = sheet->findChild<QAbstractButton*>(u"registered"_s);
            if (!registered->isChecked())
                QTest::mouseClick(registered, Qt::LeftButton);
            Typist::settle();
            return sheet;
        },
        [](T& t) { t.pressPrimary(); } };
    const Place business { u"Business settings"_s, [](T& t) { return t.settings(0); } };
    const auto taxSettings = [](TaxRegime regime) {
        return [regime](T& t) {
            t.m_model->books().changeLib([regime](Library& l) { l.business.regime = regime; });
            return t.settings(1);
        };
    };
    const Place tax { u"Tax settings"_s, taxSettings(TaxRegime::gstIndia) };
    const Place simpleTax { u"Tax settings, simple tax"_s, taxSettings(TaxRegime::simple) };
    const Place invoices { u"Invoices settings"_s, [](T& t) { return t.settings(2); } };
    const Place expenses { u"Expenses settings"_s, [](T& t) { return t.settings(3); } };
    const Place newRule { u"Expenses settings"_s, [](T& t) { return t.settings(3); },
        [](T& t) {
            auto* category = t.m_settings->findChild<QComboBox*>(u"ruleCategory"_s);
            category->setCurrentIndex(1);
            emit category->activated(1);
            QTest::mouseClick(t.m_settings->findChild<QAbstractButton*>(u"addRule"_s), Qt::LeftButton);
            Typist::settle();
        } };

    const auto anExpense = [expenseOf](qint64 Expense::*field) {
        return [expenseOf, field](const T& t) { return number(expenseOf(t.lib(), t.record()).*field); };
    };
    const auto expenseText = [expenseOf](QString Expense::*field) {
        return [expenseOf, field](const T& t) { return expenseOf(t.lib(), t.record()).*field; };
    };
    const auto firstLine = [documentOf](const std::function<QString(const Line&)>& read) {
        return [documentOf, read](const T& t) { return read(documentOf(t.lib(), t.record()).lines.first()); };
    };
    const auto documentText = [documentOf](QString Document::*field) {
        return [documentOf, field](const T& t) { return documentOf(t.lib(), t.record()).*field; };
    };
    const auto clientText = [clientOf](QString Client::*field) {
        return [clientOf, field](const T& t) { return clientOf(t.lib(), t.record()).*field; };
    };
    const auto itemText = [itemOf](QString CatalogItem::*field) {
        return [itemOf, field](const T& t) { return itemOf(t.lib(), t.record()).*field; };
    };
    const auto businessText
        = [](QString Business::*field) { return [field](const T& t) { return t.lib().business.*field; }; };
    const auto bankText
        = [](QString BankDetails::*field) { return [field](const T& t) { return t.lib().business.bank.*field; }; };
    const QString gstin = Fixtures::saffronGSTIN();

    return {
        // The expenses screen
        { u"vendor"_s, regular, u"vendorField"_s, Empty::text, u"Blue Tokai"_s, u"Blue Tokai"_s,
            expenseText(&Expense::vendor), u"Blue Tokai"_s },
        { u"amount"_s, regular, u"amountField"_s, Empty::zero, u"450"_s, u"450.00"_s, anExpense(&Expense::amount),
            u"45000"_s },
        { u"GST paid"_s, regular, u"taxField"_s, Empty::zero, u"18"_s, u"18.00"_s, anExpense(&Expense::tax),
            u"1800"_s },
        { u"vendor GSTIN"_s, regular, u"vendorTaxID"_s, Empty::text, gstin, gstin, expenseText(&Expense::vendorTaxID),
            gstin, true },
        { u"notes"_s, regular, u"notes"_s, Empty::text, u"Lunch\nteam"_s, u"Lunch\nteam"_s,
            expenseText(&Expense::notes), u"Lunch\nteam"_s },
        { u"distance"_s, trip, u"distanceField"_s, Empty::kept, u"12.5"_s, u"12.5"_s,
            anExpense(&Expense::distanceMilli), u"12500"_s },
        { u"trip's rate"_s, trip, u"mileageRateField"_s, Empty::zero, u"12"_s, u"12.00"_s,
            anExpense(&Expense::mileageRateMinor), u"1200"_s },
        { u"exchange rate"_s, dollars, u"exchangeRateField"_s, Empty::kept, u"83.50"_s, u"83.50"_s,
            anExpense(&Expense::rateMicros), u"83500000"_s },
        // The invoices screen
        { u"line name"_s, invoice, u"lineName"_s, Empty::text, u"Logo design"_s, u"Logo design"_s,
            firstLine([](const Line& l) { return l.name; }), u"Logo design"_s },
        { u"line description"_s, invoice, u"lineDetail"_s, Empty::text, u"Two rounds"_s, u"Two rounds"_s,
            firstLine([](const Line& l) { return l.detail; }), u"Two rounds"_s },
        { u"line quantity"_s, invoice, u"lineQuantity"_s, Empty::kept, u"2.5"_s, u"2.5"_s,
            firstLine([](const Line& l) { return number(l.qtyMilli); }), u"2500"_s },
        { u"line unit"_s, invoice, u"lineUnit"_s, Empty::text, u"hrs"_s, u"hrs"_s,
            firstLine([](const Line& l) { return l.unit; }), u"hrs"_s },
        { u"line price"_s, invoice, u"linePrice"_s, Empty::zero, u"1,50,000"_s, u"1,50,000.00"_s,
            firstLine([](const Line& l) { return number(l.priceMinor); }), u"15000000"_s },
        { u"line HSN"_s, invoice, u"lineHSN"_s, Empty::text, u"998314"_s, u"998314"_s,
            firstLine([](const Line& l) { return l.hsn; }), u"998314"_s, true, { u"998314"_s } },
        { u"reference"_s, invoice, u"reference"_s, Empty::text, u"PO 4471"_s, u"PO 4471"_s,
            documentText(&Document::reference), u"PO 4471"_s },
        { u"notes"_s, invoice, u"notes"_s, Empty::text, u"Thank you"_s, u"Thank you"_s, documentText(&Document::notes),
            u"Thank you"_s },
        { u"terms"_s, invoice, u"terms"_s, Empty::text, u"Net 15"_s, u"Net 15"_s, documentText(&Document::terms),
            u"Net 15"_s },
        { u"exchange rate"_s, foreignInvoice, u"rateField"_s, Empty::kept, u"83.25"_s, u"83.25"_s,
            [documentOf](const T& t) { return number(documentOf(t.lib(), t.record()).rateMicros); }, u"83250000"_s },
        { u"credit note reason"_s, creditNoteDraft, u"reason"_s, Empty::text, u"Returned goods"_s, u"Returned goods"_s,
            documentText(&Document::reason), u"Returned goods"_s },
        // The clients screen
        { u"client name"_s, client, u"clientName"_s, Empty::text, u"Monsoon Tea Company"_s, u"Monsoon Tea Company"_s,
            clientText(&Client::name), u"Monsoon Tea Company"_s },
        { u"contact"_s, client, u"Contact"_s, Empty::text, u"Asha Rao"_s, u"Asha Rao"_s, clientText(&Client::contact),
            u"Asha Rao"_s },
        { u"email"_s, client, u"Email"_s, Empty::text, u"asha@monsoon.in"_s, u"asha@monsoon.in"_s,
            clientText(&Client::email), u"asha@monsoon.in"_s },
        { u"phone"_s, client, u"Phone"_s, Empty::text, u"+91 98200 12345"_s, u"+91 98200 12345"_s,
            clientText(&Client::phone), u"+91 98200 12345"_s },
        { u"address"_s, client, u"Address"_s, Empty::text, u"12 Hill Road\nBandra"_s, u"12 Hill Road\nBandra"_s,
            clientText(&Client::address), u"12 Hill Road\nBandra"_s },
        { u"client GSTIN"_s, client, u"GSTIN"_s, Empty::text, gstin, gstin, clientText(&Client::taxID), gstin, true,
            { u"GSTIN "_s + gstin } },
        { u"client notes"_s, client, u"Notes"_s, Empty::text, u"Pays late"_s, u"Pays late"_s,
            clientText(&Client::notes), u"Pays late"_s },
        { u"project name"_s, client, u"projectName"_s, Empty::text, u"Rebrand"_s, u"Rebrand"_s,
            [](const T& t) {
                for (const Project& p : t.lib().projects) {
                    if (p.clientID == t.record())
                        return p.name;
                }
                return QString();
            },
            u"Rebrand"_s },
        { u"item name"_s, item, u"itemName"_s, Empty::text, u"Brand audit"_s, u"Brand audit"_s,
            itemText(&CatalogItem::name), u"Brand audit"_s },
        { u"item description"_s, item, u"Description"_s, Empty::text, u"Half a day"_s, u"Half a day"_s,
            itemText(&CatalogItem::detail), u"Half a day"_s },
        { u"item price"_s, item, u"Price"_s, Empty::zero, u"1,50,000"_s, u"1,50,000.00"_s,
            [itemOf](const T& t) { return number(itemOf(t.lib(), t.record()).priceMinor); }, u"15000000"_s },
        { u"item unit"_s, item, u"Unit"_s, Empty::text, u"days"_s, u"days"_s, itemText(&CatalogItem::unit), u"days"_s },
        { u"item HSN / SAC"_s, item, u"HSN / SAC"_s, Empty::text, u"998312"_s, u"998312"_s, itemText(&CatalogItem::hsn),
            u"998312"_s, true },
        // The sheets
        { u"received"_s, payment, u"received"_s, Empty::zero, u"1,234.50"_s, u"1,234.50"_s,
            [lastPayment](const T& t) { return number(lastPayment(t).amount); }, u"123450"_s },
        { u"TDS"_s, paymentWithTDS, u"tds"_s, Empty::zero, u"250"_s, u"250.00"_s,
            [lastPayment](const T& t) { return number(lastPayment(t).tds); }, u"25000"_s },
        { u"payment reference"_s, payment, u"reference"_s, Empty::text, u"UTR 123"_s, u"UTR 123"_s,
            [lastPayment](const T& t) { return lastPayment(t).reference; }, u"UTR 123"_s },
        { u"credit note amount"_s, creditNote, u"amount"_s, Empty::zero, u"1,180"_s, u"1,180.00"_s,
            [newCreditNote](const T& t) { return number(DocMath::total(newCreditNote(t))); }, u"118000"_s },
        { u"credit note reason"_s, creditNoteOfEveryLine, u"reason"_s, Empty::text, u"Returned goods"_s,
            u"Returned goods"_s, [newCreditNote](const T& t) { return newCreditNote(t).reason; }, u"Returned goods"_s },
        { u"reminder subject"_s, reminder, u"subject"_s, Empty::text, u"A nudge"_s, u"A nudge"_s,
            [](const T& t) { return t.mailed().section(u'\n', 0, 0); }, u"A nudge"_s },
        { u"reminder body"_s, reminder, u"body"_s, Empty::text, u"Hello\nPlease pay"_s, u"Hello\nPlease pay"_s,
            [](const T& t) { return t.mailed().section(u'\n', 1); }, u"Hello\nPlease pay"_s },
        { u"exchange rate"_s, rates, u"rate"_s, Empty::kept, u"84.1"_s, u"84.1"_s,
            [](const T& t) { return number(t.lib().rates.first().rateMicros); }, u"84100000"_s },
        { u"business name"_s, onboarding, u"businessName"_s, Empty::text, u"Kaveri Studio"_s, u"Kaveri Studio"_s,
            businessText(&Business::name), u"Kaveri Studio"_s },
        { u"GSTIN"_s, onboarding, u"gstin"_s, Empty::text, gstin, gstin, businessText(&Business::taxID), gstin, true },
        // The settings
        { u"business name"_s, business, u"businessName"_s, Empty::text, u"Kaveri Design Studio"_s,
            u"Kaveri Design Studio"_s, businessText(&Business::name), u"Kaveri Design Studio"_s },
        { u"address"_s, business, u"businessAddress"_s, Empty::text, u"2 Hill Road\nPune"_s, u"2 Hill Road\nPune"_s,
            businessText(&Business::address), u"2 Hill Road\nPune"_s },
        { u"email"_s, business, u"businessEmail"_s, Empty::text, u"hi@kaveri.in"_s, u"hi@kaveri.in"_s,
            businessText(&Business::email), u"hi@kaveri.in"_s },
        { u"phone"_s, business, u"businessPhone"_s, Empty::text, u"020 555 0101"_s, u"020 555 0101"_s,
            businessText(&Business::phone), u"020 555 0101"_s },
        { u"website"_s, business, u"businessWebsite"_s, Empty::text, u"kaveri.in"_s, u"kaveri.in"_s,
            businessText(&Business::website), u"kaveri.in"_s },
        { u"signatory"_s, business, u"businessSignatory"_s, Empty::text, u"R. Iyer"_s, u"R. Iyer"_s,
            businessText(&Business::signatory), u"R. Iyer"_s },
        { u"account name"_s, business, u"bankAccountName"_s, Empty::text, u"Kaveri Studio"_s, u"Kaveri Studio"_s,
            bankText(&BankDetails::accountName), u"Kaveri Studio"_s },
        { u"bank and branch"_s, business, u"bankName"_s, Empty::text, u"HDFC, Aundh"_s, u"HDFC, Aundh"_s,
            bankText(&BankDetails::bankName), u"HDFC, Aundh"_s },
        { u"account number"_s, business, u"bankAccountNumber"_s, Empty::text, u"50100123456789"_s, u"50100123456789"_s,
            bankText(&BankDetails::accountNumber), u"50100123456789"_s, true, { u"A/c 50100123456789"_s } },
        { u"IFSC"_s, business, u"bankIFSC"_s, Empty::text, u"HDFC0000123"_s, u"HDFC0000123"_s,
            bankText(&BankDetails::ifsc), u"HDFC0000123"_s, true, { u"IFSC HDFC0000123"_s } },
        { u"SWIFT"_s, business, u"bankSWIFT"_s, Empty::text, u"HDFCINBB"_s, u"HDFCINBB"_s,
            bankText(&BankDetails::swift), u"HDFCINBB"_s, true, { u"SWIFT HDFCINBB"_s } },
        { u"IBAN"_s, business, u"bankIBAN"_s, Empty::text, u"GB29NWBK60161331926819"_s, u"GB29NWBK60161331926819"_s,
            bankText(&BankDetails::iban), u"GB29NWBK60161331926819"_s, true, { u"IBAN GB29NWBK60161331926819"_s } },
        { u"UPI ID"_s, business, u"upiID"_s, Empty::text, u"kaveri@hdfc"_s, u"kaveri@hdfc"_s,
            businessText(&Business::upiID), u"kaveri@hdfc"_s, true, { u"UPI kaveri@hdfc"_s, u"Scan to pay"_s } },
        { u"GSTIN"_s, tax, u"gstin"_s, Empty::text, Fixtures::monsoonGSTIN(), Fixtures::monsoonGSTIN(),
            businessText(&Business::taxID), Fixtures::monsoonGSTIN(), true,
            { u"GSTIN "_s + Fixtures::monsoonGSTIN() } },
        { u"PAN"_s, tax, u"pan"_s, Empty::text, u"AAACR4849R"_s, u"AAACR4849R"_s, businessText(&Business::pan),
            u"AAACR4849R"_s, true, { u"PAN AAACR4849R"_s } },
        { u"LUT ARN"_s, tax, u"lutReference"_s, Empty::text, u"AD270325000123"_s, u"AD270325000123"_s,
            businessText(&Business::lutReference), u"AD270325000123"_s, true },
        { u"tax name"_s, simpleTax, u"taxName"_s, Empty::text, u"VAT"_s, u"VAT"_s, businessText(&Business::taxName),
            u"VAT"_s },
        { u"tax ID label"_s, simpleTax, u"taxIDLabel"_s, Empty::text, u"VAT no."_s, u"VAT no."_s,
            businessText(&Business::taxIDLabel), u"VAT no."_s },
        { u"tax ID"_s, simpleTax, u"taxID"_s, Empty::text, u"GB123456789"_s, u"GB123456789"_s,
            businessText(&Business::taxID), u"GB123456789"_s, true, { u"GSTIN GB123456789"_s } },
        { u"invoice pattern"_s, invoices, u"seriesPattern"_s, Empty::text, u"KS/{FY}/{###}"_s, u"KS/{FY}/{###}"_s,
            [](const T& t) { return t.lib().series.first().pattern; }, u"KS/{FY}/{###}"_s },
        { u"default terms"_s, invoices, u"terms"_s, Empty::text, u"Pay in 15 days"_s, u"Pay in 15 days"_s,
            businessText(&Business::terms), u"Pay in 15 days"_s },
        { u"footer"_s, invoices, u"footer"_s, Empty::text, u"Thank you!"_s, u"Thank you!"_s,
            businessText(&Business::footer), u"Thank you!"_s },
        { u"category name"_s, expenses, u"categoryName"_s, Empty::text, u"Studio rent"_s, u"Studio rent"_s,
            [](const T& t) { return t.lib().categories.first().name; }, u"Studio rent"_s },
        { u"new rule"_s, newRule, u"newRule"_s, Empty::text, u"uber"_s, u"uber"_s,
            [](const T& t) { return t.lib().rules.last().contains; }, u"uber"_s },
        { u"mileage rate"_s, expenses, u"mileageRate"_s, Empty::zero, u"12"_s, u"12.00"_s,
            [](const T& t) { return number(t.lib().business.mileageRateMinor); }, u"1200"_s },
    };
}

TEST_F(TypingTest, EveryBoxKeepsWhatWasTyped)
{
    for (const Box& b : boxes()) {
        SCOPED_TRACE((b.place.name + u": "_s + b.field).toStdString());
        typeOver(b);
        emptyThenType(b);
        pasteOver(b);
        setThroughAccessibility(b);
    }
}

// A joiner typed last waits in the box for the letter after it while the screen echoes the books,
// which keep the text without it until that letter comes: a Persian name typed key by key into
// every box of text that writes as it is typed reaches the books as it is spelled, and the box shows
// what they keep. A code keeps nothing unseen, whatever box it is typed in: its box shows it so.
TEST_F(TypingTest, AJoinerTypedLastWaitsInTheBoxWhileTheBooksEchoTheText)
{
    const QString name = u"\u0639\u0644\u06CC\u200C\u0631\u0636\u0627"_s;
    for (const Box& b : boxes()) {
        if (b.empty != Empty::text || b.place.finish || b.typed != b.expected)
            continue;
        SCOPED_TRACE((b.place.name + u": "_s + b.field).toStdString());
        QWidget* edit = box(b.place.open(*this), b.find);
        ASSERT_NE(edit, nullptr);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::type(edit, name.first(4));
        if (!b.code) {
            EXPECT_EQ(str(Typist::shown(edit)), str(name.first(4))) << "the joiner typed last";
        }
        Typist::type(edit, name.sliced(4));
        Typist::leave(edit);
        const QString kept = b.code ? UnseenText::withoutUnseen(name) : name;
        EXPECT_EQ(str(b.stored(*this)), str(kept));
        EXPECT_EQ(str(Typist::shown(edit)), str(kept));
    }
}

// A code's box keeps a code as the books keep one, whatever box it is (a tax ID's, a PAN's, a bank's
// code, an HSN code's): a blank typed into it, a space or a no-break space, changes nothing, and one
// in a text a screen reader sets is left out. The books hold what the box shows, and its verdict
// judges that.
TEST_F(TypingTest, ACodesBoxKeepsNoBlank)
{
    for (const Box& b : boxes()) {
        if (!b.code || b.place.finish)
            continue;
        SCOPED_TRACE((b.place.name + u": "_s + b.field).toStdString());
        const qsizetype half = b.typed.size() / 2;
        QWidget* edit = box(b.place.open(*this), b.find);
        ASSERT_NE(edit, nullptr);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::type(edit, b.typed.first(half) + u" \u00A0"_s + b.typed.sliced(half));
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed));
        EXPECT_EQ(str(b.stored(*this)), str(b.expected));
        // Typed in the middle, a blank leaves the caret where it was, for the next key.
        Typist::key(edit, Qt::Key_Home);
        for (qsizetype i = 0; i < half; ++i)
            Typist::key(edit, Qt::Key_Right);
        Typist::type(edit, u" "_s);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed));
        EXPECT_EQ(qobject_cast<QLineEdit*>(edit)->cursorPosition(), half);
        Typist::leave(edit);
        for (QWidget* up = edit; up; up = up->parentWidget()) {
            if (auto* taxID = qobject_cast<TaxIDField*>(up)) {
                EXPECT_FALSE(taxID->field()->isInvalid());
            }
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        ASSERT_TRUE(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->replaceText(
            0, int(Typist::shown(edit).size()), b.typed.first(half) + u"\u2028"_s + b.typed.sliced(half));
        Typist::settle();
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed)) << "set by a screen reader";
        EXPECT_EQ(str(b.stored(*this)), str(b.expected)) << "set by a screen reader";
    }
}

// Every field that holds a code keeps it as a code, whichever way it comes: a code pasted, dropped
// or set by a screen reader across two lines (a line break or a line separator), or holding a
// no-break space, a tab or a zero-width space, and one typed with such a character among its keys,
// is stored as the code, the box shows it so, its verdict is the code's (a GSTIN valid, a UPI ID no
// problem) and an invoice prints it whole: «A/c 50100123456789», a UPI ID with the code to scan. (The
// middle button pastes as a paste does, where a display has a selection; the screen offscreen has
// none.)
TEST_F(TypingTest, EveryCodeIsKeptAsACode)
{
    const QString blanks[] = { u"\n"_s, u"\u2028"_s, u"\u00A0"_s, u"\t"_s, u"\u200B"_s };
    const struct {
        const char* name;
        std::function<void(QWidget*, const QString&)> bring;
        bool keys = false; // brings a text as keys: a line break and a tab are keys of their own
    } ways[] = {
        { "Ctrl+V",
            [](QWidget* edit, const QString& text) {
                Typist::clickInto(edit);
                Typist::selectAll(edit);
                Typist::paste(edit, text);
                Typist::leave(edit);
            } },
        { "a drop", [](QWidget* edit, const QString& text) { Typist::drop(edit, text); } },
        { "a screen reader", [](QWidget* edit, const QString& text) { Typist::setThroughBus(edit, text); } },
        { "keys",
            [](QWidget* edit, const QString& text) {
                Typist::clickInto(edit);
                Typist::type(edit, text);
                Typist::leave(edit);
            },
            true },
    };
    // The text of the PDF of the invoice being edited, else of a new one in rupees with something to
    // pay, to the client being edited or to the first of the business's own country.
    const auto printed = [this]() -> QString {
        std::optional<Document> invoice = lib().document(record());
        if (!invoice) {
            std::optional<Client> client = lib().client(record());
            for (const Client& c : lib().clients) {
                if (!client && !c.isForeign())
                    client = c;
            }
            invoice = Document(DocKind::invoice, Day::today(), Day::today().addingDays(15));
            invoice->clientID = client ? std::optional(client->id) : std::nullopt;
            invoice->lines = { Line(u"Work"_s, 1000, 500000, 1800) };
        }
        QBuffer bytes;
        bytes.setData(DocumentActions::pdfData(model(), DocumentActions::storedForm(lib(), *invoice)));
        bytes.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&bytes);
        QString text;
        for (int page = 0; page < document.pageCount(); ++page)
            text += document.getAllText(page).text() + u'\n';
        return text.replace(QChar(0x00A0), u' '); // as the PDF's reader gives a space between words
    };
    for (const Box& b : boxes()) {
        if (!b.code || b.place.finish)
            continue;
        SCOPED_TRACE((b.place.name + u": "_s + b.field).toStdString());
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr);
        const qsizetype half = b.typed.size() / 2;
        for (const QString& blank : blanks) {
            SCOPED_TRACE("with U+" + QString::number(blank.front().unicode(), 16).toUpper().toStdString());
            for (const auto& way : ways) {
                if (way.keys && (blank == u"\n"_s || blank == u"\t"_s))
                    continue;
                SCOPED_TRACE(std::string("by ") + way.name);
                Typist::setThroughBus(edit, QString());
                ASSERT_EQ(str(b.stored(*this)), "");
                way.bring(edit, b.typed.first(half) + blank + b.typed.sliced(half));
                EXPECT_EQ(str(b.stored(*this)), str(b.expected));
                EXPECT_EQ(str(Typist::shown(edit)), str(b.expected));
                // The verdict is the code's.
                EXPECT_FALSE(BusStates::isInvalidEntry(edit));
                for (QWidget* up = edit; up; up = up->parentWidget()) {
                    if (auto* taxID = qobject_cast<TaxIDField*>(up)) {
                        EXPECT_FALSE(taxID->field()->isInvalid());
                        EXPECT_TRUE(child<ThemedLabel>(taxID, u"taxIDStatus"_s)->text().startsWith(u"Valid · "_s));
                    }
                }
                if (auto* upiProblem = in->findChild<QWidget*>(u"upiProblem"_s)) {
                    EXPECT_FALSE(upiProblem->isVisible());
                }
            }
            if (b.printed.isEmpty())
                continue;
            const QString text = printed();
            for (const QString& code : b.printed)
                EXPECT_TRUE(text.contains(code)) << qPrintable(code) << " in\n" << qPrintable(text);
        }
    }
}

// A currency mark typed or pasted with an amount, before it or after («Rs. 2,500.00», «₹ 18.00», «USD
// 12.50» in a dollar box), is no part of the number: the point of «Rs.» is no decimal point.
TEST_F(TypingTest, ACurrencyMarkIsNoPartOfTheAmount)
{
    using T = TypingTest;
    const Place rupees { u"expense editor"_s, [](T& t) {
                            return t.expense([](const Expense& e) {
                                return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0;
                            });
                        } };
    const Place dollars { u"expense in dollars"_s,
        [](T& t) { return t.expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; }); } };
    const Place trip { u"mileage trip"_s,
        [](T& t) { return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; }); } };
    const Place invoice { u"draft invoice"_s, [](T& t) {
                             return t.draft([](Document& d) {
                                 d.currency = u"INR"_s;
                                 d.rateMicros = 1'000'000;
                             });
                         } };
    const Place item { u"catalogue item"_s, [](T& t) { return t.item(); } };
    const auto ofExpense = [](qint64 Expense::*field) {
        return [field](const T& t) { return number(t.lib().expense(t.record()).value_or(Expense()).*field); };
    };
    const auto linePrice = [](const T& t) { return number(t.lib().document(t.record())->lines.first().priceMinor); };
    const auto itemPrice = [](const T& t) { return number(t.lib().items.first().priceMinor); };
    const Box boxes[] = {
        { u"line price"_s, invoice, u"linePrice"_s, Empty::zero, u"Rs. 2,500.00"_s, u"2,500.00"_s, linePrice,
            u"250000"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"Rs. 1,20,000.50"_s, u"1,20,000.50"_s,
            ofExpense(&Expense::amount), u"12000050"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"Rs.2,500"_s, u"2,500.00"_s, ofExpense(&Expense::amount),
            u"250000"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"rs 2,600"_s, u"2,600.00"_s, ofExpense(&Expense::amount),
            u"260000"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"2,700.00 Rs."_s, u"2,700.00"_s,
            ofExpense(&Expense::amount), u"270000"_s },
        { u"GST paid"_s, rupees, u"taxField"_s, Empty::zero, u"₹ 18.00"_s, u"18.00"_s, ofExpense(&Expense::tax),
            u"1800"_s },
        { u"trip's rate"_s, trip, u"mileageRateField"_s, Empty::zero, u"RS.12"_s, u"12.00"_s,
            ofExpense(&Expense::mileageRateMinor), u"1200"_s },
        { u"amount in dollars"_s, dollars, u"amountField"_s, Empty::zero, u"USD 12.50"_s, u"12.50"_s,
            ofExpense(&Expense::amount), u"1250"_s },
        { u"amount in dollars"_s, dollars, u"amountField"_s, Empty::zero, u"$13.50"_s, u"13.50"_s,
            ofExpense(&Expense::amount), u"1350"_s },
        { u"item price"_s, item, u"Price"_s, Empty::zero, u"INR 1,500"_s, u"1,500.00"_s, itemPrice, u"150000"_s },
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE((b.place.name + u": "_s + b.field + u" «"_s + b.typed + u"»"_s).toStdString());
        typeOver(b);
        emptyThenType(b);
        pasteOver(b);
        setThroughAccessibility(b);
    }
}

// Where no negative amount is allowed, one typed or pasted in any form is refused, and so is text
// with a mark or another sign among its digits («3Rs. 2,500», which would read as 3.25): the books
// keep the amount they held (never the 450 of «450-» passed on the way), the outline is brick while
// the text stands, and the box shows the amount kept once left.
TEST_F(TypingTest, ANegativeAmountOrOneWithSomethingAmongItsDigitsIsRefused)
{
    const struct {
        QString field;
        std::function<QWidget*(TypingTest&)> open;
        QString find;
        std::function<qint64(const TypingTest&)> stored;
    } places[] = {
        { u"expense amount"_s,
            [](TypingTest& t) {
                return t.expense([](const Expense& e) {
                    return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0;
                });
            },
            u"amountField"_s, [](const TypingTest& t) { return t.lib().expense(t.record())->amount; } },
        { u"line price"_s,
            [](TypingTest& t) {
                return t.draft([](Document& d) {
                    d.currency = u"INR"_s;
                    d.rateMicros = 1'000'000;
                });
            },
            u"linePrice"_s,
            [](const TypingTest& t) { return t.lib().document(t.record())->lines.first().priceMinor; } },
    };
    for (const auto& place : places) {
        for (const QString& typed :
            { u"-450"_s, u"(450.00)"_s, u"450-"_s, u"Rs. 450 Dr"_s, u"2500/-"_s, u"3Rs. 2,500"_s }) {
            for (const bool pasted : { false, true }) {
                SCOPED_TRACE((place.field + u" «"_s + typed + (pasted ? u"» pasted"_s : u"» typed"_s)).toStdString());
                QWidget* in = place.open(*this);
                const qint64 before = place.stored(*this);
                QWidget* edit = box(in, place.find);
                ASSERT_NE(edit, nullptr);
                QWidget* field = edit->parentWidget();
                const auto border = [field] { return pixelAt(field, QPoint(0, field->height() / 2)); };
                const QColor brick = Theme::color(Theme::brick, field);
                Typist::clickInto(edit);
                Typist::selectAll(edit);
                if (pasted)
                    Typist::paste(edit, typed);
                else
                    Typist::type(edit, typed);
                EXPECT_EQ(str(Typist::shown(edit)), str(typed));
                EXPECT_EQ(place.stored(*this), before) << "while the text stands";
                EXPECT_COLOR(border(), brick);
                Typist::leave(edit);
                EXPECT_EQ(place.stored(*this), before);
                EXPECT_EQ(str(Typist::shown(edit)),
                    str(MoneyFormat::string(before, Currency::of(u"INR"_s), { .symbol = false })));
                EXPECT_FALSE(sameColor(border(), brick));
            }
        }
    }
}

// Every number box of the editors reads one number in one grouping, with a currency mark (an
// amount) or a unit (a quantity) before or after it at most. A number out of other numbers, typed
// or pasted, is refused: the books keep what they held (never a number passed on the way, as the 1.2
// of «1.2.3»), the outline is brick while the text stands, and the box shows what is kept once left.
TEST_F(TypingTest, TextThatIsNotOneNumberIsRefusedInEveryNumberBox)
{
    using T = TypingTest;
    enum class Kind { amount, quantity, rate };
    const auto ofExpense = [](qint64 Expense::*field) {
        return [field](const T& t) { return t.lib().expense(t.record()).value_or(Expense()).*field; };
    };
    const auto ofLine = [](qint64 Line::*field) {
        return [field](const T& t) { return t.lib().document(t.record())->lines.first().*field; };
    };
    const auto rupeeExpense = [](T& t) {
        return t.expense(
            [](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0; });
    };
    const auto trip = [](T& t) { return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; }); };
    const auto invoice = [](T& t) {
        return t.draft([](Document& d) {
            d.currency = u"INR"_s;
            d.rateMicros = 1'000'000;
            d.lines.first().qtyMilli = 2'500;
            d.lines.first().unit = u"nos"_s;
        });
    };
    const struct {
        QString field;
        Kind kind;
        std::function<QWidget*(T&)> open;
        QString find;
        std::function<qint64(const T&)> stored;
    } places[] = {
        { u"expense amount"_s, Kind::amount, rupeeExpense, u"amountField"_s, ofExpense(&Expense::amount) },
        { u"GST paid"_s, Kind::amount, rupeeExpense, u"taxField"_s, ofExpense(&Expense::tax) },
        { u"line price"_s, Kind::amount, invoice, u"linePrice"_s, ofLine(&Line::priceMinor) },
        { u"item price"_s, Kind::amount, [](T& t) { return t.item(); }, u"Price"_s,
            [](const T& t) { return t.lib().items.first().priceMinor; } },
        { u"trip's rate"_s, Kind::amount, trip, u"mileageRateField"_s, ofExpense(&Expense::mileageRateMinor) },
        { u"line quantity"_s, Kind::quantity, invoice, u"lineQuantity"_s, ofLine(&Line::qtyMilli) },
        { u"distance"_s, Kind::quantity, trip, u"distanceField"_s, ofExpense(&Expense::distanceMilli) },
        { u"exchange rate"_s, Kind::rate,
            [](T& t) { return t.expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; }); },
            u"exchangeRateField"_s, ofExpense(&Expense::rateMicros) },
    };
    const QStringList everyKind
        = { u"12.5.2026"_s, u"1.2.3"_s, u"3 2,500"_s, u"2 500.50 000"_s, u"2e3"_s, u"2,500\n300"_s };
    // More decimals than the rupee has: never rounded to paise.
    const QStringList amountsToo = { u"(2500)"_s, u"2500/-"_s, u"486.0099"_s, u"0.005"_s };
    // A word after the number that is not the unit it is counted in (the line's, the trip's km): never
    // a quantity of 5, 12 or 2,500. On the trip, «5k» begins «5 km», a distance still being typed.
    const QStringList quantitiesToo = { u"12 lakh"_s, u"2,500 INR"_s, u"5 hrs"_s };
    const auto shownOnLeaving = [](Kind kind, qint64 kept) {
        switch (kind) {
        case Kind::amount:
            return kept == 0 ? QString() : MoneyFormat::string(kept, Currency::of(u"INR"_s), { .symbol = false });
        case Kind::quantity:
            return MoneyFormat::quantity(kept);
        case Kind::rate:
            return MoneyFormat::fxRate(kept);
        }
        return QString();
    };
    for (const auto& place : places) {
        QStringList texts = place.kind == Kind::amount ? everyKind + amountsToo
            : place.kind == Kind::quantity             ? everyKind + quantitiesToo
                                                       : everyKind;
        if (place.find == u"lineQuantity"_s)
            texts.append(u"5k"_s);
        for (const QString& text : texts) {
            for (const bool pasted : { false, true }) {
                if (!pasted && text.contains(u'\n'))
                    continue; // a line break comes only with a paste
                SCOPED_TRACE((place.field + u" «"_s + text + (pasted ? u"» pasted"_s : u"» typed"_s)).toStdString());
                QWidget* in = place.open(*this);
                const qint64 before = place.stored(*this);
                QWidget* edit = box(in, place.find);
                ASSERT_NE(edit, nullptr);
                QWidget* field = edit->parentWidget();
                const auto brick = [field] {
                    return sameColor(pixelAt(field, QPoint(0, field->height() / 2)), Theme::color(Theme::brick, field));
                };
                Typist::clickInto(edit);
                Typist::selectAll(edit);
                if (pasted)
                    Typist::paste(edit, text);
                else
                    Typist::type(edit, text);
                EXPECT_EQ(str(Typist::shown(edit)), str(QString(text).replace(u'\n', u' ')));
                EXPECT_EQ(place.stored(*this), before) << "while the text stands";
                EXPECT_TRUE(brick());
                Typist::leave(edit);
                EXPECT_EQ(place.stored(*this), before);
                EXPECT_EQ(str(Typist::shown(edit)), str(shownOnLeaving(place.kind, before)));
                EXPECT_FALSE(brick());
            }
        }
    }
}

// Any number box reads one number in one grouping, with a currency mark or a unit before or after
// it, typed or pasted, and a line break pasted after it.
TEST_F(TypingTest, OneNumberWithAMarkAroundItIsReadInEveryNumberBox)
{
    using T = TypingTest;
    const Place rupees { u"expense editor"_s, [](T& t) {
                            return t.expense([](const Expense& e) {
                                return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0;
                            });
                        } };
    const Place trip { u"mileage trip"_s,
        [](T& t) { return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; }); } };
    const Place invoice { u"draft invoice"_s, [](T& t) {
                             return t.draft([](Document& d) {
                                 d.currency = u"INR"_s;
                                 d.rateMicros = 1'000'000;
                             });
                         } };
    const Place invoiceInHours { u"draft invoice, a line in hours"_s, [](T& t) {
                                    return t.draft([](Document& d) {
                                        d.currency = u"INR"_s;
                                        d.rateMicros = 1'000'000;
                                        d.lines.first().unit = u"hrs"_s;
                                    });
                                } };
    const Place payment = paymentSheet();
    const Place paymentWithTDS = paymentSheetWithTDS();
    const auto ofExpense = [](qint64 Expense::*field) {
        return [field](const T& t) { return number(t.lib().expense(t.record()).value_or(Expense()).*field); };
    };
    const auto ofLine = [](qint64 Line::*field) {
        return [field](const T& t) { return number(t.lib().document(t.record())->lines.first().*field); };
    };
    const auto lastPayment = [](qint64 Payment::*field) {
        return [field](const T& t) {
            const Document d = t.lib().document(t.record()).value_or(Document());
            return d.payments.isEmpty() ? QString() : number(d.payments.last().*field);
        };
    };
    const Box boxes[] = {
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"2,50,000"_s, u"2,50,000.00"_s,
            ofExpense(&Expense::amount), u"25000000"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"₹ 2,500.50"_s, u"2,500.50"_s,
            ofExpense(&Expense::amount), u"250050"_s },
        { u"amount"_s, rupees, u"amountField"_s, Empty::zero, u"2,500 INR"_s, u"2,500.00"_s,
            ofExpense(&Expense::amount), u"250000"_s },
        { u"line price"_s, invoice, u"linePrice"_s, Empty::zero, u"Rs.2500"_s, u"2,500.00"_s, ofLine(&Line::priceMinor),
            u"250000"_s },
        { u"line quantity"_s, invoice, u"lineQuantity"_s, Empty::kept, u"1,00,000"_s, u"100000"_s,
            ofLine(&Line::qtyMilli), u"100000000"_s },
        { u"line quantity"_s, invoiceInHours, u"lineQuantity"_s, Empty::kept, u"5 hrs"_s, u"5"_s,
            ofLine(&Line::qtyMilli), u"5000"_s },
        { u"distance"_s, trip, u"distanceField"_s, Empty::kept, u"12.5 km"_s, u"12.5"_s,
            ofExpense(&Expense::distanceMilli), u"12500"_s },
        { u"received"_s, payment, u"received"_s, Empty::zero, u"₹ 2,500.50"_s, u"2,500.50"_s,
            lastPayment(&Payment::amount), u"250050"_s },
        { u"TDS"_s, paymentWithTDS, u"tds"_s, Empty::zero, u"2,500 INR"_s, u"2,500.00"_s, lastPayment(&Payment::tds),
            u"250000"_s },
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE((b.place.name + u": "_s + b.field + u" «"_s + b.typed + u"»"_s).toStdString());
        typeOver(b);
        pasteOver(b);
        // Copied with the line break after it, as a cell or a line of text is.
        Box withLineBreak = b;
        withLineBreak.typed += u"\n"_s;
        SCOPED_TRACE("with a line break after it");
        QWidget* in = b.place.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::paste(edit, withLineBreak.typed);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.typed));
        Typist::leave(edit);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        finish(b);
    }
}

// In a sheet, no press while a number box shows refused text records anything, however it comes:
// Return, a click on the sheet's button, or its press through the accessibility interface. The
// sheet stays open, the box keeps the keyboard, the text, its brick outline and its invalid state.
// Once the box holds a number, Return records it.
TEST_F(TypingTest, NoPressInASheetRecordsTheNumberFromBeforeARefusedText)
{
    using T = TypingTest;
    const auto payments = [](const T& t) { return t.lib().document(t.record())->payments; };
    const auto creditNotes = [](const T& t) {
        QList<Document> notes;
        for (const Document& d : t.lib().documents) {
            if (d.kind == DocKind::creditNote && d.linkedID == t.record())
                notes.append(d);
        }
        return notes;
    };
    const struct {
        QString field;
        std::function<QWidget*(T&)> open;
        QString find;
        QString number; // typed after the refusal
        std::function<qsizetype(const T&)> records;
        std::function<QString(const T&)> recorded;
        QString expected;
    } places[] = {
        { u"received"_s,
            [](T& t) {
                t.m_record = t.unpaidInvoice();
                return t.sheet(Sheet::payment(t.m_record));
            },
            u"received"_s, u"1,000"_s, [payments](const T& t) { return payments(t).size(); },
            [payments](const T& t) { return number(payments(t).last().amount); }, u"100000"_s },
        { u"TDS"_s,
            [](T& t) {
                t.m_record = t.unpaidInvoice();
                QWidget* sheet = t.sheet(Sheet::payment(t.m_record));
                QWidget* received = box(sheet, u"received"_s);
                Typist::clickInto(received);
                Typist::selectAll(received);
                Typist::type(received, u"1,000"_s);
                return sheet;
            },
            u"tds"_s, u"250"_s, [payments](const T& t) { return payments(t).size(); },
            [payments](
                const T& t) { return number(payments(t).last().amount) + u" + "_s + number(payments(t).last().tds); },
            u"100000 + 25000"_s },
        { u"credit note amount"_s,
            [](T& t) {
                t.m_record = t.unpaidInvoice();
                return t.sheet(Sheet::creditNote(t.m_record));
            },
            u"amount"_s, u"1,180"_s, [creditNotes](const T& t) { return creditNotes(t).size(); },
            [creditNotes](const T& t) { return number(DocMath::total(creditNotes(t).last())); }, u"118000"_s },
    };
    const QString texts[]
        = { u"(2500)"_s, u"12.5.2026"_s, u"3 2,500"_s, u"2e3"_s, u"2,500\n300"_s, u"abc"_s, u"0.005"_s, u"486.0099"_s };
    const struct {
        const char* name;
        std::function<void(QWidget* edit, QAbstractButton* primary)> press;
    } ways[] = {
        { "Return", [](QWidget* edit, QAbstractButton*) { Typist::key(edit, Qt::Key_Return); } },
        { "a click", [](QWidget*, QAbstractButton* primary) { QTest::mouseClick(primary, Qt::LeftButton); } },
        { "the accessibility press",
            [](QWidget*, QAbstractButton* primary) {
                QAccessible::queryAccessibleInterface(primary)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            } },
    };
    for (const auto& place : places) {
        for (const QString& text : texts) {
            for (const auto& way : ways) {
                SCOPED_TRACE((place.field + u" «"_s + text + u"», "_s + QString::fromLatin1(way.name)).toStdString());
                QWidget* sheet = place.open(*this);
                const qsizetype before = place.records(*this);
                QWidget* edit = box(sheet, place.find);
                ASSERT_NE(edit, nullptr);
                QWidget* field = edit->parentWidget();
                Typist::clickInto(edit);
                Typist::selectAll(edit);
                if (text.contains(u'\n'))
                    Typist::paste(edit, text);
                else
                    Typist::type(edit, text);
                auto* dialog = qobject_cast<SheetDialog*>(child<SheetHost>(m_root.get(), u"sheetHost"_s)->dialog());
                ASSERT_TRUE(dialog);
                // A button that cannot act offers a screen reader no press.
                const bool pressed
                    = dialog->primaryButton()->isEnabled() || std::string(way.name) != "the accessibility press";
                way.press(edit, dialog->primaryButton());
                Typist::settle();
                EXPECT_EQ(place.records(*this), before) << "recorded with the number from before";
                ASSERT_TRUE(dialog->isVisible());
                EXPECT_TRUE(edit->hasFocus());
                EXPECT_EQ(str(Typist::shown(edit)), str(QString(text).replace(u'\n', u' ')));
                if (pressed) {
                    EXPECT_COLOR(pixelAt(field, QPoint(0, field->height() / 2)), Theme::color(Theme::brick, field));
                    EXPECT_TRUE(BusStates::isInvalidEntry(edit));
                }

                Typist::selectAll(edit);
                Typist::type(edit, place.number);
                Typist::key(edit, Qt::Key_Return);
                ASSERT_EQ(place.records(*this), before + 1);
                EXPECT_EQ(str(place.recorded(*this)), str(place.expected));
            }
        }
    }
}

// A quantity or price that would make a line's total, with the tax on it, too large to keep is
// refused in whichever box makes it so (thirteen nines of each): the line keeps the number it had,
// and its total is never held at the end of the range.
TEST_F(TypingTest, ALineTooLargeForItsTotalIsRefusedInTheBoxThatMakesItSo)
{
    // The most a price box and a quantity box take, in whole rupees and units: each alone fits a
    // line, the two together do not.
    const QString priceNines = u"99999999999"_s;
    const QString quantityNines = u"9999999"_s;
    for (const bool priceFirst : { true, false }) {
        SCOPED_TRACE(priceFirst ? "price typed first" : "quantity typed first");
        QWidget* in = draft([](Document& d) {
            d.currency = u"INR"_s;
            d.rateMicros = 1'000'000;
            d.lines = { Line(u"Work"_s, 1'000, 100, 1800) };
        });
        const auto line = [this] { return lib().document(m_record)->lines.first(); };
        QWidget* first = box(in, priceFirst ? u"linePrice"_s : u"lineQuantity"_s);
        QWidget* second = box(in, priceFirst ? u"lineQuantity"_s : u"linePrice"_s);
        ASSERT_TRUE(first && second);
        Typist::clickInto(first);
        Typist::selectAll(first);
        Typist::type(first, priceFirst ? priceNines : quantityNines);
        Typist::leave(first);
        EXPECT_EQ(priceFirst ? line().priceMinor : line().qtyMilli, priceFirst ? 9'999'999'999'900 : 9'999'999'000);

        Typist::clickInto(second);
        Typist::selectAll(second);
        Typist::type(second, priceFirst ? quantityNines : priceNines);
        EXPECT_EQ(str(Typist::shown(second)), str(priceFirst ? quantityNines : priceNines));
        QWidget* field = second->parentWidget();
        EXPECT_COLOR(pixelAt(field, QPoint(0, field->height() / 2)), Theme::color(Theme::brick, field));
        EXPECT_EQ(priceFirst ? line().qtyMilli : line().priceMinor, priceFirst ? 1'000 : 100);
        Typist::leave(second);
        EXPECT_EQ(str(Typist::shown(second)), priceFirst ? "1" : "1.00");
        EXPECT_LT(DocMath::total(*lib().document(m_record)), std::numeric_limits<qint64>::max());
    }
}

// A line break pasted into a one-line box is a space (none at either end): the books keep what the
// box shows. A tax ID's box keeps no blank of any kind, as the books keep a code: a GSTIN pasted
// across two lines, or with a no-break space in it, is the GSTIN, and valid; one pasted with a second
// line is no GSTIN, and the field says so.
TEST_F(TypingTest, ALineBreakPastedIntoAOneLineBoxIsASpace)
{
    using T = TypingTest;
    const QString gstin = Fixtures::saffronGSTIN();
    const auto regular = [](T& t) {
        return t.expense([](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s; });
    };
    const auto expenseText = [](QString Expense::*field) {
        return [field](const T& t) { return t.lib().expense(t.record()).value_or(Expense()).*field; };
    };
    const auto clientText = [](QString Client::*field) {
        return [field](const T& t) { return t.lib().client(t.record()).value_or(Client(QString())).*field; };
    };
    const struct {
        QString field;
        std::function<QWidget*(T&)> open;
        QString find;
        QString pasted;
        QString shown;
        std::function<QString(const T&)> stored;
        QString verdict = {}; // the line under a tax ID, when it says something
    } boxes[] = {
        { u"vendor"_s, regular, u"vendorField"_s, u"Kavya\nShetty"_s, u"Kavya Shetty"_s,
            expenseText(&Expense::vendor) },
        { u"vendor GSTIN"_s, regular, u"vendorTaxID"_s, gstin + u"\n"_s, gstin, expenseText(&Expense::vendorTaxID) },
        { u"vendor GSTIN"_s, regular, u"vendorTaxID"_s, gstin + u"\nextra"_s, gstin + u"extra"_s,
            expenseText(&Expense::vendorTaxID), u"A GSTIN has 15 characters."_s },
        { u"vendor GSTIN"_s, regular, u"vendorTaxID"_s, gstin.first(7) + u"\n"_s + gstin.sliced(7), gstin,
            expenseText(&Expense::vendorTaxID) },
        { u"vendor GSTIN"_s, regular, u"vendorTaxID"_s, gstin.first(7) + u"\u00A0"_s + gstin.sliced(7), gstin,
            expenseText(&Expense::vendorTaxID) },
        { u"client name"_s, [](T& t) { return t.client(); }, u"clientName"_s, u"Kavya\r\nShetty\r\n"_s,
            u"Kavya Shetty"_s, clientText(&Client::name) },
        { u"client GSTIN"_s, [](T& t) { return t.client(); }, u"GSTIN"_s, gstin + u"\nextra"_s, gstin + u"extra"_s,
            clientText(&Client::taxID), u"A GSTIN has 15 characters."_s },
        { u"client GSTIN"_s, [](T& t) { return t.client(); }, u"GSTIN"_s,
            gstin.first(7) + u"\u2028"_s + gstin.sliced(7), gstin, clientText(&Client::taxID) },
        { u"line name"_s, [](T& t) { return t.draft(); }, u"lineName"_s, u"Logo\ndesign"_s, u"Logo design"_s,
            [](const T& t) { return t.lib().document(t.record())->lines.first().name; } },
        { u"business name"_s, [](T& t) { return t.settings(0); }, u"businessName"_s, u"Kaveri\nStudio"_s,
            u"Kaveri Studio"_s, [](const T& t) { return t.lib().business.name; } },
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE((b.field + u" «"_s + b.pasted + u"»"_s).toStdString());
        QWidget* in = b.open(*this);
        QWidget* edit = box(in, b.find);
        ASSERT_NE(edit, nullptr);
        Typist::clickInto(edit);
        Typist::selectAll(edit);
        Typist::paste(edit, b.pasted);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        EXPECT_EQ(str(b.stored(*this)), str(b.shown)) << "while the box has the focus";
        QWidget* up = edit;
        while (up && !qobject_cast<TaxIDField*>(up))
            up = up->parentWidget();
        if (auto* taxID = qobject_cast<TaxIDField*>(up)) {
            auto* verdict = child<ThemedLabel>(taxID, u"taxIDStatus"_s);
            EXPECT_EQ(taxID->field()->isInvalid(), !b.verdict.isEmpty());
            if (!b.verdict.isEmpty()) {
                EXPECT_TRUE(verdict->isVisible());
                EXPECT_EQ(str(verdict->text()), str(b.verdict));
            }
        }
        Typist::leave(edit);
        EXPECT_EQ(str(Typist::shown(edit)), str(b.shown));
        EXPECT_EQ(str(b.stored(*this)), str(b.shown));
    }
}

// An exchange rate box uses only text that is one plain rate, optionally followed by the home
// currency's code. Text that would read as another rate («84,12» as 8,412; «1 USD = 83.5 INR» as
// 1) leaves the rate as it was, typed key by key or pasted: the outline is brick while it stands,
// the amount in rupees stays, and leaving the box shows the rate in use.
TEST_F(TypingTest, ARateThatReadsAsAnotherNumberIsNotUsed)
{
    const struct {
        QString typed;
        qint64 used;
        QString shown; // after leaving
        QString inRupees;
    } cases[] = {
        { u"84,12"_s, 83'500'000, u"83.5"_s, u"₹1,252.50"_s },
        { u"1 USD = 83.5 INR"_s, 83'500'000, u"83.5"_s, u"₹1,252.50"_s },
        { u"84.12 INR"_s, 84'120'000, u"84.12 INR"_s, u"₹1,261.80"_s },
    };
    for (const auto& c : cases) {
        for (const bool pasted : { false, true }) {
            SCOPED_TRACE((c.typed + (pasted ? u" pasted"_s : u" typed"_s)).toStdString());
            QWidget* in = expense([](const Expense& e) { return e.currency == u"USD"_s && e.rateMicros > 0; },
                [](Expense& e) {
                    e.amount = 1500;
                    e.rateMicros = 83'500'000;
                });
            const auto rate = [this] { return lib().expense(m_record)->rateMicros; };
            const auto inRupees = [in] { return in->findChild<ThemedLabel*>(u"homeAmount"_s)->text(); };
            auto* field = in->findChild<QWidget*>(u"exchangeRateField"_s);
            QWidget* edit = box(in, u"exchangeRateField"_s);
            ASSERT_NE(edit, nullptr);
            const auto border = [field] { return pixelAt(field, QPoint(0, field->height() / 2)); };
            const QColor brick = Theme::color(Theme::brick, field);
            Typist::clickInto(edit);
            Typist::selectAll(edit);
            if (pasted)
                Typist::paste(edit, c.typed);
            else
                Typist::type(edit, c.typed);
            EXPECT_EQ(str(Typist::shown(edit)), str(c.typed));
            EXPECT_EQ(rate(), c.used);
            EXPECT_EQ(str(inRupees()), str(c.inRupees));
            EXPECT_EQ(sameColor(border(), brick), c.used == 83'500'000);
            Typist::leave(edit);
            EXPECT_EQ(str(Typist::shown(edit)), str(c.shown));
            EXPECT_EQ(rate(), c.used);
            EXPECT_FALSE(sameColor(border(), brick));
        }
    }
    // The same in a draft invoice in dollars.
    QWidget* in = draft([](Document& d) {
        d.currency = u"USD"_s;
        d.rateMicros = 82'000'000;
    });
    QWidget* edit = box(in, u"rateField"_s);
    ASSERT_NE(edit, nullptr);
    Typist::clickInto(edit);
    Typist::selectAll(edit);
    Typist::type(edit, u"84,12"_s);
    EXPECT_EQ(lib().document(m_record)->rateMicros, 82'000'000);
    Typist::leave(edit);
    EXPECT_EQ(str(Typist::shown(edit)), "82");
}

// A date typed into each date field as a person types it, one key at a time with the screens
// refreshing between keys, into the part clicked, and the typing ended by Tab, Return, the sheet's
// button or the window closing. The books keep the day the field had while the keys are typed and
// are written once, with the day the keys make, when the typing ends; the field reports that day
// and no other. Return on keys that make no real day records nothing: the sheet stays open, the
// field's outline turns brick, and leaving the field shows the day it had again.
TEST_F(TypingTest, ADateIsWrittenOnceWithTheDayItsKeysMake)
{
    struct Field {
        std::function<QWidget*(TypingTest&)> open;
        QString find;
        std::function<std::optional<Day>(const TypingTest&)> stored;
    };
    const Field expenseDate { [](TypingTest& t) {
                                 return t.expense([](const Expense& e) { return e.kind == ExpenseKind::regular; },
                                     [](Expense& e) { e.date = Day(2026, 10, 14); });
                             },
        u"dayPicker"_s, [](const TypingTest& t) { return t.lib().expense(t.record())->date; } };
    const auto draftWith = [](TypingTest& t) {
        return t.draft([](Document& d) {
            d.issueDate = Day(2026, 10, 14);
            d.dueDate = Day(2026, 10, 29);
        });
    };
    const Field issueDate { draftWith, u"issueDate"_s,
        [](const TypingTest& t) { return t.lib().document(t.record())->issueDate; } };
    const Field dueDate { draftWith, u"dueDate"_s,
        [](const TypingTest& t) { return t.lib().document(t.record())->dueDate; } };
    // Opened on today, 15 Jun 2025; what is stored is the payment's day, once it is recorded.
    const Field paymentDate { [](TypingTest& t) {
                                 t.m_record = t.unpaidInvoice();
                                 return t.sheet(Sheet::payment(t.m_record));
                             },
        u"date"_s,
        [](const TypingTest& t) -> std::optional<Day> {
            const QList<Payment> payments = t.lib().document(t.record())->payments;
            return payments.isEmpty() ? std::nullopt : std::optional<Day>(payments.last().date);
        } };

    enum class At { day, year };
    enum class End { tab, enter, record, closeWindow };
    const struct {
        const char* name;
        const Field& field;
        At at; // the part clicked
        QString typed;
        End end;
        std::optional<Day> made; // the day the keys make, the only one reported and written
    } dates[] = {
        { "expense date, day", expenseDate, At::day, u"27"_s, End::tab, Day(2026, 10, 27) },
        { "issue date, day", issueDate, At::day, u"27"_s, End::tab, Day(2026, 10, 27) },
        { "due date, day", dueDate, At::day, u"27"_s, End::tab, Day(2026, 10, 27) },
        { "payment date, day", paymentDate, At::day, u"27"_s, End::record, Day(2025, 6, 27) },
        { "expense date, whole", expenseDate, At::day, u"24 Nov 2026"_s, End::tab, Day(2026, 11, 24) },
        { "expense date, year alone", expenseDate, At::year, u"2027"_s, End::tab, Day(2027, 10, 14) },
        // Two-digit years near today (15 Jun 2025): the hundred years that end in 2045.
        { "expense date, two-digit year 99", expenseDate, At::day, u"24/11/99"_s, End::tab, Day(1999, 11, 24) },
        { "expense date, two-digit year 50", expenseDate, At::day, u"1/1/50"_s, End::tab, Day(1950, 1, 1) },
        { "payment date, two-digit year 26", paymentDate, At::day, u"24/11/26"_s, End::record, Day(2026, 11, 24) },
        { "expense date, Return", expenseDate, At::day, u"24 Nov 2026"_s, End::enter, Day(2026, 11, 24) },
        { "payment date, Return", paymentDate, At::day, u"24 Nov 2026"_s, End::enter, Day(2026, 11, 24) },
        { "payment date, no such day", paymentDate, At::day, u"31 Jun"_s, End::enter, std::nullopt },
        { "expense date, window closed", expenseDate, At::day, u"24 Nov 2026"_s, End::closeWindow, Day(2026, 11, 24) },
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.name);
        QWidget* in = d.field.open(*this);
        auto* picker = in->findChild<DayPicker*>(d.field.find);
        ASSERT_NE(picker, nullptr);
        QLineEdit* edit = picker->findChild<QLineEdit*>();
        const QString before = picker->text();
        const std::optional<Day> storedBefore = d.field.stored(*this);
        // Every day the books hold for the field, as they change.
        QList<std::optional<Day>> written;
        const QMetaObject::Connection watch
            = QObject::connect(&m_model->books(), &OpenBooks::libChanged, picker, [&, this] {
                  const std::optional<Day> now = d.field.stored(*this);
                  if (now != (written.isEmpty() ? storedBefore : written.last()))
                      written.append(now);
              });
        QSignalSpy reported(picker, &DayPicker::dayChosen);

        QApplication::setActiveWindow(picker->window());
        QTest::mouseClick(
            edit, Qt::LeftButton, {}, QPoint(d.at == At::day ? 4 : edit->width() - 3, edit->height() / 2));
        Typist::settle();
        ASSERT_TRUE(picker->hasFocus());
        Typist::type(QApplication::focusWidget(), d.typed);
        EXPECT_EQ(reported.count(), 0) << "reported while typed";
        EXPECT_TRUE(written.isEmpty()) << "written while typed";

        QPointer<QWidget> sheet = picker->window() == m_root.get() ? nullptr : picker->window();
        switch (d.end) {
        case End::tab:
            Typist::leave(QApplication::focusWidget());
            break;
        case End::enter:
            Typist::key(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case End::record:
            pressPrimary();
            break;
        case End::closeWindow:
            m_root->close();
            Typist::settle();
            break;
        }
        QObject::disconnect(watch);
        QList<Day> days;
        for (const QList<QVariant>& signal : reported)
            days.append(signal.first().value<Day>());
        EXPECT_EQ(days, d.made ? QList<Day> { *d.made } : QList<Day> {});
        EXPECT_EQ(written, d.made ? QList<std::optional<Day>> { d.made } : QList<std::optional<Day>> {});
        if (d.made) {
            EXPECT_EQ(d.field.stored(*this), d.made) << "in the books";
            EXPECT_FALSE(sheet && sheet->isVisible()) << "the sheet stayed open";
        } else {
            // Refused: the sheet is open with the keys as typed in a brick outline, nothing recorded;
            // leaving the field puts its day back.
            ASSERT_TRUE(sheet && sheet->isVisible());
            EXPECT_EQ(str(picker->text()), str(d.typed + before.mid(before.lastIndexOf(u' '))));
            EXPECT_EQ(d.field.stored(*this), std::nullopt);
            const auto edge = [picker] { return pixelAt(picker, QPoint(0, picker->height() / 2)); };
            const QColor brick = Theme::color(Theme::brick, picker);
            EXPECT_TRUE(sameColor(edge(), brick, 24)) << qPrintable(edge().name());
            Typist::leave(QApplication::focusWidget());
            EXPECT_EQ(str(picker->text()), str(before));
            EXPECT_FALSE(sameColor(edge(), brick, 24));
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(d.field.stored(*this), std::nullopt);
        }
        if (d.end == End::closeWindow) {
            m_root->show();
            QApplication::setActiveWindow(m_root.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get(), kPatientMs));
        }
    }
}

// A whole date typed into the payment's date field, come into by Tab (on the day) and by Shift+Tab
// from the method after it (on the year): the date stored is the one typed, and no key reaches the
// method.
TEST_F(TypingTest, ADateTypedWholeStaysInItsFieldFromEitherSide)
{
    for (const bool backward : { false, true }) {
        SCOPED_TRACE(backward ? "Shift+Tab" : "Tab");
        m_record = unpaidInvoice();
        QWidget* sheet = this->sheet(Sheet::payment(m_record));
        auto* date = sheet->findChild<DayPicker*>(u"date"_s);
        auto* method = sheet->findChild<QComboBox*>(u"method"_s);
        ASSERT_TRUE(date && method);
        const QString methodBefore = method->currentText();
        QWidget* from = backward ? static_cast<QWidget*>(method) : date->previousInFocusChain();
        while (!backward && !(from->focusPolicy() & Qt::TabFocus))
            from = from->previousInFocusChain();
        from->setFocus(Qt::TabFocusReason);
        Typist::settle();
        Typist::key(QApplication::focusWidget(), backward ? Qt::Key_Backtab : Qt::Key_Tab,
            backward ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_TRUE(date->hasFocus());
        Typist::type(QApplication::focusWidget(), u"24 Nov 2026"_s);
        EXPECT_TRUE(date->hasFocus()) << "the keys left the date for "
                                      << str(QApplication::focusWidget()->objectName());
        EXPECT_EQ(str(date->text()), "24 Nov 2026");
        EXPECT_EQ(str(method->currentText()), str(methodBefore));
        pressPrimary();
        ASSERT_FALSE(lib().document(m_record)->payments.isEmpty());
        EXPECT_EQ(lib().document(m_record)->payments.last().date, Day(2026, 11, 24));
    }
}

// A date typed into an editor or a sheet is read whole and refused whole: «32/01/2026» typed as a
// person types it is no 3 Jan 2026 (its «2» dropped), nor any other day. The outline is brick as soon
// as the keys can make no date; Return keeps them, brick, to be mended and records nothing (the sheet
// stays open); leaving the field shows the day it had, and the books keep theirs.
TEST_F(TypingTest, ADateIsReadWholeAndRefusedWhole)
{
    enum class End { tab, enter };
    const struct {
        const char* name;
        bool sheet; // the payment sheet's date, else an expense's
        QString typed;
        End end;
    } cases[] = {
        { "expense date, Tab", false, u"32/01/2026"_s, End::tab },
        { "expense date, Return", false, u"32/01/2026"_s, End::enter },
        { "expense date, a day of 00", false, u"00/11/2026"_s, End::tab },
        { "expense date, a month of 13", false, u"12/13/2026"_s, End::enter },
        { "payment date, Return", true, u"32/01/2026"_s, End::enter },
        { "payment date, a year of five digits", true, u"1/1/20266"_s, End::enter },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* in = nullptr;
        if (c.sheet) {
            m_record = unpaidInvoice();
            in = sheet(Sheet::payment(m_record));
        } else {
            in = expense([](const Expense& e) { return e.kind == ExpenseKind::regular; },
                [](Expense& e) { e.date = Day(2026, 10, 14); });
        }
        // Guarded: a sheet that recorded the date closes, and the field goes with it.
        const QPointer<DayPicker> picker = in->findChild<DayPicker*>(c.sheet ? u"date"_s : u"dayPicker"_s);
        ASSERT_NE(picker, nullptr);
        QLineEdit* edit = picker->findChild<QLineEdit*>();
        const QString before = picker->text();
        // What the books hold for the field: the expense's day, or the payments recorded.
        const auto books = [&, this] {
            return c.sheet ? QString::number(lib().document(m_record)->payments.size())
                           : lib().expense(m_record)->date.iso();
        };
        const QString booksBefore = books();
        const auto brick = [picker] {
            return sameColor(pixelAt(picker, QPoint(0, picker->height() / 2)), Theme::color(Theme::brick, picker), 24);
        };
        QSignalSpy reported(picker, &DayPicker::dayChosen);

        QApplication::setActiveWindow(picker->window());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        Typist::settle();
        ASSERT_TRUE(picker->hasFocus());
        Typist::type(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(str(picker->text()), str(c.typed));
        EXPECT_TRUE(brick()) << "refused only later";
        if (c.end == End::enter) {
            Typist::key(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(picker) << "recorded: " << str(books());
            EXPECT_TRUE(picker->hasFocus());
            EXPECT_EQ(str(picker->text()), str(c.typed));
            EXPECT_TRUE(brick());
        }
        Typist::leave(QApplication::focusWidget());
        EXPECT_EQ(str(picker->text()), str(before));
        EXPECT_FALSE(brick());
        EXPECT_EQ(reported.count(), 0);
        EXPECT_EQ(str(books()), str(booksBefore));
        if (c.sheet) {
            EXPECT_TRUE(picker->window()->isVisible()) << "the sheet closed";
        }
    }
}

// The calendar a date field's arrow opens, used with the keys one at a time with the screens
// refreshing between them: «2027» typed into it (until the calendar takes the date the digits make)
// and an arrow key write nothing, and Escape closes it with the field and the books on the day they
// had; in a sheet, the sheet stays open. Return then chooses the day the keys reached: written once
// in the editor, recorded with the payment in the sheet.
TEST_F(TypingTest, TheCalendarsKeysWriteNothingUntilReturn)
{
    for (const bool inSheet : { false, true }) {
        SCOPED_TRACE(inSheet ? "payment sheet" : "expense editor");
        QWidget* in = nullptr;
        if (inSheet) {
            m_record = unpaidInvoice();
            in = sheet(Sheet::payment(m_record)); // opened on today, 15 Jun 2025
        } else {
            in = expense([](const Expense& e) { return e.kind == ExpenseKind::regular; },
                [](Expense& e) { e.date = Day(2026, 11, 16); });
        }
        auto* picker = in->findChild<DayPicker*>(inSheet ? u"date"_s : u"dayPicker"_s);
        ASSERT_NE(picker, nullptr);
        const Day had = picker->day();
        const QString shownBefore = picker->text();
        const qsizetype paymentsBefore = inSheet ? lib().document(m_record)->payments.size() : 0;
        QList<Day> written;
        const QMetaObject::Connection watch = QObject::connect(&m_model->books(), &OpenBooks::libChanged, picker, [&] {
            if (inSheet)
                return;
            const Day now = lib().expense(m_record)->date;
            if (now != (written.isEmpty() ? had : written.last()))
                written.append(now);
        });
        const auto openCalendar = [picker]() -> QWidget* {
            QApplication::setActiveWindow(picker->window());
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
            Typist::settle();
            QWidget* popUp = QApplication::activePopupWidget();
            return popUp && QTest::qWaitForWindowExposed(popUp, kPatientMs) ? popUp : nullptr;
        };
        const auto typedDateShows = [](QWidget* popUp) {
            const QList<QLabel*> labels = popUp->findChildren<QLabel*>();
            return std::any_of(labels.begin(), labels.end(), [](QLabel* label) { return label->isVisible(); });
        };
        const auto closed
            = [] { return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kPatientMs); };

        QWidget* popUp = openCalendar();
        ASSERT_NE(popUp, nullptr);
        Typist::type(QApplication::focusWidget(), u"2027"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !typedDateShows(popUp); }, kPatientMs));
        Typist::key(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(written, QList<Day> {}) << "written by a key in the calendar";
        EXPECT_EQ(picker->day(), had);
        Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(closed());
        Typist::settle();
        EXPECT_EQ(written, QList<Day> {});
        EXPECT_EQ(picker->day(), had);
        EXPECT_EQ(str(picker->text()), str(shownBefore));
        if (inSheet) {
            ASSERT_TRUE(picker->window()->isVisible()) << "Escape in the calendar closed the sheet";
            EXPECT_EQ(lib().document(m_record)->payments.size(), paymentsBefore);
        }

        popUp = openCalendar();
        ASSERT_NE(popUp, nullptr);
        Typist::key(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(written, QList<Day> {});
        Typist::key(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(closed());
        Typist::settle();
        const Day next = had.addingDays(1);
        EXPECT_EQ(picker->day(), next);
        if (inSheet) {
            pressPrimary();
            const QList<Payment> payments = lib().document(m_record)->payments;
            ASSERT_EQ(payments.size(), paymentsBefore + 1);
            EXPECT_EQ(payments.last().date, next);
        } else {
            EXPECT_EQ(written, QList<Day> { next });
        }
        QObject::disconnect(watch);
    }
}

TEST_F(TypingTest, AValueSetByAnotherControlShowsAtOnceInTheBoxBeingTyped)
{
    const auto money
        = [](qint64 amount) { return MoneyFormat::string(amount, Currency::of(u"INR"_s), { .symbol = false }); };
    const auto payments = [this] { return lib().document(m_record)->payments; };

    // Received typed, then "Full balance".
    m_record = unpaidInvoice();
    QWidget* sheet = this->sheet(Sheet::payment(m_record));
    const qint64 due = balance(lib(), *lib().document(m_record));
    QWidget* received = box(sheet, u"received"_s);
    Typist::clickInto(received);
    Typist::selectAll(received);
    Typist::type(received, u"30,000.50"_s);
    QTest::mouseClick(sheet->findChild<QAbstractButton*>(u"fullBalance"_s), Qt::LeftButton);
    Typist::settle();
    EXPECT_TRUE(QTest::qWaitFor([received] { return received->hasFocus(); }, kPatientMs));
    EXPECT_EQ(str(Typist::shown(received)), str(money(due)));
    pressPrimary();
    ASSERT_EQ(payments().size(), 1);
    EXPECT_EQ(payments().last().amount, due);

    // TDS typed, then "Deducted at" 10 %: both boxes show what is recorded.
    m_record = unpaidInvoice();
    sheet = this->sheet(Sheet::payment(m_record));
    const qint64 tds = MoneyMath::percent(DocMath::totals(*lib().document(m_record)).taxable, 1000);
    QWidget* deducted = box(sheet, u"tds"_s);
    Typist::clickInto(deducted);
    Typist::type(deducted, u"5"_s);
    Typist::choose(sheet->findChild<QAbstractButton*>(u"deductedAt"_s), u"10% of taxable value"_s);
    EXPECT_TRUE(QTest::qWaitFor([deducted] { return deducted->hasFocus(); }, kPatientMs));
    EXPECT_EQ(str(Typist::shown(deducted)), str(money(tds)));
    EXPECT_EQ(str(Typist::shown(box(sheet, u"received"_s))), str(money(due - tds)));
    pressPrimary();
    ASSERT_EQ(payments().size(), 1);
    EXPECT_EQ(payments().last().tds, tds);
    EXPECT_EQ(payments().last().amount, due - tds);

    // GST paid emptied, then "From rate" 18 %.
    QWidget* editor = expense(
        [](const Expense& e) { return e.kind == ExpenseKind::regular && e.currency == u"INR"_s && e.amount > 0; });
    QWidget* tax = box(editor, u"taxField"_s);
    Typist::clickInto(tax);
    Typist::selectAll(tax);
    Typist::key(tax, Qt::Key_Backspace);
    const qint64 amount = lib().expense(m_record)->amount;
    const qint64 included = amount - MoneyMath::mulDiv(amount, 10000, 11800);
    Typist::choose(editor->findChild<QAbstractButton*>(u"fromRate"_s), u"18% included"_s);
    EXPECT_EQ(lib().expense(m_record)->tax, included);
    EXPECT_EQ(str(Typist::shown(tax)), str(money(included)));
}

// An action that replaces what the pane shows leaves the keyboard in the pane, on its most useful
// control, never on the rail where the next Space would switch screens.
TEST_F(TypingTest, TheKeyboardStaysInThePaneAfterAnAction)
{
    const auto focused = [this] { return m_root->window()->focusWidget(); };

    // Ctrl+Return issues the draft: the issued invoice's main action takes the keyboard.
    QWidget* in = draft([](Document& d) { d.currency = u"INR"_s; });
    QWidget* reference = box(in, u"reference"_s);
    Typist::clickInto(reference);
    // A shortcut clicks its button as a click is shown: a moment later.
    Typist::key(reference, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return lib().document(m_record)->state == DocState::issued; }, kPatientMs));
    Typist::settle();
    auto* button = qobject_cast<VorraButton*>(focused());
    ASSERT_NE(button, nullptr) << focused();
    EXPECT_EQ(button->kind(), VorraButton::Kind::primary);
    EXPECT_TRUE(focusIn<InvoicesView>());

    // Removing a line with the keyboard (and yes to the question that asks first): the next line's
    // name; "+ Line": the new line's name.
    m_model->confirm = [](const Question&) { return true; };
    in = draft([](Document& d) {
        d.lines = { Line(u"One"_s, 1000, 100, 0), Line(u"Two"_s, 1000, 200, 0), Line(u"Three"_s, 1000, 300, 0) };
    });
    QWidget* remove = in->findChildren<QWidget*>(u"removeLine"_s).at(1);
    remove->setFocus(Qt::TabFocusReason);
    Typist::key(remove, Qt::Key_Space);
    ASSERT_EQ(lib().document(m_record)->lines.size(), 2);
    EXPECT_EQ(str(Typist::shown(focused())), "Three");
    EXPECT_EQ(focused()->objectName(), u"lineName"_s);
    QWidget* add = in->findChild<QWidget*>(u"addLine"_s);
    add->setFocus(Qt::TabFocusReason);
    Typist::key(add, Qt::Key_Space);
    ASSERT_EQ(lib().document(m_record)->lines.size(), 3);
    EXPECT_EQ(focused()->objectName(), u"lineName"_s);
    EXPECT_EQ(str(Typist::shown(focused())), "");

    // "Add 2 billable expenses" goes once they are on the draft: the last of them takes the
    // keyboard, not "From Catalogue" beside it, where a space would open its menu.
    reset();
    const auto unbilled = std::find_if(lib().expenses.begin(), lib().expenses.end(),
        [](const Expense& e) { return e.billable && e.clientID && !e.rebilledInvoiceID; });
    ASSERT_NE(unbilled, lib().expenses.end());
    DocumentActions::newDocument(*m_model, DocKind::invoice, unbilled->clientID);
    Typist::settle();
    QWidget* billable = m_root->findChild<QWidget*>(u"addBillable"_s);
    ASSERT_TRUE(billable && billable->isVisible());
    billable->setFocus(Qt::TabFocusReason);
    Typist::key(billable, Qt::Key_Space);
    const Document filled = *lib().document(m_model->selection().selectedDoc());
    ASSERT_FALSE(filled.lines.isEmpty());
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), u"lineName"_s);
    EXPECT_EQ(str(Typist::shown(focused())), str(filled.lines.last().name));

    // Deleting the shown draft, the expense and the client from their panes.
    const auto deleted = [&](QWidget* pane, const QString& field, const std::function<void()>& act) {
        Typist::clickInto(box(pane, field));
        act();
        Typist::settle();
    };
    deleted(draft(), u"reference"_s, [&] { DocumentActions::deleteDraft(*m_model, m_record); });
    EXPECT_TRUE(focusIn<InvoicesView>()) << focused();
    deleted(expense([](const Expense& e) { return e.kind == ExpenseKind::regular; }), u"vendorField"_s,
        [&] { ExpenseActions::deleteExpense(*m_model, m_record); });
    EXPECT_TRUE(focusIn<ExpensesView>()) << focused();
    EXPECT_EQ(focused()->objectName(), u"vendorField"_s);
    deleted(client(), u"Email"_s, [&] { ClientActions::deleteClient(*m_model, m_record); });
    EXPECT_TRUE(focusIn<ClientsView>()) << focused();
}

// In the smallest window every control of every editor can be reached: a row too wide for its
// column wraps or gives way, and nothing is pushed out of view at the right.
TEST_F(TypingTest, EveryControlOfEveryEditorFitsTheSmallestWindow)
{
    m_root->resize(Theme::minWindow);
    const struct {
        QString name;
        std::function<QWidget*(TypingTest&)> open;
    } places[] = {
        { u"an expense in dollars under a long category"_s,
            [](TypingTest& t) {
                return t.expense([](const Expense& e) { return e.currency == u"USD"_s; },
                    [&t](Expense& e) {
                        for (const Category& c : t.lib().categories) {
                            if (c.name == u"Software & subscriptions"_s)
                                e.categoryID = c.id;
                        }
                    });
            } },
        { u"a mileage trip"_s,
            [](TypingTest& t) { return t.expense([](const Expense& e) { return e.kind == ExpenseKind::mileage; }); } },
        { u"a draft invoice in dollars"_s,
            [](TypingTest& t) {
                return t.draft([](Document& d) {
                    d.currency = u"USD"_s;
                    d.rateMicros = 82'000'000;
                });
            } },
        { u"an issued invoice"_s,
            [](TypingTest& t) {
                t.m_record = t.unpaidInvoice();
                t.model().screenState().setScreen(Screen::invoices);
                t.model().selection().setSelectedDoc(t.m_record);
                Typist::settle();
                return t.m_root.get();
            } },
        { u"a client"_s, [](TypingTest& t) { return t.client(); } },
        { u"a client abroad"_s,
            [](TypingTest& t) {
                t.reset();
                t.model().screenState().setScreen(Screen::clients);
                for (const Client& c : t.lib().clients) {
                    if (c.isForeign())
                        t.model().selection().setSelectedClient(c.id);
                }
                Typist::settle();
                return t.m_root.get();
            } },
        { u"a catalogue item"_s, [](TypingTest& t) { return t.item(); } },
        { u"the bank screen"_s,
            [](TypingTest& t) {
                t.reset();
                t.model().screenState().setScreen(Screen::bank);
                Typist::settle();
                return t.m_root.get();
            } },
        { u"the business settings"_s, [](TypingTest& t) { return t.settings(0); } },
        { u"the tax settings"_s, [](TypingTest& t) { return t.settings(1); } },
        { u"the invoice settings"_s, [](TypingTest& t) { return t.settings(2); } },
        { u"the expense settings"_s, [](TypingTest& t) { return t.settings(3); } },
        { u"the library settings"_s, [](TypingTest& t) { return t.settings(4); } },
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name.toStdString());
        QWidget* window = place.open(*this);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool interactive = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)
                || qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QComboBox*>(control);
            if (!interactive || !control->isVisible() || control->isWindow())
                continue;
            // The frame it must keep inside: the nearest scrolling column, else the window.
            QWidget* frame = window;
            for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up); scroll && scroll != control) {
                    frame = scroll->viewport();
                    break;
                }
            }
            if (!frame->isAncestorOf(control))
                continue; // a scroll area's own bars
            const QRect at(control->mapTo(frame, QPoint(0, 0)), control->size());
            EXPECT_LE(at.right(), frame->width() + 1)
                << control->metaObject()->className() << " " << qPrintable(control->objectName()) << " "
                << qPrintable(control->accessibleName()) << " " << qPrintable(Typist::shown(control)) << " right edge "
                << at.right() << " in " << frame->width();
        }
    }
}

// In the smallest window an issued invoice's number reads whole: the actions give way first, into
// the "More actions" menu, where each stays at hand; a button that shows, shows its whole label.
TEST_F(TypingTest, AnIssuedInvoicesNumberReadsWholeInTheSmallestWindow)
{
    for (const QSize size : { QSize(1020, 683), QSize(1600, 900) }) {
        SCOPED_TRACE(size.width());
        m_root->resize(size);
        m_record = unpaidInvoice();
        m_model->screenState().setScreen(Screen::invoices);
        m_model->selection().setSelectedDoc(m_record);
        Typist::settle();
        auto* header = m_root->findChild<DocHeader*>();
        ASSERT_NE(header, nullptr);
        auto* title = child<ThemedLabel>(header, u"docTitle"_s);
        EXPECT_TRUE(title->text().contains(*lib().document(m_record)->number));
        EXPECT_GE(title->width(), QFontMetrics(title->font()).horizontalAdvance(title->text()));
        EXPECT_LE(title->mapTo(header, QPoint(title->width(), 0)).x(), header->width());

        QStringList reachable;
        for (VorraButton* button : header->actionButtons()) {
            if (!button->isVisible())
                continue;
            EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->text());
            reachable.append(withoutMnemonics(button->text()));
        }
        for (QAction* action : child<ActionsMenu>(header, u"docMenu"_s)->actions()) {
            if (action->objectName() == u"foldedAction"_s)
                reachable.append(withoutMnemonics(action->text()));
        }
        const Document shown = *lib().document(m_record);
        QStringList offered;
        for (const DocActions::Button& button : DocActions::buttons(lib(), shown, status(lib(), shown, Day::today())))
            offered.append(button.title);
        std::sort(reachable.begin(), reachable.end());
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(reachable, offered);
        // The lesser action gives way first: the main one keeps its button while there is room.
        const QList<VorraButton*> shownButtons = header->actionButtons();
        EXPECT_TRUE(std::any_of(shownButtons.begin(), shownButtons.end(),
            [](VorraButton* button) { return button->isVisible() && button->kind() == VorraButton::Kind::primary; }));
        if (size.width() > 1500) {
            const QList<VorraButton*> buttons = header->actionButtons();
            EXPECT_TRUE(std::all_of(buttons.begin(), buttons.end(), [](VorraButton* button) {
                return button->isVisible();
            })) << "a wide window has room for every button";
        }
    }
}

// The verdict under a GSTIN has the room it needs, in the smallest window too: nothing cuts it or
// lies over it.
TEST_F(TypingTest, TheGSTINVerdictIsNeverCutOrCovered)
{
    const QString wrong = u"27AAPFK1234L1ZQ"_s; // the last character does not match
    m_model->books().changeLib([&](Library& l) {
        l.business.taxID = wrong;
        for (Client& c : l.clients)
            c.taxID = c.isForeign() ? c.taxID : wrong;
        for (Expense& e : l.expenses)
            e.vendorTaxID = wrong;
    });
    for (const QSize size : { QSize(1320, 820), Theme::minWindow }) {
        m_root->resize(size);
        const struct {
            QString name;
            std::function<QWidget*(TypingTest&)> open;
            QString find;
        } places[] = {
            { u"client"_s, [](TypingTest& t) { return t.client(); }, u"GSTIN"_s },
            { u"expense"_s,
                [](TypingTest& t) {
                    return t.expense([](const Expense& e) { return e.kind == ExpenseKind::regular; });
                },
                u"vendorTaxID"_s },
            { u"tax settings"_s, [](TypingTest& t) { return t.settings(1); }, u"gstin"_s },
        };
        for (const auto& place : places) {
            SCOPED_TRACE((place.name + u" at "_s + QString::number(size.width())).toStdString());
            QWidget* in = place.open(*this);
            TaxIDField* field = nullptr;
            for (TaxIDField* candidate : in->findChildren<TaxIDField*>()) {
                if (candidate->isVisible())
                    field = candidate;
            }
            ASSERT_NE(field, nullptr);
            ThemedLabel* verdict = child<ThemedLabel>(field, u"taxIDStatus"_s);
            // A settings tab refreshes on a timer, and lays its rows out after.
            const auto laidOut = [&] {
                return verdict->isVisible() && verdict->height() >= verdict->heightForWidth(verdict->width())
                    && verdict->mapTo(field, QPoint(0, verdict->height())).y() <= field->height();
            };
            EXPECT_TRUE(QTest::qWaitFor(laidOut, kPatientMs));
            ASSERT_TRUE(verdict->isVisible());
            EXPECT_EQ(verdict->text(), u"The last character doesn’t match. Check for a typo."_s);
            EXPECT_GE(verdict->height(), verdict->heightForWidth(verdict->width()));
            EXPECT_LE(verdict->mapTo(field, QPoint(0, verdict->height())).y(), field->height());
            // The next thing down the form starts below the field.
            for (QWidget* other : field->parentWidget()->window()->findChildren<QWidget*>()) {
                const bool sibling = other->isVisible() && other->parentWidget() == field->parentWidget()
                    && other != field && !other->isAncestorOf(field);
                if (!sibling)
                    continue;
                const QRect mine = field->geometry();
                EXPECT_FALSE(other->geometry().intersects(mine))
                    << other->metaObject()->className() << " " << qPrintable(other->objectName());
            }
        }
    }
}

// At the usual window size every line of the loose ends has its whole text ("3 billable expenses
// to re-bill" with their amount).
TEST_F(TypingTest, NoLineOfTheLooseEndsIsCutShort)
{
    m_model->screenState().setScreen(Screen::vorra);
    Typist::settle();
    auto* card = m_root->findChild<QWidget*>(u"looseEnds"_s);
    ASSERT_NE(card, nullptr);
    int lines = 0;
    for (auto* line : card->findChildren<QAbstractButton*>()) {
        ++lines;
        EXPECT_GE(line->width(), line->sizeHint().width()) << qPrintable(line->text());
    }
    EXPECT_GT(lines, 0);
}

// A button that makes a record, pressed from the keyboard, hands the keyboard on: to the new
// record's name (or rate) with its default text selected, so that what is typed next names it, or,
// for a rule, back to the box of the next rule. A space typed then is a letter, never a second press.
TEST_F(TypingTest, WhatIsTypedAfterAnAddButtonGoesIntoTheNewRecord)
{
    using T = TypingTest;
    struct Case {
        QString button; // as a person names it, with where it is
        std::function<QWidget*(T&)> open; // shows the button; the window it is in
        QString find; // the button's object name
        QString typed;
        std::function<QStringList(const T&)> records; // the records of its kind, as their names or rates
        QString added; // what the books gain
        std::function<QString(const T&)> linked = {}; // what else must now name it, when something does
    };
    const auto projectsOf = [](const T& t, const std::optional<QUuid>& client) {
        QStringList names;
        for (const Project& project : t.lib().projects) {
            if (!client || project.clientID == client)
                names.append(project.name);
        }
        return names;
    };
    const QList<Case> cases {
        // A long list, so that the new project lands below the fold.
        { u"a client's \u201cProject\u201d"_s,
            [](T& t) {
                t.client();
                t.model().books().changeLib([&t](Library& l) {
                    for (int i = 1; i <= 20; ++i)
                        l.projects.append(Project(u"Job "_s + QString::number(i), t.record()));
                });
                Typist::settle();
                return t.m_root.get();
            },
            u"addProject"_s, u"Website revamp 2027"_s, [projectsOf](const T& t) { return projectsOf(t, t.record()); },
            u"Website revamp 2027"_s },
        { u"an expense's \u201cNew\u2026\u201d project"_s,
            [](T& t) {
                return t.expense([](const Expense& e) { return e.kind == ExpenseKind::regular && e.clientID; });
            },
            u"newProject"_s, u"Website revamp 2027"_s, [projectsOf](const T& t) { return projectsOf(t, std::nullopt); },
            u"Website revamp 2027"_s,
            [](const T& t) {
                const std::optional<Project> project = t.lib().project(t.lib().expense(t.record())->projectID);
                return project ? project->name : QString();
            } },
        { u"\u201cAdd Category\u201d in the settings"_s, [](T& t) { return t.settings(3); }, u"addCategory"_s,
            u"Coworking space"_s,
            [](const T& t) {
                QStringList names;
                for (const Category& category : t.lib().categories)
                    names.append(category.name);
                return names;
            },
            u"Coworking space"_s },
        { u"\u201cAdd Rate\u201d in the exchange rates"_s,
            [](T& t) {
                t.model().books().changeLib(
                    [](Library& l) { l.rates = { FXRate(u"USD"_s, 83'000'000, Day::today().addingDays(-3)) }; });
                return t.sheet(Sheet::rates());
            },
            u"addRate"_s, u"84.12"_s,
            [](const T& t) {
                QStringList rates;
                for (const FXRate& rate : t.lib().rates)
                    rates.append(number(rate.rateMicros));
                return rates;
            },
            u"84120000"_s },
        // The rule is typed before the press; the keys after it begin the next one.
        { u"a rule's \u201cAdd\u201d in the settings"_s,
            [](T& t) {
                QWidget* window = t.settings(3);
                QWidget* text = box(window, u"newRule"_s);
                Typist::clickInto(text);
                Typist::type(text, u"Ola"_s);
                auto* category = window->findChild<QComboBox*>(u"ruleCategory"_s);
                category->setFocus(Qt::TabFocusReason);
                Typist::key(category, Qt::Key_Down);
                return window;
            },
            u"addRule"_s, u"Uber Eats"_s,
            [](const T& t) {
                QStringList texts;
                for (const CategoryRule& rule : t.lib().rules)
                    texts.append(rule.contains);
                return texts;
            },
            u"Ola"_s },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        QWidget* window = c.open(*this);
        const QStringList before = c.records(*this);
        auto* button = window->findChild<QAbstractButton*>(c.find);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        Typist::key(button, Qt::Key_Space);
        // Each key goes where the keyboard is, as the window system sends it.
        for (const QChar key : c.typed) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(target, key.toLatin1());
            Typist::settle();
        }
        EXPECT_EQ(str(c.records(*this).join(u" | "_s)), str((before + QStringList { c.added }).join(u" | "_s)));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(str(Typist::shown(focus)), str(c.typed)) << "the keys went to " << qPrintable(focus->objectName());
        if (c.linked) {
            EXPECT_EQ(str(c.linked(*this)), str(c.added));
        }
        // In sight: inside every scrolled column that holds it.
        for (QWidget* up = focus->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                const QRect shown(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
                EXPECT_TRUE(area->viewport()->rect().contains(shown)) << qPrintable(area->objectName());
            }
        }
    }
}

// A record made from a menu or a shortcut, wherever the keyboard was (here on the home screen), has
// its editor take the keyboard on its first field, so the next keys fill it in.
TEST_F(TypingTest, ANewRecordTakesTheKeyboard)
{
    const auto focused = [this] { return m_root->window()->focusWidget(); };
    const auto fromHome = [this](const std::function<void()>& make) {
        reset();
        m_model->screenState().setScreen(Screen::vorra);
        Typist::settle();
        m_root->setFocus(Qt::OtherFocusReason);
        make();
        Typist::settle();
    };

    fromHome([this] { ExpenseActions::newExpense(*m_model); });
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), u"vendorField"_s);
    const QUuid expense = *m_model->selection().selectedExpense();
    Typist::type(focused(), u"Blue Tokai"_s);
    EXPECT_EQ(lib().expense(expense)->vendor, u"Blue Tokai"_s);

    fromHome([this] { DocumentActions::newDocument(*m_model, DocKind::invoice); });
    EXPECT_TRUE(focusIn<InvoicesView>()) << focused();

    // A new record's default first text is selected, so the keys that follow replace it: File ›
    // New Client, the "+" of each tab of the clients screen, a new trip.
    fromHome([this] { ClientActions::newClient(*m_model); });
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), u"clientName"_s);
    Typist::type(focused(), u"Chirag Traders"_s);
    EXPECT_EQ(str(lib().client(m_model->selection().selectedClient())->name), "Chirag Traders");

    fromHome([this] { ExpenseActions::newExpense(*m_model, true); });
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), u"vendorField"_s);
    Typist::type(focused(), u"Airport run"_s);
    EXPECT_EQ(str(lib().expense(m_model->selection().selectedExpense())->vendor), "Airport run");

    auto* clients = m_root->findChild<ClientsView*>();
    for (const ClientsTab tab : { ClientsTab::clients, ClientsTab::catalogue }) {
        reset();
        m_model->screenState().setScreen(Screen::clients);
        clients->setTab(tab);
        Typist::settle();
        const qsizetype items = lib().items.size();
        QTest::mouseClick(child<VorraButton>(clients, u"addRecord"_s), Qt::LeftButton);
        Typist::settle();
        ASSERT_NE(focused(), nullptr);
        Typist::type(focused(), u"Monsoon Tea"_s);
        if (tab == ClientsTab::clients) {
            EXPECT_EQ(str(lib().client(m_model->selection().selectedClient())->name), "Monsoon Tea");
        } else {
            ASSERT_EQ(lib().items.size(), items + 1);
            EXPECT_EQ(str(lib().items.last().name), "Monsoon Tea");
        }
    }
}
