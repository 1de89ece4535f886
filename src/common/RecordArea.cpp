/*
 * Runs the building, loading and saving of one page around the build, Load and Save hooks that a
 * derived area overrides. Loads and saves build the page first, so the hooks find their controls.
 * A failure in load reaches its caller, while runLoad and runSave run their hook inside
 * runGuarded.
 */
#include "common/RecordArea.h"

#include "common/RecordWindow.h"

#include <QPushButton>

RecordArea::RecordArea(RecordWindow& window, QString caption, Selection selection, Building building)
    : m_window(window), m_caption(std::move(caption)), m_selection(selection), m_built(building == Building::AtOnce)
{
}

void RecordArea::ensureBuilt()
{
    if (m_built)
        return;
    // Set before build, so that a call back into ensureBuilt from there returns at once.
    m_built = true;
    // A child that build itself shows or hides keeps that state; the loop below touches only the
    // others.
    build();
    // Built while already showing: the new controls show as they would have with their page.
    if (isVisible())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
}

const RecordPatient& RecordArea::patient() const { return m_window.patient(); }

void RecordArea::load()
{
    RecordWindow::Action action(m_window);
    ensureBuilt();
    // A Load that throws leaves the count unchanged and emits nothing.
    Load();
    ++m_loadCount;
    emit loaded();
}

void RecordArea::runLoad()
{
    // Until the failure box, if any, is closed.
    RecordWindow::Action action(m_window);
    runGuarded(QString(), [this] { load(); });
}

void RecordArea::runSave()
{
    RecordWindow::Action action(m_window);
    ensureBuilt();
    runGuarded(QString(), [this] {
        // Reset for each save, or one that stored nothing would silence the signal of the next.
        m_storedNothing = false;
        Save();
        if (!m_storedNothing)
            emit saved();
    });
}

void RecordArea::exitThroughWindow(QPushButton* exit)
{
    connect(exit, &QPushButton::clicked, &m_window, &RecordWindow::cmdExit_Click);
}

std::vector<QPushButton*> RecordArea::buttonRow(const QString& name, const QStringList& captions, int left, int top,
                                                int exitIndex)
{
    // The 1035 step leaves 60 twips between buttons 975 wide. exitIndex must be a valid position
    // in captions, as it is used unchecked.
    std::vector<QPushButton*> row = controls().buttonArray(name, captions, left, top, 975, 375, 1035);
    for (QPushButton* button : row)
        button->setEnabled(false);
    row[size_t(exitIndex)]->setEnabled(true);
    exitThroughWindow(row[size_t(exitIndex)]);
    return row;
}
