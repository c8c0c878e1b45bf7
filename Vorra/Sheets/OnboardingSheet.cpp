/*
 * Gathers the first-run answers in m_answers and writes them to the books only through start().
 * The controls' handlers each change one field of it, and showAnswers() sets the controls, the
 * visible rows and the "Start" button from the struct, which makes m_answers the one place to look
 * for the current state. The constructor takes the region and currency from the books before
 * showAnswers() runs, and build() must come before it too, since it writes to the widgets.
 */
#include "OnboardingSheet.h"
#include "AppModel/OpenBooks.h"

#include "AppModel/AppModel.h"
#include "AppModel/SettingsActions.h"
#include "SheetFrame.h"
#include "SheetParts.h"

#include "Fields/CurrencyPicker.h"
#include "Fields/KField.h"
#include "Fields/PopUpPicker.h"
#include "Fields/SegmentPicker.h"
#include "Fields/TaxIDField.h"
#include "Pieces/ThemedLabel.h"
#include "Views/Row.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kOnboardingWidth = 520;
constexpr int kOnboardingLabelWidth = 110;
constexpr int kBasedInWidth = 200;
constexpr int kTaxNameWidth = 140;
} // namespace

OnboardingSheet::OnboardingSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kOnboardingWidth, u"Set up your vorra"_s,
        u"Two minutes now, and every invoice prints correctly. Everything stays on this computer."_s, parent)
{
    // Where the books already stand: a new library takes the machine's region and currency.
    m_answers.india = OpenBooks::of(this->model()).lib().business.isIndia();
    m_answers.currency = OpenBooks::of(this->model()).lib().business.homeCurrency;
    build();
    // Fills the controls from the answers just read; this class has no refresh() of its own that
    // would do it.
    showAnswers();
    refreshNow();
}

void OnboardingSheet::build()
{
    QVBoxLayout* column = SheetParts::column(12);

    m_name = new KField(u"As it should appear on invoices"_s);
    m_name->setObjectName(u"businessName"_s);
    connect(m_name, &KField::textEdited, this, [this](const QString& text) {
        m_answers.name = text;
        // "Start" depends on the name alone, so it is enabled or disabled with each edit here; a
        // name of only spaces leaves it disabled.
        showAnswers();
    });
    column->addWidget(new Row(u"Business name"_s, kOnboardingLabelWidth, m_name));

    m_basedIn = new SegmentPicker;
    m_basedIn->setObjectName(u"basedIn"_s);
    m_basedIn->setItems({ u"India"_s, u"Elsewhere"_s });
    // The fixed widths keep both segments equal whatever their titles: (200 - 6) / 2 gives 97
    // each, and twice 97 plus the 6 makes 200 again.
    const int segment = (kBasedInWidth - 6) / 2; // the trough's padding and the gap between
    m_basedIn->segment(0)->setFixedWidth(segment);
    m_basedIn->segment(1)->setFixedWidth(segment);
    connect(m_basedIn, &SegmentPicker::selectionChosen, this, [this](int index) {
        // Index 0 is India, the same order as the items above and as showAnswers() uses the other
        // way round. Switching only hides rows, so answers already given on the other side are
        // kept.
        m_answers.india = index == 0;
        showAnswers();
        fitHeight();
    });
    column->addWidget(new Row(u"Based in"_s, kOnboardingLabelWidth, m_basedIn));

    m_registered = new QCheckBox(u"Registered for GST"_s);
    m_registered->setObjectName(u"registered"_s);
    connect(m_registered, &QAbstractButton::clicked, this, [this](bool on) {
        m_answers.registered = on;
        showAnswers();
        fitHeight();
    });
    m_gstRow = new Row(u"GST"_s, kOnboardingLabelWidth, m_registered);
    column->addWidget(m_gstRow);

    m_gstin = new TaxIDField(TaxIDField::Check::gstin, TextRules::ruleOf(&Business::taxID), u"27ABCDE1234F1Z5"_s);
    m_gstin->setObjectName(u"gstin"_s);
    connect(m_gstin, &TaxIDField::textEdited, this, [this](const QString& text) {
        // The GSTIN decides neither which rows show nor whether "Start" is enabled, so
        // showAnswers() is not needed here.
        m_answers.gstin = text;
        fitHeight(); // the verdict under the field comes and goes
    });
    m_gstinRow = new Row(u"GSTIN"_s, kOnboardingLabelWidth, m_gstin);
    column->addWidget(m_gstinRow);

    m_currency = new CurrencyPicker;
    m_currency->setObjectName(u"currency"_s);
    connect(m_currency, &CurrencyPicker::codeChosen, this, [this](const QString& code) { m_answers.currency = code; });
    m_currencyRow = new Row(u"Currency"_s, kOnboardingLabelWidth, m_currency);
    column->addWidget(m_currencyRow);

    m_taxName = new PopUpPicker(kTaxNameWidth);
    m_taxName->setObjectName(u"taxName"_s);
    m_taxName->setFixedWidth(kTaxNameWidth);
    // Each name is both the entry's title and its tag, so currentTag() gives back the very string
    // that applyTo() compares with "None" and "VAT".
    for (const QString& name : OnboardingAnswers::taxNames())
        m_taxName->addTagged(name, name);
    connect(m_taxName, &QComboBox::activated, this, [this] { m_answers.taxName = m_taxName->currentTag(); });
    m_taxNameRow = new Row(u"Tax name"_s, kOnboardingLabelWidth, m_taxName);
    column->addWidget(m_taxNameRow);

    column->addWidget(SheetParts::smallText(
        u"You can add your logo, bank and UPI details, numbering and categories in Settings later."_s, Theme::ink3));
    frame()->addItem(column);

    VorraButton* sample = makeButton(VorraButton::Kind::quiet, u"Explore Sample Books"_s);
    sample->setObjectName(u"exploreSample"_s);
    connect(sample, &QAbstractButton::clicked, this, [this] { model().openSample(); });
    VorraButton* startButton = makePrimaryButton(u"Start"_s);
    connect(startButton, &QAbstractButton::clicked, this, &OnboardingSheet::start);
    QHBoxLayout* row = buttonRow({ startButton });
    // Put in at index 0, ahead of everything buttonRow() has laid out.
    row->insertWidget(0, sample);
    frame()->addItem(row);
}

void OnboardingSheet::showAnswers()
{
    m_name->setText(m_answers.name);
    m_basedIn->setSelection(m_answers.india ? 0 : 1);
    // setChecked() does not emit clicked, so setting the box from the answer does not run its
    // handler again.
    m_registered->setChecked(m_answers.registered);
    m_gstin->setText(m_answers.gstin);
    m_currency->setCode(m_answers.currency);
    m_taxName->selectTag(m_answers.taxName);

    m_gstRow->setVisible(m_answers.india);
    // Needs both answers: the box may still be ticked from before when the user moves to
    // "Elsewhere", and the GSTIN row must then go as well.
    m_gstinRow->setVisible(m_answers.india && m_answers.registered);
    m_currencyRow->setVisible(!m_answers.india);
    m_taxNameRow->setVisible(!m_answers.india);
    setPrimaryEnabled(m_answers.canStart(), u"Start needs the business’s name."_s);
}

void OnboardingSheet::start()
{
    // Checked here as well as on the button, so that a blank name is not written whichever way
    // this is called.
    if (!m_answers.canStart())
        return;
    // One write of the books, then the reports' year under the start month as it now stands, then
    // the file written before the sheet goes.
    SettingsActions::finishOnboarding(model(), [this](Business& business) { m_answers.applyTo(business); });
    accept();
}
