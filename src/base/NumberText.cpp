/*
 * Turns numbers into display text and typed text back into numbers: resultFigureText sends finite
 * figures through shortNumberText, while storedNumber checks a box's text against a pattern before
 * converting it.
 */
#include "base/NumberText.h"

#include <QLineEdit>
#include <QVariant>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

QString shortNumberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3" here and " .3" in the
    // end.
    QString text = QString::number(value, 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

QString resultFigureText(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    bool isFigure = false;
    const double figure = text.toDouble(&isFigure);
    return isFigure && std::isfinite(figure) ? shortNumberText(figure).trimmed() : text;
}

double storedNumber(QLineEdit* box, const QString& what)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    const QString text = box->text();
    if (decimal.match(text).hasMatch())
        return text.trimmed().toDouble();
    QString named = what;
    if (!named.isEmpty())
        named[0] = named[0].toUpper();
    // One arg call fills both places, so a "%1" typed in the box stays as typed.
    const QString sentence =
        text.trimmed().isEmpty()
            ? QStringLiteral("%1 is empty: type it as a number, such as 65.5.").arg(named)
            : QStringLiteral("%1 \"%2\" is not a number: type digits with at most one point, such as 65.5.")
                  .arg(named, text.trimmed());
    box->setFocus();
    box->selectAll();
    throw std::runtime_error(sentence.toStdString());
}
