#pragma once
#include "platform/server/Connection.h"

#include <memory>

// A component that works through a connection of its own opens it from the shared connection's
// text and makes sure it reaches the table the component works on. Null when it cannot: the file
// is missing, or the database lacks the component's table.
std::unique_ptr<Connection> openComponentConnection(const QString& connectionText, const QString& table);
// The same check on a connection the component was handed.
bool reachesTable(Connection& connection, const QString& table);
// A LIKE pattern (with ESCAPE '\') that matches text beginning with the trimmed typed text; the
// typed text's wildcard characters are matched as themselves.
QString likeStart(const QString& typed);
