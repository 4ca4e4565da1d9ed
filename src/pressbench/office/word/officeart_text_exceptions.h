#pragma once
// The paragraph and character exceptions of drawing-layer text (the text
// property records of a presentation's shapes and master styles) as CSS
// declarations and bullet markup.

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/office_document.h"

#include <QString>

#include <functional>

class QIODevice;
class TOfficeObject;

// A master-unit length (576 per inch) in pixels, halves to even.
int MasterUnitsToPixels(double Value);

// One paragraph exception; FontName names a bullet font by its index. With
// MasterIndent the first indent counts from the left margin.
TBulletSwitch ReadParagraphException(QIODevice& Stream, QString& Marker, TCSSStyleSet& Style, bool MasterIndent,
                                     const std::function<QString(int)>& FontName);
// One paragraph exception of a shape; Owner gives the bullet font names
// (null: none).
TBulletSwitch ReadShapeParagraphFormat(TOfficeObject* Owner, QIODevice& Stream, QString& Marker, TCSSStyleSet& Style);
// One character exception; Font stays as it was unless the exception names one.
// Answers the index of the run's entry among its text's auto-numbers.
int ReadCharacterFormat(QIODevice& Stream, qint32& Color, qint32& Font, TCSSStyleSet& Style);
QString TabStopsCss(QIODevice& Stream, int Count);
