#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rows a statement reads through the program's own connection, each as one text, its fields
// joined by '|' in the statement's order: what a test compares with the rows it expects stored.
QStringList storedRows(const QString& sql, const QVariantList& values = {});
