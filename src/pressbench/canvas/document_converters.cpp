/*
 * Holds the process-wide tables behind the class and picks a converter for a file or stream. A
 * conversion first settles a format name, from the extension, the registered qualifier or the
 * caller, then looks up the converter and hands it the document. The registry and the decoder
 * table come into being with the first registration, and lookups before that answer empty or null.
 * Nothing here locks, so registration must be over before other threads look things up.
 */
#include "pressbench/canvas/document_converters.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_lists.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Boxes the procedure in an object, because the string list attaches an object pointer to each
// key.
struct TImageDecoderRec
{
    THtImageDecodeProc Proc = nullptr;
};

// Created by the first registration, freed by Finalize.
struct TRegistry
{
    THtObjectList<THtDocumentConverterRec> Entries{true};
    std::shared_ptr<IHtDocumentFormatQualifier> Qualifier;
};

// Answers the owning pointer itself, so callers can test it for null, fill it or reset it. As a
// function-local static it is ready even when a registration runs during static initialization.
std::unique_ptr<TRegistry>& Registry()
{
    static std::unique_ptr<TRegistry> Instance;
    return Instance;
}

// For registrations only; lookups test Registry() instead, so that asking does not create an empty
// registry.
TRegistry& EnsureRegistry()
{
    if (!Registry())
        Registry() = std::make_unique<TRegistry>();
    return *Registry();
}

std::unique_ptr<TFastStringList<TImageDecoderRec>>& Decoders()
{
    static std::unique_ptr<TFastStringList<TImageDecoderRec>> Instance;
    return Instance;
}

std::shared_ptr<IHtImageConverter>& PictovaSlot()
{
    static std::shared_ptr<IHtImageConverter> Instance;
    return Instance;
}

// The extension with its dot, upper-cased ("" when none).
QString UpperExt(const QString& AFileName)
{
    // The suffix is what follows the last dot: "a.tar.gz" gives ".GZ".
    const QString Suffix = QFileInfo(AFileName).suffix();
    return Suffix.isEmpty() ? QString() : QLatin1Char('.') + Suffix.toUpper();
}

// Compares exactly, so Ext has to be upper-cased already, as UpperExt does.
bool IsOneOf(const QString& Ext, std::initializer_list<const char*> Exts)
{
    for (const char* E : Exts)
        if (Ext == QLatin1String(E))
            return true;
    return false;
}

// Extensions converted without looking at the content; ".HTM" is "HTML".
QString ShortcutFormat(const QString& Ext, std::initializer_list<const char*> Shortcuts)
{
    if (Ext == QLatin1String(".HTM"))
        return QStringLiteral("HTML");
    return IsOneOf(Ext, Shortcuts) ? Ext.mid(1) : QString();
}

}  // namespace

void THtDocumentConverter::RegisterConverter(const QString& AFileType, const QString& AFileExt, const QString& AName,
                                             std::shared_ptr<IHtDocumentConverter> AConverter)
{
    TRegistry& R = EnsureRegistry();
    for (THtDocumentConverterRec* Rec : R.Entries)
        if (Rec->FileType == AFileType) {
            // Callers that got the previous converter from GetConverter share its ownership and
            // can finish with it.
            Rec->Converter = std::move(AConverter);
            return;
        }
    R.Entries.Add(new THtDocumentConverterRec{AFileType, AFileExt, AName, std::move(AConverter)});
}

// Entries without a converter are passed over. A class registered under several file types needs
// one call for each entry.
void THtDocumentConverter::UnRegisterConverter(THtDocumentClass ADocumentClass)
{
    if (!Registry())
        return;
    THtObjectList<THtDocumentConverterRec>& Entries = Registry()->Entries;
    for (int i = 0; i < Entries.Count(); ++i)
        if (Entries[i]->Converter && Entries[i]->Converter->DocumentClass() == ADocumentClass) {
            Entries.Delete(i);
            return;
        }
}

std::shared_ptr<IHtDocumentConverter> THtDocumentConverter::GetConverter(const QString& AFileFormat)
{
    if (!Registry())
        return nullptr;
    // Takes off one dot, so ".docx" is looked up as "docx" and finds "DOCX".
    const QString Format = AFileFormat.startsWith(QLatin1Char('.')) ? AFileFormat.mid(1) : AFileFormat;
    for (const THtDocumentConverterRec* Rec : Registry()->Entries)
        if (Rec->FileType.compare(Format, Qt::CaseInsensitive) == 0)
            return Rec->Converter;
    return nullptr;
}

qint32 THtDocumentConverter::ConverterCount()
{
    return Registry() ? Registry()->Entries.Count() : 0;
}

const THtDocumentConverterRec& THtDocumentConverter::Converters(qint32 Index)
{
    // Without a registry no index is valid. The line after it relies on this call raising and not
    // returning.
    if (!Registry())
        HtListIndexError(Index);
    return *Registry()->Entries.Get(Index);
}

// Replaces the previous qualifier; a null one makes GetStreamFormat answer "" again.
void THtDocumentConverter::RegisterFormatQualifier(std::shared_ptr<IHtDocumentFormatQualifier> AQualifier)
{
    EnsureRegistry().Qualifier = std::move(AQualifier);
}

