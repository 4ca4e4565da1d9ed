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
    QStringList Cuts;           // each cut once, in order of arrival
    int DroppedReferences = 0;  // links, pictures, style sheets or frames outside the document
};

// A limit cut the result short; AWhat says where and which limit.
void ReportConversionCut(const QString& AWhat);
// N with thousands separators, as the cuts name their limits: "1,048,576".
QString ConversionCutNumber(qint64 N);
// A reference that leads outside the document was left out.
void ReportDroppedReference(int ACount = 1);

TConversionReport ConversionReport();
void ResetConversionReport();
// "truncated at 10,000 pages: page limit; 2 references outside the
// document dropped", empty when nothing was left out.
QString ConversionReportText(const TConversionReport& AReport);
