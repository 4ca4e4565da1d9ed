#pragma once
// Where the compiled-help tests find their fixture files.

#include <QString>

inline const QString FixturesDir = QStringLiteral(BOOKS_FIXTURES_DIR);
