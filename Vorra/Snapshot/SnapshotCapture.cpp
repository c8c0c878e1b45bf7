#include "SnapshotWait.h"
#include "Snapshotter.h"

#include "AppModel/AppModel.h"
#include "Pieces/Surfaces.h"
#include "Theme/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString pictureFile(const QString& out, const QString& scene, const QString& suffix)
{
    return QDir(out).filePath(scene + u'-' + suffix + u".png"_s);
}

// Written plainly over any file of the name; a picture that cannot be written leaves no file.
void writePicture(const QPixmap& picture, const QString& path)
{
    if (picture.isNull())
        return;
    QImageWriter writer(path, "png");
    if (!writer.write(picture.toImage()))
        QFile::remove(path);
}

// The stage a sheet or settings tab is drawn on: the paper colour under the view, nothing else.
class Stage : public Surface {
public:
    explicit Stage(QWidget* view)
        : Surface(Theme::paper)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
    }
};

} // namespace

namespace Snapshotter {

void shot(
    const QString& scene, double wait, const std::function<void()>& setUp, const QString& out, const QString& suffix)
{
    AppModel::shared().toast().dismiss();
    setUp();
    if (!wanted(scene))
        return;
    SnapshotWait::seconds(wait);
    QWidget* window = mainWindow();
    if (!window)
        return;
    writePicture(window->grab(), pictureFile(out, scene, suffix));
}

void render(QWidget* view, const QString& scene, const QString& suffix, const QString& out)
{
    if (!wanted(scene)) {
        delete view;
        return;
    }
    // A dialog drawn inside the stage is a plain child widget there.
    view->setWindowFlags(Qt::Widget);
    auto stage = std::make_unique<Stage>(view);
    stage->adjustSize();
    stage->resize(stage->sizeHint().expandedTo(stage->minimumSizeHint()));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        stage->move(screen->availableGeometry().center() - stage->rect().center());
    stage->show();
    SnapshotWait::seconds(0.8);
    writePicture(stage->grab(), pictureFile(out, scene, suffix));
    stage->hide();
}

} // namespace Snapshotter
