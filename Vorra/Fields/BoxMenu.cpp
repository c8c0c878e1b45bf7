#include "BoxMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace BoxMenu {

void popUp(QLineEdit* box, const QContextMenuEvent& event, const std::function<void()>& paste)
{
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt names its items only in later versions: the item is known by its words too.
    for (QAction* item : menu->actions()) {
        if (item->objectName() == u"edit-paste"_s || item->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
            auto* pasting = new QAction(item->text(), menu);
            pasting->setEnabled(item->isEnabled());
            QObject::connect(pasting, &QAction::triggered, box, paste);
            menu->insertAction(item, pasting);
            menu->removeAction(item);
        }
    }
    menu->popup(event.globalPos());
}

} // namespace BoxMenu