QString THtDocumentConverter::GetStreamFormat(QIODevice& ADocument)
{
    if (!Registry() || !Registry()->Qualifier)
        return {};
    return Registry()->Qualifier->GetStreamFormat(ADocument);
}

QString THtDocumentConverter::GetFileFormat(const QString& AFileName)
{
    try {
        QFile File(AFileName);
        if (!File.open(QIODevice::ReadOnly))
            return {};
        // The file is closed on return, so a converter that opens it later starts at the
        // beginning, wherever the qualifier stopped reading.
        return GetStreamFormat(File);
    } catch (...) {  // a failing qualifier means "unknown"
        return {};
    }
}

void THtDocumentConverter::RegisterPictova(std::shared_ptr<IHtImageConverter> AConverter)
{
    PictovaSlot() = std::move(AConverter);
}

void THtDocumentConverter::UnRegisterPictova()
{
    PictovaSlot().reset();
}

// Hands out shared ownership, so a converter in use outlives UnRegisterPictova.
std::shared_ptr<IHtImageConverter> THtDocumentConverter::Pictova()
{
    return PictovaSlot();
}

void THtDocumentConverter::RegisterDecoder(const QString& AFileType, THtImageDecodeProc AProc)
{
    if (!Decoders())
        Decoders() = std::make_unique<TFastStringList<TImageDecoderRec>>(true);
    // GetDecoder upper-cases in the same way, so "png" and "PNG" mean one entry; both sides must
    // keep to this.
    const QString Key = AFileType.toUpper();
    if (const int Index = Decoders()->IndexOf(Key); Index >= 0)
        Decoders()->Objects(Index)->Proc = AProc;
    else
        Decoders()->AddObject(Key, new TImageDecoderRec{AProc});
}

THtImageDecodeProc THtDocumentConverter::GetDecoder(const QString& AFileType)
{
    if (!Decoders())
        return nullptr;
    const int Index = Decoders()->IndexOf(AFileType.toUpper());
    return Index >= 0 ? Decoders()->Objects(Index)->Proc : nullptr;
}

// Tries the extension shortcuts, then the content, then the bare suffix. "a.md" becomes "MD"
// without a look inside; a ".docx" whose content is not recognised is still looked up as "docx".
QString THtDocumentConverter::FiletoHTML(const QString& AFileName)
{
    const QString Ext = UpperExt(AFileName);
    QString Format = ShortcutFormat(Ext, {".EMF", ".WMF", ".HTML", ".TXT", ".MD"});
    if (Format.isEmpty())
        Format = GetFileFormat(AFileName);
    if (Format.isEmpty())
        Format = QFileInfo(AFileName).suffix();
    if (Format.isEmpty())
        return {};
    const std::shared_ptr<IHtDocumentConverter> Converter = GetConverter(Format);
    // The null is an empty password event, so a converter must test it before calling it.
    return Converter ? Converter->FiletoHTML(AFileName, nullptr) : QString();
}

QString THtDocumentConverter::StreamtoHTML(QIODevice& AStream, const QString& AFormat)
{
    // A format given by the caller wins, and the stream is then not probed. Otherwise the
    // qualifier reads the same stream the converter gets next, with no seek in between, so the
    // position it leaves is where the converter begins.
    const QString Format = AFormat.isEmpty() ? GetStreamFormat(AStream) : AFormat;
    if (Format.isEmpty())
        return {};
    const std::shared_ptr<IHtDocumentConverter> Converter = GetConverter(Format);
    return Converter ? Converter->StreamtoHTML(AStream, nullptr) : QString();
}

QString THtDocumentConverter::FiletoText(const QString& AFileName, const THtTextCallback& AOnText)
{
    const QString Ext = UpperExt(AFileName);
    // Not the list of FiletoHTML: EPUB, PDF and FB2 are taken by extension here, while MD is left
    // to the content. There is also no last resort to the suffix, so unrecognised content gives
    // "".
    QString Format = ShortcutFormat(Ext, {".EMF", ".WMF", ".HTML", ".TXT", ".EPUB", ".PDF", ".FB2"});
    if (Format.isEmpty())
        Format = GetFileFormat(AFileName);
    if (Format.isEmpty())
        return {};
    const std::shared_ptr<IHtDocumentConverter> Converter = GetConverter(Format);
    if (!Converter)
        return {};
    // Opened only once a converter is known. A missing "x.txt" therefore raises when a TXT
    // converter is registered, but a missing "x.docx" gives "", since its format could not be
    // read.
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
    return Converter->StreamtoText(File, AOnText, nullptr);
}

// Takes no format from the caller, so without a qualifier the result is "".
QString THtDocumentConverter::StreamtoText(QIODevice& AStream, const THtTextCallback& AOnText)
{
    const QString Format = GetStreamFormat(AStream);
    if (Format.isEmpty())
        return {};
    const std::shared_ptr<IHtDocumentConverter> Converter = GetConverter(Format);
    return Converter ? Converter->StreamtoText(AStream, AOnText, nullptr) : QString();
}

// The slots are null again afterwards, so a later registration starts afresh. Converters that
// callers still hold live on until they are let go.
void THtDocumentConverter::Finalize()
{
    Registry().reset();
    Decoders().reset();
    PictovaSlot().reset();
}
