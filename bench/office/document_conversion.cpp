/*
 * Turns one source file into HTML or text in three steps: settle a format name, get that format's
 * converter from the registry, run it under the time limit. A forced format skips detection and
 * also changes how the file is read, since Convert then opens it as a stream instead of handing
 * over the path. Failures found here leave as EToolFailure, so a returned result holds output with
 * more than white space in it.
 */
#include "office/document_conversion.h"

#include "common/conversion_tool.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/converter_registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <typeinfo>

namespace {

// The format the registry's FiletoHTML or FiletoText picks for a file: a
// few extensions are taken as they are, the rest is told from the content;
// for HTML an unknown content falls back to the extension.
QString RegistryFileFormat(const QString& ASource, bool AAsText)
{
    static const QStringList HtmlByExtension{"EMF", "WMF", "HTML", "TXT", "MD"};
    static const QStringList TextByExtension{"EMF", "WMF", "HTML", "TXT", "EPUB", "PDF", "FB2"};
    const QString Suffix = QFileInfo(ASource).suffix();
    const QString Ext = Suffix.toUpper();
    if (Ext == QLatin1String("HTM"))
        return QStringLiteral("HTML");
    // The lists differ by output: a .pdf source is taken as PDF at once for text, but goes through
    // content detection for HTML.
    if ((AAsText ? TextByExtension : HtmlByExtension).contains(Ext))
        return Ext;
    const QString Detected = THtDocumentConverter::GetFileFormat(ASource);
    // With text output an empty answer stays empty and ends as the "no converter" failure in
    // ConvertDocument.
    return Detected.isEmpty() && !AAsText ? Suffix : Detected;
}

QString ConverterClassName(const IHtDocumentConverter& AConverter)
{
    if (const auto* Office = dynamic_cast<const TBaseConverterInt*>(&AConverter))
        return QString::fromLatin1(Office->OfficeClass().ClassName);
    // The typeid name is implementation-defined, so with GCC or Clang it is the mangled form.
    return QString::fromLatin1(typeid(AConverter).name());
}

// The converter the format was found for reads the file itself: the
// registry's entries would tell the format again.
QString Convert(IHtDocumentConverter& AConverter, const QString& ASource, bool AForced, bool AAsText)
{
    if (!AForced && !AAsText)
        return AConverter.FiletoHTML(ASource, nullptr);
    QFile File(ASource);
    if (!File.open(QIODevice::ReadOnly))
        throw EToolFailure(QStringLiteral("cannot read %1: %2").arg(ASource, File.errorString()));
    return AAsText ? AConverter.StreamtoText(File, {}, nullptr) : AConverter.StreamtoHTML(File, nullptr);
}

}  // namespace

TDocumentConversion ConvertDocument(const QString& ASource, const QString& AForcedFormat, bool AAsText)
{
    TDocumentConversion Result;
    Result.Format = AForcedFormat.isEmpty() ? RegistryFileFormat(ASource, AAsText) : AForcedFormat;
    // An empty format is never looked up; it shares the failure below with a format that has no
    // converter.
    const std::shared_ptr<IHtDocumentConverter> Converter =
        Result.Format.isEmpty() ? nullptr : THtDocumentConverter::GetConverter(Result.Format);
    if (!Converter)
        throw EToolFailure(QStringLiteral("no converter for %1 (format \"%2\")").arg(ASource, Result.Format),
                           teNoConverter);
    Result.ConverterClass = ConverterClassName(*Converter);
    QElapsedTimer Timer;
    Timer.start();
    // The clock covers the conversion alone, as detection and lookup are already done.
    RunWithinTimeLimit(ASource,
                       [&] { Result.Output = Convert(*Converter, ASource, !AForcedFormat.isEmpty(), AAsText); });
    Result.Milliseconds = Timer.elapsed();
    if (Result.Output.trimmed().isEmpty())
        throw EToolFailure(
            QStringLiteral("%1 gave an empty document (converter %2)").arg(ASource, Result.ConverterClass));
    return Result;
}

QString ConversionSummary(const QString& ASource, const TDocumentConversion& AConversion)
{
    return QStringLiteral("%1: format \"%2\", converter %3")
        .arg(ASource, AConversion.Format, AConversion.ConverterClass);
}
