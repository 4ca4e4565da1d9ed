#pragma once
// Tag sets of the HTML writers and text extractions. The writers are members
// of THtmlNode and THtAttributes (node_model.h); their bodies live in
// html_serialise.cpp.

#include <QString>
#include <QStringView>

// br, img, link, col, hr, frame, input, meta, wbr: written as "<tag/>".
bool HtIsOutputVoidTag(QStringView Tag);
// Tags that the indented writer puts on lines of their own.
bool HtIsFormattedBlockTag(QStringView Tag);
// Tags whose InnerText ends a line: p, pre, blockquote, li, tr, div, h1-h5.
bool HtIsInnerTextLineTag(QStringView Tag);
// Tags whose FastInnerText is followed by a line break: the InnerText ones
// and td, th, text.
bool HtIsFastTextLineTag(QStringView Tag);
// The tag as written: "xbody" is written as "body".
QStringView HtOutputTagName(const QString& Tag);
