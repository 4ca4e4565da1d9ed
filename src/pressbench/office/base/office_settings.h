#pragma once
// Settings and limits of the document readers. The default password of
// encrypted packages comes from "[Office] DefaultPassword" of the program's
// settings, read at start-up.

#include "platform/zip/zip_reader.h"

#include <QString>

// The password tried first on encrypted packages when the document has none.
QString OfficeDefaultPassword();
void SetOfficeDefaultPassword(const QString& Password);
// The published password of documents protected without a user password.
QString PublishedDefaultPassword();

// Spin counts above this refuse the package as corrupted.
constexpr qint64 OfficeMaxSpinCount = 10000000;

// The limits every package and container entry is read under.
TZipLimits OfficeZipLimits();
