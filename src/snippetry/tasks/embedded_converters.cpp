/*
 * Looks up a document's extension in a fixed table of kinds and calls the converter that the
 * matching row points to. The stream form of Convert does the work; the file form just opens both
 * files and passes them on. CanConvert reads the row's format mask, and Convert asks it whether
 * EMF can be made directly. If not, the converter is asked for a PDF, and RenderFirstPageToEMF
 * then replaces that output in the same stream. Params is independent of the table.
 */
#include "snippetry/tasks/embedded_converters.h"

#include "platform/metafile/mf_writer.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <memory>

TAttachConvertHandler ZipConvertHandler;
TAttachConvertHandler XMLConvertHandler;

namespace {

// Ordinal n sets bit n, so ordinals 1 and 5 give 2 | 32 = 34. Allows tests the same bit.
constexpr int FormatBits(std::initializer_list<TMailConvertType> Types)
{
    int Bits = 0;
    for (const TMailConvertType Type : Types)
        Bits |= 1 << int(Type);
    return Bits;
}

constexpr int OfficeFormats = FormatBits({mctHTML, mctPDF, mctTXT, mctDOC, mctRTF, mctTIFF, mctJPEG});
constexpr int PageFormats = FormatBits({mctPDF, mctTIFF, mctJPEG});
// Kept out of the two shared masks because a row without this bit makes Convert take the route
// through PDF.
constexpr int EMFBit = FormatBits({mctEMF});

struct TConverterRow
{
    const char* Extensions;                      // each begins with ";"
    int Formats;                                 // bit per TMailConvertType ordinal below 16
    // The slot's address is stored, not the function in it, so assigning a new converter takes
    // effect at the next call without touching the table.
    TEmbeddedConverters::TConverter* Converter;  // the replaceable slot
};

using C = TEmbeddedConverters;
// Order matters: FindRow stops at the first match, so "csv" goes to ConvertDoc while "tsv" reaches
// ConvertExcel. The PDF row must stay first because Convert recognises it by its address,
// &Rows[0].
const std::array<TConverterRow, 12> Rows{{
    {";pdf;xps;oxps;pcl;pxl;px3;ps;psz;prn;plt", OfficeFormats | EMFBit, &C::ConvertPDF},
    {";htm;html;mht", OfficeFormats | EMFBit, &C::ConvertHTML},
    {";doc;txt;odt;docx;rtf;wpd;docm;dot;dotx;wps;csv", OfficeFormats | EMFBit, &C::ConvertDoc},
    {";xls;xlsx;ods;slk;", OfficeFormats, &C::ConvertExcel},
    {";csv;tsv", OfficeFormats, &C::ConvertExcel},
    {";xml;json", FormatBits({mctPDF}), &C::ConvertXML},
    {";bmp;tif;tiff;jpg;jpeg;gif;png", PageFormats, &C::ConvertImage},
    {"", PageFormats, &C::ConvertMail},
    {";ppt;pptx", PageFormats, &C::ConvertPPT},
    {";vsd;vsdx", PageFormats, &C::ConvertVisio},
    {";mpp", PageFormats | EMFBit, &C::ConvertMSProject},
    {"", 0, &C::ConvertZip},
}};

// The first row listing the extension of FileName, or null.
const TConverterRow* FindRow(const QString& FileName)
{
    const QString Ext = GetFileExtLower(FileName);
    // Without this test a name with no extension would search for ";;" and match the Excel row,
    // whose list already ends in ";" before FindRow appends another.
    if (Ext.isEmpty())
        return nullptr;
    // Semicolons on both sides force a whole-word match: ";ps;" is not found inside ";xps;", nor
    // ";doc;" inside ";docx;".
    const QString Needle = u';' + Ext + u';';
    for (const TConverterRow& Row : Rows)
        if ((QLatin1String(Row.Extensions) + u';').contains(Needle))
            return &Row;
    return nullptr;
}

bool Allows(const TConverterRow& Row, int ConvertType)
{
    // The range is tested before the shift, since shifting by a negative or too large count is
    // undefined in C++.
    return ConvertType >= 0 && ConvertType < 16 && (Row.Formats & (1 << ConvertType)) != 0;
}

double ScreenDpi()
{
    // There may be no GUI application object or no screen, as in a console process; 96 dots per
    // inch is used then.
    const QScreen* Screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return Screen ? Screen->logicalDotsPerInch() : 96;
}

}  // namespace

bool TEmbeddedConverters::CanConvert(const QString& FileName, int ConvertType)
{
    // The answer comes from the table alone: the file need not exist and the slot may still hold
    // NotConverted. For EMF it means direct output, so "a.xlsx" gives false although Convert can
    // still try it through PDF.
    const TConverterRow* Row = FindRow(FileName);
    return Row && Allows(*Row, ConvertType);
}

bool TEmbeddedConverters::Convert(const QString& SrcFile, const QString& DestFile, QString& ErrorMessage,
                                  int ConvertType, TCustomProperties* Properties)
{
    // Failures to open either file leave this overload as exceptions, whereas conversion errors
    // come back as false, with ErrorMessage set where there is a text.
    QFile Source(SrcFile);
    if (!Source.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(SrcFile, Source.errorString()));
    QFile Dest(DestFile);
    // Reading is needed as well as writing because RenderFirstPageToEMF reads the PDF back from
    // this file. Truncation happens before the conversion starts, so DestFile must not be SrcFile,
    // and a failed conversion does not bring the old content back.
    if (!Dest.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(DestFile, Dest.errorString()));
    // Owns the substitute options until the conversion returns, so a converter must not keep the
    // pointer.
    std::unique_ptr<TCustomProperties> Temporary;
    if (!Properties) {
        Temporary = std::make_unique<TCustomProperties>();
        Properties = Temporary.get();
    }
    return Convert(SrcFile, Source, ErrorMessage, ConvertType, Properties, Dest);
}

