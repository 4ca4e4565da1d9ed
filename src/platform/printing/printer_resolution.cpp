#include "platform/printing/printer_resolution.h"

#include <cups/cups.h>

#include <memory>

namespace {

struct TFreeDest
{
    void operator()(cups_dest_t* Dest) const { cupsFreeDests(1, Dest); }
};
struct TFreeInfo
{
    void operator()(cups_dinfo_t* Info) const { cupsFreeDestInfo(Info); }
};

bool ReadResolution(ipp_attribute_t* Attr, QPoint& Dpi)
{
    if (!Attr || ippGetValueTag(Attr) != IPP_TAG_RESOLUTION || ippGetCount(Attr) < 1)
        return false;
    ipp_res_t Units = IPP_RES_PER_INCH;
    int Y = 0;
    const int X = ippGetResolution(Attr, 0, &Y, &Units);
    if (X <= 0 || Y <= 0)
        return false;
    // Dots per centimetre become dots per inch.
    Dpi = Units == IPP_RES_PER_CM ? QPoint(qRound(X * 2.54), qRound(Y * 2.54)) : QPoint(X, Y);
    return true;
}

}  // namespace

bool CupsPrinterResolution(const QString& Printer, QPoint& Dpi)
{
    const QByteArray Name = Printer.section(u'/', 0, 0).toUtf8();
    const QByteArray Instance = Printer.section(u'/', 1).toUtf8();
    if (Name.isEmpty())
        return false;
    std::unique_ptr<cups_dest_t, TFreeDest> Dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, Name.constData(), Instance.isEmpty() ? nullptr : Instance.constData()));
    if (!Dest)
        return false;
    std::unique_ptr<cups_dinfo_t, TFreeInfo> Info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, Dest.get()));
    if (!Info)
        return false;
    return ReadResolution(cupsFindDestDefault(CUPS_HTTP_DEFAULT, Dest.get(), Info.get(), "printer-resolution"), Dpi)
           || ReadResolution(cupsFindDestSupported(CUPS_HTTP_DEFAULT, Dest.get(), Info.get(), "printer-resolution"),
                             Dpi);
}
