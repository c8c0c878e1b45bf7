/*
 * Sends made-up drag events to the window and to a text field in it, and checks what becomes of
 * dragged files: which count as files, who accepts them, what the window shows meanwhile and what
 * a drop imports. The fixture delivers the events at once, so the accepted flag and the model's
 * drop state can be read straight after; the rail's slot is read once the window has settled, and
 * the import is waited for. Colours are compared by contrast ratio, to show that the veil really
 * covers what lies under it.
 */
#include "ShellTestSupport.h"

#include "RootView/CoinSlot.h"
#include "RootView/DropVeil.h"
#include "RootView/Rail.h"
#include "RootView/ScreenStack.h"
#include "RootView/ToastOverlay.h"
#include "Views/DraggedFiles.h"
#include "Views/ToastView.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// An entry with "://" in it goes in as a web address, anything else as a local file, so one list
// can mix both. The caller has to keep the result until its last event is sent, as the drag events
// hold only a plain pointer to it.
std::unique_ptr<QMimeData> filesMime(const QStringList& paths)
{
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(path.contains(u"://"_s) ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// How far apart two colours stand for the eye, as the contrast ratio of their relative luminances
// (1 for the same, 21 for black on white); text below about 1.1 can no longer be read.
double contrast(const QColor& a, const QColor& b)
{
    // The channels are stored on a curve, so they are made linear before they are weighted and
    // summed.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter, and the 0.05
    // keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(DraggedFiles, AreTheLocalOnesSortedByNameCapitalsFirst)
{
    const auto mime
        = filesMime({ u"/x/b.jpg"_s, u"/y/B.jpg"_s, u"/z/a.png"_s, u"https://example.com/c.pdf"_s, u"/w/A.pdf"_s });
    EXPECT_TRUE(DraggedFiles::hasFiles(mime.get()));
    // The folders differ so that sorting by whole path would show: that would put /x/b.jpg second.
    // By name, with capitals first, it comes last, after a.png.
    EXPECT_EQ(
        DraggedFiles::files(mime.get()), (QStringList { u"/w/A.pdf"_s, u"/y/B.jpg"_s, u"/z/a.png"_s, u"/x/b.jpg"_s }));
    EXPECT_FALSE(DraggedFiles::hasFiles(filesMime({ u"https://example.com/c.pdf"_s }).get()));
    QMimeData text;
    // A path given as plain text is still text: only local file URLs count as files.
    text.setText(u"/x/b.jpg"_s);
    EXPECT_FALSE(DraggedFiles::hasFiles(&text));
}

class FileDropTest : public ShellTest {
protected:
    // Handles one event at the middle of the target before it returns. Any type other than enter,
    // move and drop is sent as a leave, which carries no data, so `mime` may then be null.
    void drag(QWidget* target, QEvent::Type type, const QMimeData* mime)
    {
        const QPoint at = target->rect().center();
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
            m_accepted = event.isAccepted();
        } else if (type == QEvent::DragMove) {
            QDragMoveEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
            m_accepted = event.isAccepted();
        } else if (type == QEvent::Drop) {
            QDropEvent event(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
            m_accepted = event.isAccepted();
        } else {
            QDragLeaveEvent event;
            QApplication::sendEvent(target, &event);
        }
    }

    // The answer to the last enter, move or drop; a leave does not change it.
    bool m_accepted = false;
};

TEST_F(FileDropTest, ADragOfFilesVeilsTheWindowUntilItLeaves)
{
    RootView& view = root();
    auto* veil = child<DropVeil>(&view, u"dropVeil"_s);
    auto* slot = child<CoinSlot>(&view, u"rail.slot"_s);
    const auto mime = filesMime({ tempPath(u"r.pdf"_s) });
    drag(&view, QEvent::DragEnter, mime.get());
    EXPECT_TRUE(m_accepted);
    EXPECT_TRUE(m_model->screenState().dropTargeted());
    EXPECT_TRUE(veil->isShown());
    settle();
    EXPECT_TRUE(slot->isActive());
    EXPECT_EQ(slot->headline(), u"Let go to file it"_s);
    EXPECT_EQ(slot->slipLift(), 2);

    drag(&view, QEvent::DragLeave, nullptr);
    EXPECT_FALSE(m_model->screenState().dropTargeted());
    EXPECT_FALSE(veil->isShown());
    settle();
    EXPECT_EQ(slot->headline(), u"Drop receipts here"_s);

    // Text and web addresses are not files: the window does not take them.
    QMimeData text;
    text.setText(u"hello"_s);
    drag(&view, QEvent::DragEnter, &text);
    EXPECT_FALSE(m_accepted);
    EXPECT_FALSE(m_model->screenState().dropTargeted());
}

// The veil hides the window under it in both looks: a patch of the colour farthest from the paper
// stands out from the veil's paper by no more than a trace, and a toast that comes up during the
// drag goes under it.
TEST_F(FileDropTest, TheVeilHidesWhatIsUnderIt)
{
    for (Theme::Appearance look : { Theme::Appearance::light, Theme::Appearance::dark }) {
        m_root.reset();
        RootView& view = root(look);
        const QColor paper = Theme::color(Theme::paper, look);
        // Owned by the screens, so it goes with the window when the next round resets it.
        auto* patch = new QWidget(child<ScreenStack>(&view, u"screens"_s));
        QPalette palette = patch->palette();
        palette.setColor(QPalette::Window, look == Theme::Appearance::light ? Qt::black : Qt::white);
        patch->setPalette(palette);
        patch->setAutoFillBackground(true);
        patch->setGeometry(20, 20, 160, 60);
        // A child added to a parent already on the screen stays hidden until it is shown.
        patch->show();
        patch->raise();

        auto* veil = child<DropVeil>(&view, u"dropVeil"_s);
        const auto mime = filesMime({ tempPath(u"r.pdf"_s) });
        drag(&view, QEvent::DragEnter, mime.get());
        m_model->toast().show(u"Filed 2 receipts"_s, u"checkmark"_s);
        auto* overlay = child<ToastOverlay>(&view, u"toastOverlay"_s);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(veil->graphicsEffect());
        // Until the veil is fully opaque and the toast has stopped moving, a sampled pixel could
        // still be a mixture.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay->isAnimating() && fade->opacity() == 1; }, kPatientMs));

        // Were the paper pure white, with a luminance of 1, the sampled pixel would have to stay
        // above 1.05 / 1.05 - 0.05 = 0.95; an uncovered black patch would give 21.
        EXPECT_LT(contrast(pixelAt(patch, patch->rect().center()), paper), 1.05);
        auto* toast = child<ToastView>(&view, u"toast"_s);
        // A toast that never came up would pass the colour check below without proving anything.
        ASSERT_TRUE(toast->isVisible());
        EXPECT_LT(contrast(pixelAt(toast, toast->capsuleRect().center()), paper), 1.05);

        // The model outlives the window, so the drag and the toast are ended here, or the dark
        // round would begin with them.
        drag(&view, QEvent::DragLeave, nullptr);
        m_model->toast().dismiss();
    }
}

// QMimeData offers its URLs as text too, so a line edit left to itself would accept the file and
// insert its address. The field staying empty shows that the drop went to the window instead.
TEST_F(FileDropTest, ATextFieldPassesADraggedFileToTheWindow)
{
    RootView& view = root();
    auto* field = new QLineEdit(child<ScreenStack>(&view, u"screens"_s));
    field->setGeometry(10, 10, 200, 24);
    field->show();
    const auto mime = filesMime({ tempPath(u"receipt.pdf"_s) });
    drag(field, QEvent::DragEnter, mime.get());
    EXPECT_TRUE(m_accepted);
    EXPECT_TRUE(m_model->screenState().dropTargeted());
    drag(field, QEvent::DragMove, mime.get());
    drag(field, QEvent::Drop, mime.get());
    EXPECT_FALSE(m_model->screenState().dropTargeted());
    settle();
    EXPECT_EQ(field->text(), QString());

    // Plain text still drops into the field as usual.
    QMimeData text;
    text.setText(u"hello"_s);
    drag(field, QEvent::DragEnter, &text);
    EXPECT_TRUE(m_accepted);
    // Accepted while the window is not targeted: the field itself took the text.
    EXPECT_FALSE(m_model->screenState().dropTargeted());
}

TEST_F(FileDropTest, DroppedStatementsAreImportedAndTheOtherFilesIgnored)
{
    RootView& view = root();
    const QString data = QStringLiteral(VORRA_TEST_DATA "/statements/");
    const auto mime
        = filesMime({ tempPath(u"receipt.pdf"_s), data + u"quicken.qif"_s, data + u"icici-withdrawal-deposit.csv"_s });
    drag(&view, QEvent::DragEnter, mime.get());
    drag(&view, QEvent::Drop, mime.get());
    EXPECT_TRUE(m_accepted);
    EXPECT_TRUE(m_model->books().lib().transactions.isEmpty()); // handled once the drop has returned
    // Names each source file once, however many lines of the books came from it.
    const auto sources = [this] {
        QStringList names;
        for (const BankTransaction& line : m_model->books().lib().transactions) {
            if (!names.contains(line.source))
                names.append(line.source);
        }
        names.sort(); // the books keep their lines newest first, whatever file they came from
        return names;
    };
    // Both statements were imported, and told of in one message; the receipt was not read.
    const QStringList imported { u"icici-withdrawal-deposit.csv"_s, u"quicken.qif"_s };
    // The message is the sign that the import is done, and the wait is fatal because the message
    // is read just below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_model->toast().current().has_value(); }, kPatientMs));
    EXPECT_EQ(sources(), imported);
    // One " added from " for each statement, so a count of two means that the single message tells
    // of both.
    EXPECT_EQ(m_model->toast().current()->text.count(u" added from "_s), 2)
        << m_model->toast().current()->text.toStdString();
    EXPECT_EQ(m_model->screenState().screen(), Screen::bank);
    // No expense and no scan under way: the receipt dropped along with the statements started
    // nothing.
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    EXPECT_EQ(m_model->screenState().scanning(), 0);
}
