/*
 * Keeps one slot of window functions for each record kind and counts the actions a record window
 * is running. install must fill a kind's slot before instance asks for it; isLoaded may come
 * earlier and answers false for an empty slot.
 */
#include "common/RecordWindow.h"

#include <array>

namespace {

std::array<RecordWindow::Instance, 2>& instances()
{
    static std::array<RecordWindow::Instance, 2> kinds;
    return kinds;
}

RecordWindow::Instance& instanceOf(RecordWindow::Kind kind) { return instances()[kind == RecordWindow::Kind::Cash]; }

} // namespace

RecordWindow::RecordWindow(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}

RecordWindow::Action::Action(RecordWindow& window) : m_window(window) { ++m_window.m_actions; }

RecordWindow::Action::~Action()
{
    // With an action inside another the count goes 1, 2, 1, 0, so actionsEnded runs once, after
    // the outermost.
    if (--m_window.m_actions == 0)
        m_window.actionsEnded();
}

void RecordWindow::install(Kind kind, Instance instance) { instanceOf(kind) = std::move(instance); }

bool RecordWindow::isLoaded(Kind kind)
{
    const Instance& instance = instanceOf(kind);
    return instance.loaded && instance.loaded();
}

RecordWindow& RecordWindow::instance(Kind kind)
{
    const Instance& instance = instanceOf(kind);
    if (!instance.get)
        qFatal("The record windows were not installed (installRecordWindows)");
    return instance.get();
}

RecordPatients& RecordPatients::announcer()
{
    static RecordPatients announcer;
    return announcer;
}
