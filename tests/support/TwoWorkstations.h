#pragma once
#include "platform/server/Connection.h"
#include "support/RunningProgram.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// One patient's record at two workstations: this one, the program as it starts on the demo
// hospital with RAMOS (the patient at work) opened from the hemodialysis list, and another that
// writes the same hospital through a connection of its own.
class TwoWorkstationsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void settle();
    MessageScript& boxes() { return program->boxes(); }
    // The control of the record that has the keyboard.
    QWidget* keyboard();
    // A key pressed by habit on whatever has the keyboard.
    void press(Qt::Key key);
    // The box a save shows where both workstations changed fields to different values: what the
    // other saved (`record`, "this treatment sheet after it was shown here"), then a line per field.
    static QString askedAbout(const QString& record, const QStringList& fields);

    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<Connection> other;
};