bool TEmbeddedConverters::Convert(const QString& FileName, QIODevice& InStream, QString& ErrorMessage, int ConvertType,
                                  TCustomProperties* Properties, QIODevice& OutStream)
{
    ErrorMessage.clear();
    try {
        // "book.xlsx" asked for EMF has no EMF bit, so its converter is given mctPDF and the page
        // is rendered afterwards. "book.docx" has the bit, and its converter is given mctEMF
        // itself.
        const bool ViaPDF = ConvertType == mctEMF && !CanConvert(FileName, mctEMF);
        const int Target = ViaPDF ? int(mctPDF) : ConvertType;
        // An empty stream gets no row, so no converter sees it and the zero-size message below is
        // chosen.
        const TConverterRow* Row = InStream.size() > 0 ? FindRow(FileName) : nullptr;
        if (Row) {
            // The PDF row has the EMF bit, so Target is still mctEMF here. The input already is
            // the PDF to be rendered: it is copied to OutStream and the ConvertPDF slot is
            // bypassed.
            if (Row == &Rows[0] && Target == mctEMF) {
                InStream.seek(0);
                OutStream.write(InStream.readAll());
                return RenderFirstPageToEMF(OutStream);
            }
            const bool Done = (*Row->Converter)(FileName, InStream, ErrorMessage, Properties, Target, OutStream);
            // Rendering follows only a successful PDF step; otherwise the converter's own answer
            // is returned.
            return Done && ViaPDF ? RenderFirstPageToEMF(OutStream) : Done;
        }
        if (ErrorMessage.isEmpty())
            ErrorMessage = InStream.size() > 0
                               ? QStringLiteral("File format not supported")
                               : QStringLiteral("The file ") + FileName
                                     + QStringLiteral(" can't be processed, its original file size is 0kb.");
    } catch (const Exception& E) {
        // An Exception thrown by a converter or the renderer ends here as a message and a false
        // result; types not derived from it pass on to the caller.
        ErrorMessage = E.Message();
    }
    return false;
}

bool TEmbeddedConverters::RenderFirstPageToEMF(QIODevice& OutStream)
{
    // OutStream must be readable and seekable. If the PDF does not load, the function returns
    // before writing, and the stream still holds what was there.
    OutStream.seek(0);
    TxPDF Document;
    if (!Document.LoadFromMemory(OutStream.readAll()))
        return false;
    const double Dpi = ScreenDpi();
    const QByteArray Emf = WriteBitmapEmf(Document.RenderPageToImage(1, Dpi), Dpi);
    // Written over the PDF from the start; the stream is not shortened.
    OutStream.seek(0);
    OutStream.write(Emf);
    return true;
}

QString TEmbeddedConverters::Params(TCustomProperties* Properties, int ConvertType)
{
    // Indexed by the ConvertType ordinal, so the order must follow the enum. Ordinal 5 has an
    // empty entry and, like a value outside 0 to 8, adds no "-c" switch.
    static const std::array<const char*, 9> Switches{"-c htm", "-c pdf",  "-c txt", "-c docx", "-c rtf",
                                                     "",       "-c TIFF", "-c jpg", "-c emf"};
    QString Result = ConvertType >= 0 && ConvertType < int(Switches.size())
                         ? QString::fromLatin1(Switches[size_t(ConvertType)])
                         : QString();
    // With ordinal 1 and a log file a.log at a level other than lvDetail, the result is: -c pdf
    // -logmode a -log "a.log" -verbosity error.
    if (Properties && !Properties->LogFileName().isEmpty())
        Result += QStringLiteral(" -logmode a -log \"") + Properties->LogFileName() + QStringLiteral("\" -verbosity ")
                  + (Properties->LogVerbosity() == TLogOptionNames::lvDetail ? QStringLiteral("detail")
                                                                             : QStringLiteral("error"));
    return Result;
}

namespace {

// Leaves ErrorMessage as it is, so Convert answers false with an empty message while a slot still
// holds this default.
bool NotConverted(const QString&, QIODevice&, QString&, TCustomProperties*, int, QIODevice&)
{
    return false;
}

bool XMLByHandler(const QString& FileName, QIODevice& InStream, QString& ErrorMessage, TCustomProperties* Properties,
                  int ConvertType, QIODevice& OutStream)
{
    // The handler is tested at the time of the call, so it may be assigned late; calling an empty
    // std::function would throw.
    return XMLConvertHandler && XMLConvertHandler(FileName, InStream, ErrorMessage, Properties, ConvertType, OutStream);
}

bool ZipByHandler(const QString& FileName, QIODevice& InStream, QString& ErrorMessage, TCustomProperties* Properties,
                  int ConvertType, QIODevice& OutStream)
{
    return ZipConvertHandler && ZipConvertHandler(FileName, InStream, ErrorMessage, Properties, ConvertType, OutStream);
}

}  // namespace

// These initial values are constant addresses, set before any dynamic initialisation, so a
// start-up routine elsewhere that replaces a slot is not overwritten.
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertPDF = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertHTML = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertDoc = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertExcel = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertXML = &XMLByHandler;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertImage = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertMail = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertPPT = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertVisio = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertMSProject = &NotConverted;
TEmbeddedConverters::TConverter TEmbeddedConverters::ConvertZip = &ZipByHandler;
