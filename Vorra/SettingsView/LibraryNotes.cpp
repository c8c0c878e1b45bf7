/*
 * Supplies a fixed paragraph chosen by NetworkUse and a single button that switches between the
 * sample books and the user's own. The paragraph is set once at construction, whereas the button's
 * text is renewed by refresh() whenever the sample flag changes. Both the button's text and its
 * action come from OpenBooks::isSample(), so they follow the same state.
 */
#include "LibraryNotes.h"

#include "AppModel/AppModel.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Typo.h"

using namespace Qt::Literals::StringLiterals;

QString PrivacySection::text(NetworkUse network)
{
    const QString offline
        = u"Vorra has no account and no server. Receipts are read with on-device text recognition. "_s;
    switch (network) {
    case NetworkUse::none:
        return offline + u"This build of Vorra makes no requests over the network."_s;
    case NetworkUse::updateChecks:
        return offline + u"Checking for updates is the only request Vorra makes over the network."_s;
    }
    // Reached only by a value outside the two enumerators. The switch has no default, so a
    // compiler can warn when an enumerator is added without its sentence.
    return offline;
}

PrivacySection::PrivacySection(NetworkUse network, QWidget* parent)
    : FormSection(u"Privacy"_s, parent)
{
    setObjectName(u"privacySection"_s);
    auto* paragraph = new ThemedLabel(text(network), Theme::font(12, QFont::Normal), Theme::ink2);
    paragraph->setObjectName(u"privacyNote"_s);
    paragraph->setWordWrap(true);
    addWide(paragraph);
}

SampleBooksSection::SampleBooksSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Sample books"_s, parent)
    , m_button(new VorraButton(VorraButton::Kind::secondary, {}))
{
    setObjectName(u"sampleBooksSection"_s);
    m_button->setObjectName(u"sampleBooks"_s);
    m_button->setAutoDefault(false);
    addButtons({ m_button });
    // The direction is decided at the click from the books open then, not from the button's text,
    // which may still be waiting for a scheduled refresh.
    connect(m_button, &VorraButton::clicked, this, [this] {
        if (OpenBooks::of(this->model()).isSample())
            this->model().leaveSample();
        else
            this->model().openSample();
    });
    connect(&OpenBooks::of(model), &OpenBooks::isSampleChanged, this, &SampleBooksSection::scheduleRefresh);
    refresh();
}

void SampleBooksSection::refresh()
{
    m_button->setText(OpenBooks::of(model()).isSample() ? u"Leave Sample Books"_s : u"Explore Sample Books…"_s);
}
