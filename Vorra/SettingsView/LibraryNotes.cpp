#include "LibraryNotes.h"

#include "AppModel/AppModel.h"
#include "Theme/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Theme/VorraButton.h"

using namespace Qt::Literals::StringLiterals;

const QString& PrivacySection::text()
{
    static const QString paragraph = u"Vorra has no account and no server. Receipts are read with on-device text "
                                     u"recognition. Checking for updates is the only request Vorra makes over the "
                                     u"network."_s;
    return paragraph;
}

PrivacySection::PrivacySection(QWidget* parent)
    : FormSection(u"Privacy"_s, parent)
{
    setObjectName(u"privacySection"_s);
    auto* paragraph = new ThemedLabel(text(), Theme::font(12, QFont::Normal), Theme::ink2);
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
