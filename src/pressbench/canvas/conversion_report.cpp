#include "pressbench/canvas/conversion_report.h"

#include <QLocale>

#include <mutex>

namespace {

std::mutex& ReportLock()
{
    static std::mutex Lock;
    return Lock;
}

TConversionReport& Report()
{
    static TConversionReport Value;
    return Value;
}

}  // namespace

void ReportConversionCut(const QString& AWhat)
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    TConversionReport& R = Report();
    if (R.Cuts.contains(AWhat))
        return;
    if (R.Cuts.size() < TConversionReport::MaxListedCuts)
        R.Cuts << AWhat;
    else
        ++R.MoreCuts;
}

QString CutCount(qint64 AValue)
{
    static const QLocale English(QLocale::English, QLocale::UnitedStates);
    return English.toString(AValue);
}

void ReportDroppedReference(int ACount)
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
    Report().DroppedReferences += ACount;
}

TConversionReport ConversionReport()
{
    const std::lock_guard<std::mutex> Guard(ReportLock());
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
    if (AReport.MoreCuts == 1)
        Parts << QStringLiteral("1 more cut");
    else if (AReport.MoreCuts > 1)
        Parts << QStringLiteral("%1 more cuts").arg(CutCount(AReport.MoreCuts));
    if (AReport.DroppedReferences == 1)
        Parts << QStringLiteral("1 reference outside the document dropped");
    else if (AReport.DroppedReferences > 1)
        Parts << QStringLiteral("%1 references outside the document dropped").arg(AReport.DroppedReferences);
    return Parts.join(QStringLiteral("; "));
}
