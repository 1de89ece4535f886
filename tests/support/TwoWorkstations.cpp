/*
 * Pairs a running program, its patient record open, with a second connection to the same hospital,
 * and gives tests key presses and the expected conflict text.
 */
#include "support/TwoWorkstations.h"

#include "record/frmFinal.h"
#include "support/WindowTeardown.h"

#include <QTest>

void TwoWorkstationsTest::SetUp()
{
    program = std::make_unique<RunningProgram>();
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    openPatientAtWork(*program);
    ASSERT_TRUE(frmFinal::Loaded());
    other = Connection::open(program->secondWorkstationPath());
}

void TwoWorkstationsTest::TearDown()
{
    // The second connection closes before the program that supplied its path; if an assertion in
    // SetUp failed it is still null, which reset() accepts.
    other.reset();
    program.reset();
}

void TwoWorkstationsTest::settle()
{
    settleEvents(6, 5);
}

QWidget* TwoWorkstationsTest::keyboard()
{
    return frmFinal::Get().focusWidget();
}

void TwoWorkstationsTest::press(Qt::Key key)
{
    QWidget* at = keyboard();
    // A failure here returns from press() alone; the calling test runs on unless it checks.
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key);
    settle();
}

QString TwoWorkstationsTest::askedAbout(const QString& record, const QStringList& fields)
{
    return QStringLiteral("Another workstation saved ") + record +
           QStringLiteral(", and changed what you changed too:\n\n") + fields.join(u'\n') +
           QStringLiteral("\n\nYes keeps yours there, No takes the other workstation's; either way, what only one of "
                          "you changed is kept as that one saved it. Cancel saves nothing, and your entries stay.");
}
