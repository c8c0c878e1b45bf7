#pragma once

// The folder chooser a bundle asks for: the program's own, on the screen as a person meets it. The
// person chooses a folder of their own in it, with a click on «Choose», once the keys of the press
// that opened it are over. No key of that press chooses there, for it came on the screen after the
// press began: a Return still held or pressed again would take its first folder.

#include "Keys.h"

#include "Platform/DesktopHooks.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace WaysIn {

std::optional<QString> WaysInAtRandom::chooseFolder(const QString& prompt)
{
    const QString mine = scratch(u"bundle "_s + QString::number(++m_chosen));
    QDir().mkpath(mine);
    bool answered = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser || !Typist::onScreen(chooser) || KeyRun::playing())
            return;
        QPushButton* choose = nullptr;
        for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text().remove(u'&') == u"Choose"_s)
                choose = button;
        }
        if (!choose)
            return;
        answer.stop();
        answered = true;
        // What the keys of the press put in it, the person takes out again.
        auto* name = chooser->findChild<QLineEdit*>(u"fileNameEdit"_s);
        if (name && !name->text().isEmpty()) {
            fail(u"a key of the press that opened the folder chooser typed \u00AB"_s + readable(name->text())
                + u"\u00BB into it"_s);
            name->clear();
        }
        chooser->setDirectory(mine);
        QTest::mouseClick(choose, Qt::LeftButton);
    });
    answer.start();
    const std::optional<QString> chosen = DesktopHooks::folderPanel(prompt);
    answer.stop();
    const QString what = chosen ? u"chose \u00AB"_s + *chosen + u"\u00BB"_s : u"called it off"_s;
    if (!answered)
        fail(u"the folder chooser closed before the person chose in it: a key of the press that opened it "_s + what);
    else if (chosen && QFileInfo(*chosen).canonicalFilePath() != QFileInfo(mine).canonicalFilePath())
        fail(u"the folder chooser "_s + what + u", where the person chose \u00AB"_s + mine + u"\u00BB"_s);
    if (chosen)
        m_folders.append(*chosen);
    return chosen;
}

} // namespace WaysIn

} // namespace
