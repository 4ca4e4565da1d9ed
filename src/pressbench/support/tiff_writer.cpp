#include "pressbench/support/tiff_writer.h"

#include <QFile>

#include <cstdio>
#include <tiffio.h>

TTiffWriter::TTiffWriter(const QString& TempName) : FTempName(TempName)
{
    QFile::remove(FTempName);
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    FTiff = TIFFOpen(QFile::encodeName(FTempName).constData(), "w");
    FFailed = FTiff == nullptr;
}

TTiffWriter::~TTiffWriter()
{
    if (FTiff)
        TIFFClose(FTiff);
    if (!FTempName.isEmpty())
        QFile::remove(FTempName);
}

namespace {

// One bit per pixel, 0 white: grey levels below 128 are black.
QByteArray BilevelRow(const QImage& Grey, int Y)
{
    QByteArray Row((Grey.width() + 7) / 8, 0);
    const uchar* Line = Grey.constScanLine(Y);
    for (int X = 0; X < Grey.width(); ++X)
        if (Line[X] < 128)
            Row[X / 8] = char(uchar(Row.at(X / 8)) | (0x80 >> (X % 8)));
    return Row;
}

}  // namespace

bool TTiffWriter::AddPage(const QImage& Page, int DPI, bool BlackAndWhite)
{
    if (FFailed || Page.isNull())
        return !(FFailed = true);
    const QImage Image = Page.convertToFormat(BlackAndWhite ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    TIFFSetField(FTiff, TIFFTAG_IMAGEWIDTH, uint32_t(Image.width()));
    TIFFSetField(FTiff, TIFFTAG_IMAGELENGTH, uint32_t(Image.height()));
    if (BlackAndWhite) {
        TIFFSetField(FTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(FTiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(FTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(FTiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
        TIFFSetField(FTiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(FTiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(FTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(FTiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    }
    TIFFSetField(FTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(FTiff, TIFFTAG_ROWSPERSTRIP,
                 BlackAndWhite ? uint32_t(Image.height()) : TIFFDefaultStripSize(FTiff, 0));
    TIFFSetField(FTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(FTiff, TIFFTAG_XRESOLUTION, float(DPI));
    TIFFSetField(FTiff, TIFFTAG_YRESOLUTION, float(DPI));
    TIFFSetField(FTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(FTiff, TIFFTAG_PAGENUMBER, uint16_t(FPages), uint16_t(0));
    for (int Y = 0; Y < Image.height(); ++Y) {
        QByteArray Bits = BlackAndWhite ? BilevelRow(Image, Y) : QByteArray();
        void* Row = BlackAndWhite ? static_cast<void*>(Bits.data()) : const_cast<uchar*>(Image.constScanLine(Y));
        if (TIFFWriteScanline(FTiff, Row, uint32_t(Y), 0) < 0)
            return !(FFailed = true);
    }
    if (!TIFFWriteDirectory(FTiff))
        return !(FFailed = true);
    ++FPages;
    return true;
}

bool TTiffWriter::Commit(const QString& Target)
{
    if (FFailed || FPages == 0)
        return false;
    TIFFClose(std::exchange(FTiff, nullptr));
    if (std::rename(QFile::encodeName(FTempName).constData(), QFile::encodeName(Target).constData()) != 0)
        return false;
    FTempName.clear();
    return true;
}
