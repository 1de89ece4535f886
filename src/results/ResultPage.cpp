/*
 * Makes the labels and text boxes of the result pages through the caller's ControlBuilder, and
 * gives the tabs one checked way to the nursing result component.
 */
#include "results/ResultPage.h"

#include "base/DbError.h"
#include "platform/components/clsWardActivity.h"
#include "shared/modGlobals.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace ResultPage {

QLabel* heading(ControlBuilder b, const QString& name, const QString& caption, int left, int top, int width)
{
    QLabel* label = b.label(name, caption, left, top, width, 300);
    label->setFont(formFont(10, true));
    return label;
}

QLabel* detailBox(ControlBuilder b, const QString& name, int left, int top, int width)
{
    QLabel* box = b.label(name, QString(), left, top, width, 285);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    // A label fills its background from the Window role, so the Base colour has to be stored there
    // to show.
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    box->setPalette(p);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

QLabel* caption(ControlBuilder b, const QString& name, const QString& text, int left, int top, int width)
{
    // Starts 30 lower than a detail box and is 30 shorter, so both end level: at top 1000 each
    // ends at 1285.
    return b.label(name, text, left, top + 30, width, 255);
}

QPlainTextEdit* resultText(ControlBuilder b, const QString& name, int left, int top, int width, int height, bool locked)
{
    QPlainTextEdit* text = b.memo(name, left, top, width, height);
    text->setReadOnly(locked);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return text;
}

void clearBoxes(const std::vector<QLabel*>& boxes, int first, int last)
{
    // Includes both ends: 6 to 11 clears six boxes. Both must be valid indices of labels already
    // built.
    for (int i = first; i <= last; ++i)
        boxes[size_t(i)]->clear();
}

clsWardResults& wardResults()
{
    // Tested before the dereference, so a missing component reaches callers as a DbError.
    if (!WardResults)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *WardResults;
}

} // namespace ResultPage
