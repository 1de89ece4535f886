#include "base/MsgBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The width of the box MsgBox shows, read while it waits for its answer.
int shownWidth(const QString& text, const QString& title)
{
    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    MsgBox(text, vbOKOnly, title);
    return width;
}

// However short its text, a box leaves its title whole beside the title bar's icon and buttons:
// a window manager cuts a title wider than the box to its first letter.
TEST(MessageBox, AShortBoxIsWideEnoughForItsWholeTitle)
{
    for (const QString title : {QStringLiteral("Corvanta"), QStringLiteral("HEMODIALYSIS UNIT REGISTRATION MESSAGE")}) {
        SCOPED_TRACE(title.toStdString());
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(shownWidth(QStringLiteral("Code Not Exist!!!"), title),
                  QFontMetrics(bold).horizontalAdvance(title) + 150);
    }
}

} // namespace
