/*
 * Builds a plain message sheet: one wrapping label with the text the Sheet carries, and a single
 * button that accepts the dialog.
 */
#include "BankResultSheet.h"

#include "SheetFrame.h"

#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kBankResultWidth = 420;
} // namespace

BankResultSheet::BankResultSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kBankResultWidth, QString(), QString(), parent)
{
    // Title and subtitle are passed empty above, so this label is all the sheet says.
    auto* text = new ThemedLabel(sheet.text, Theme::Typo::body(), Theme::ink);
    text->setObjectName(u"result"_s);
    text->setWordWrap(true);
    frame()->addItem(text);

    VorraButton* done = makePrimaryButton(u"Done"_s);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    frame()->addItem(buttonRow({ done }));
    refreshNow();
}
