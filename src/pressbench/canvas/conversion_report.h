#pragma once
// What a delivered conversion left out of its source: the limits that cut
// it short ("truncated at 10,000 pages: page limit") and the references to
// files outside the document that were dropped. Readers and the layout
// report here; the tools reset the report before a conversion and show it
// in their one line after it. Process-wide: a conversion may run its
// stages on more than one thread.

#include <QString>
#include <QStringList>

struct TConversionReport
{
    // A hostile document may cut at every one of its parts: the first
    // MaxListedCuts distinct cuts are kept, the rest only counted.
    static constexpr int MaxListedCuts = 10;
    QStringList Cuts;           // each cut once, in order of arrival
    qint64 MoreCuts = 0;        // reported past the listed ones
    int DroppedReferences = 0;  // links, pictures, style sheets or frames outside the document
};

// A limit cut the result short; AWhat says where and which limit.
void ReportConversionCut(const QString& AWhat);
// AValue with thousands separators ("10,000"), as the cut texts give counts.
QString CutCount(qint64 AValue);
// A reference that leads outside the document was left out.
void ReportDroppedReference(int ACount = 1);

TConversionReport ConversionReport();
void ResetConversionReport();
// "truncated at 10,000 pages: page limit; 2 references outside the
// document dropped" ("; 5 more cuts" after the listed ones), empty when
// nothing was left out.
QString ConversionReportText(const TConversionReport& AReport);
