/*
 * Keeps one process-wide record of cuts and dropped references behind a mutex. The reporting
 * functions add to it under the lock, readers get a copy, and a reset empties it. The text is
 * built from such a copy without locking.
 */
#include "pressbench/canvas/conversion_report.h"

#include <QLocale>

#include <mutex>

namespace {

std::mutex& ReportLock()
{
    static std::mutex Lock;
    return Lock;
}

// The reference may be used only while ReportLock() is held.
TConversionReport& Report()
{
    static TConversionReport Value;
    return Value;
}

}  // namespace

void ReportConversionCut(const QString& AWhat)
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    if (!Report().Cuts.contains(AWhat))
        Report().Cuts << AWhat;
}

QString ConversionCutNumber(qint64 N)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(N);
}

void ReportDroppedReference(int ACount)
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    Report().DroppedReferences += ACount;
}

TConversionReport ConversionReport()
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    // The copy is made before Guard releases the lock, so later reports do not change it.
    return Report();
}

void ResetConversionReport()
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    Report() = {};
}

QString ConversionReportText(const TConversionReport& AReport)
{
    QStringList Parts = AReport.Cuts;
    if (AReport.DroppedReferences == 1)
        Parts << QStringLiteral("1 reference outside the document dropped");
    else if (AReport.DroppedReferences > 1)
        Parts << QStringLiteral("%1 references outside the document dropped").arg(AReport.DroppedReferences);
    return Parts.join(QStringLiteral("; "));
}
