#include "BankView.h"

#include "AppModel/BankSuggestions.h"
#include "BankLineModel.h"
#include "BankListView.h"

#include "AppModel/AppModel.h"
#include "AppModel/BankActions.h"
#include "AppModel/BankMatching.h"
#include "AppModel/BookFigures.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/StatementImport.h"
#include "Fields/SegmentPicker.h"
#include "Money/MoneyFormat.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/EmptyState.h"
#include "Views/MeasuredColumn.h"
#include "Views/PageHeader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

BankView::BankView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
    , m_suggestions(model.bookFigures().bankSuggestions())
    , m_lines(std::make_unique<BankLineModel>())
{
    watch(&OpenBooks::of(m_model), &OpenBooks::libChanged);
    watch(&ScreenState::of(m_model), &ScreenState::bankFilterChanged);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* trailing = new QWidget;
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_match = new VorraButton(VorraButton::Kind::secondary, u"Match the Obvious Ones"_s);
    m_match->setObjectName(u"matchObvious"_s);
    connect(m_match, &VorraButton::clicked, this, [this] { BankActions::matchObvious(m_model); });
    // While the links are looked for, the button says so, as wide as ever, and takes no second press.
    m_match->setMinimumWidth(m_match->sizeHint().width());
    connect(&BankMatching::of(m_model), &BankMatching::runningChanged, this, &BankView::showMatching);
    showMatching();
    m_import = new VorraButton(VorraButton::Kind::primary, u"Import Statement\u2026"_s);
    m_import->setObjectName(u"importStatement"_s);
    m_import->setSymbol(u"tray.and.arrow.down"_s);
    connect(m_import, &VorraButton::clicked, this, [this] { StatementImport::importStatement(m_model); });
    buttons->addWidget(m_match);
    buttons->addWidget(m_import);
    // In the smallest window, beside both buttons, the shorter subtitle says the same.
    column->addWidget(new PageHeader(u"Bank"_s,
        u"Import a statement and Vorra pairs each line with an expense or an invoice payment"_s, trailing, nullptr,
        u"Vorra pairs each statement line with an expense or a payment"_s));

    auto* tabRow = new QHBoxLayout;
    m_tabs = new SegmentPicker;
    m_tabs->setObjectName(u"bankTabs"_s);
    m_tabs->setAccessibleName(u"Show"_s);
    connect(m_tabs, &SegmentPicker::selectionChosen, this, [this](int index) {
        if (index >= 0 && index < BankFilters::all().size())
            ScreenState::of(m_model).setBankFilter(BankFilters::all().at(index));
    });
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    m_summary = new ThemedLabel(QString(), Theme::Typo::small(), Theme::ink2);
    m_summary->setObjectName(u"bankSummary"_s);
    tabRow->addWidget(m_summary);
    auto* tabColumn = new MeasuredColumn;
    tabColumn->setContentsMargins(24, 0, 24, 10);
    tabColumn->addLayout(tabRow);
    column->addLayout(tabColumn);

    m_content = new QStackedWidget;
    m_list = new BankListView(m_model, *m_lines, m_suggestions);
    connect(&m_suggestions, &BankSuggestions::suggestionsReady, m_list, &BankListView::suggestionsReady);
    m_list->setObjectName(u"bankLines"_s);
    m_content->addWidget(m_list);
    column->addWidget(m_content, 1);

    refresh();
}

BankView::~BankView()
{
    delete m_content; // the list goes before its model
}

QStringList BankView::tabTitles(qint64 openCount)
{
    return { u"To match ("_s + QString::number(openCount) + u')', u"Matched"_s, u"All"_s };
}

QString BankView::summary(const Library& library, BankFilter tab)
{
    qint64 in = 0;
    qint64 out = 0;
    for (const BankTransaction& line : library.transactions) {
        if (!BankLineModel::shows(tab, line))
            continue;
        if (line.amount > 0)
            in += line.amount;
        else
            out -= line.amount;
    }
    const Currency home = library.home();
    return u"In "_s + MoneyFormat::string(in, home) + u" \u00B7 Out "_s + MoneyFormat::string(out, home);
}

void BankView::showMatching()
{
    const bool running = BankMatching::of(m_model).running();
    m_match->setText(running ? u"Matching\u2026"_s : u"Match the Obvious Ones"_s);
    m_match->setEnabled(!running);
}

void BankView::refresh()
{
    const Library& library = OpenBooks::of(m_model).lib();
    const BankFilter tab = ScreenState::of(m_model).bankFilter();
    const qint64 open = m_model.bookFigures().openBankLines();
    m_match->setVisible(open > 0);
    // Without a line, the placeholder's own button is the one way in.
    m_import->setVisible(!library.transactions.isEmpty());
    const QStringList titles = tabTitles(open);
    if (m_tabs->items() != titles)
        m_tabs->setItems(titles);
    m_tabs->setSelection(int(BankFilters::all().indexOf(tab)));
    m_summary->setTextIfChanged(summary(library, tab));

    // The suggestions under the lines need the books indexed: unless that was begun already, it is
    // done at a low priority while the cards are drawn without them, and they come when it is in.
    if (!library.transactions.isEmpty())
        m_suggestions.prepareInBackground(library);
    m_lines->refresh(library, tab);
    m_list->booksChanged();
    if (library.transactions.isEmpty()) {
        showPlaceholder(u"building.columns"_s, u"No statements yet"_s,
            u"Export a statement from your bank\u2019s website as CSV, OFX or QIF (or use Gridform to turn a PDF "
            u"statement into CSV), then import it or drop it here. Nothing is uploaded."_s,
            true);
    } else if (m_lines->rowCount() == 0) {
        if (tab == BankFilter::toMatch)
            showPlaceholder(u"checkmark.circle"_s, u"Everything is matched"_s,
                u"Every bank line is paired with an expense or a payment, or set aside."_s, false);
        else
            showPlaceholder(u"checkmark.circle"_s, u"Nothing here"_s, QString(), false);
    } else {
        if (m_placeholder) {
            m_content->removeWidget(m_placeholder);
            m_placeholder->deleteLater();
            m_placeholder = nullptr;
            m_placeholderKey.clear();
        }
        m_content->setCurrentWidget(m_list);
        m_list->viewport()->update();
    }
}

void BankView::showPlaceholder(const QString& symbol, const QString& title, const QString& message, bool import)
{
    if (m_placeholder && m_placeholderKey == title)
        return;
    if (m_placeholder) {
        m_content->removeWidget(m_placeholder);
        m_placeholder->deleteLater();
    }
    m_placeholderKey = title;
    m_placeholder = new EmptyState(symbol, title, message,
        import ? std::optional<QString>(u"Import Statement\u2026"_s) : std::nullopt,
        import ? std::function<void()>([this] { StatementImport::importStatement(m_model); })
               : std::function<void()>());
    m_placeholder->setObjectName(u"bankEmpty"_s);
    // The last line matched or set aside from the keyboard: the keyboard goes to the words that say
    // so, not to whatever follows the list.
    const QWidget* focus = QApplication::focusWidget();
    const bool listHadKeyboard = focus && (focus == m_list || m_content->isAncestorOf(focus));
    m_content->addWidget(m_placeholder);
    // Shown before the list hides, so that the keyboard goes from the list straight to the words:
    // a list that hid with the keyboard would hand it on to its neighbour first, and a screen
    // reader would read each control it passed.
    if (listHadKeyboard) {
        m_placeholder->show();
        m_placeholder->takeKeyboard();
    }
    m_content->setCurrentWidget(m_placeholder);
}

QWidget* BankView::entryStop() const
{
    return m_list;
}
