#pragma once
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <map>

// Types a script of keystrokes into an entry grid's text box, or into `elsewhere` (the grid) while
// the box is hidden: plain characters, and {Enter}, {Home}, {End}, {Up}, {Down}, {Left}, {Right},
// {F3}, {Backspace}.
inline void typeKeys(QLineEdit& text, QWidget& elsewhere, const QString& script)
{
    static const QRegularExpression token(QStringLiteral(R"(\{(\w+)\}|([^{]))"));
    static const std::map<QString, Qt::Key> keys{
        {"Enter", Qt::Key_Return}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"F3", Qt::Key_F3},
        {"Backspace", Qt::Key_Backspace}};
    for (auto it = token.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        QWidget* target = text.isVisible() ? static_cast<QWidget*>(&text) : &elsewhere;
        if (m.hasCaptured(1))
            QTest::keyClick(target, keys.at(m.captured(1)));
        else
            QTest::keyClicks(target, m.captured(2));
    }
}
