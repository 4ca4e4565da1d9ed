#pragma once
// The HTML border attributes of tables: the value rule of "border" and the
// line-style weights of competing collapsed borders.

#include "pressbench/css/css_properties.h"

#include <QStringView>

// Leading blanks skipped, an optional sign; no digit gives 1, a negative
// non-zero value 1; digits after the value reached 10000 are ignored.
int ParseBorderAttr(QStringView Text);
// double 6, solid 5, dashed 4, dotted 3, ridge and inset 2, groove and
// outset 1, others 0.
int LineStyleWeight(TLineStyle Style);
