#include "ShellTestSupport.h"

#include "RootView/CoinSlot.h"
#include "RootView/DropVeil.h"
#include "RootView/Rail.h"
#include "RootView/ScreenStack.h"
#include "Views/DraggedFiles.h"

#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<QMimeData> filesMime(const QStringList& paths)
{
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(path.contains(u"://"_s) ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

} // namespace

TEST(DraggedFiles, AreTheLocalOnesSortedByNameCapitalsFirst)
{
    const auto mime
        = filesMime({ u"/x/b.jpg"_s, u"/y/B.jpg"_s, u"/z/a.png"_s, u"https://example.com/c.pdf"_s, u"/w/A.pdf"_s });
    EXPECT_TRUE(DraggedFiles::hasFiles(mime.get()));
    EXPECT_EQ(
        DraggedFiles::files(mime.get()), (QStringList { u"/w/A.pdf"_s, u"/y/B.jpg"_s, u"/z/a.png"_s, u"/x/b.jpg"_s }));
    EXPECT_FALSE(DraggedFiles::hasFiles(filesMime({ u"https://example.com/c.pdf"_s }).get()));
    QMimeData text;
    text.setText(u"/x/b.jpg"_s);
    EXPECT_FALSE(DraggedFiles::hasFiles(&text));
}

class FileDropTest : public ShellTest {
protected:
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
    const auto sources = [this] {
        QStringList names;
        for (const BankTransaction& line : m_model->books().lib().transactions) {
            if (!names.contains(line.source))
                names.append(line.source);
        }
        names.sort(); // the books keep their lines newest first, whatever file they came from
        return names;
    };
    // Both statements were imported; the receipt was not read.
    const QStringList imported { u"icici-withdrawal-deposit.csv"_s, u"quicken.qif"_s };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sources() == imported; }, 10000));
    EXPECT_EQ(sources(), imported);
    EXPECT_EQ(m_model->screenState().screen(), Screen::bank);
    EXPECT_TRUE(m_model->books().lib().expenses.isEmpty());
    EXPECT_EQ(m_model->screenState().scanning(), 0);
}
