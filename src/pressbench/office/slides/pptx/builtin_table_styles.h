#pragma once
// The table styles that presentations name by id without carrying their
// definition in the table style part.

#include <QString>

// The a:tblStyle element of a built-in style as XML text; empty for ids
// that are not built in.
QString BuiltinTableStyleXml(const QString& StyleId);
