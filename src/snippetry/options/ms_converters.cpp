/*
 * Finds an Office text converter for a file and runs it between that file and a Qt stream.
 * StartConverter picks an entry from the import or export list, by class or by file, and loads its
 * library. A TMSConverterProcess then lives for the length of the converter call and holds the
 * shared buffer, the stream and the progress function. The converter's callbacks carry no context
 * pointer, so they reach that object through one static pointer, and only one conversion can run
 * in the process at a time.
 */
#include "snippetry/options/ms_converters.h"

#include "platform/converters/converter_library.h"
#include "platform/converters/converter_registry.h"
#include "platform/converters/oem_code_page.h"
#include "platform/core/registry_store.h"
#include "snippetry/foundation/file_names.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t ConversionBufferSize = 4096;
constexpr std::size_t ClassBufferSize = 1024;
constexpr std::int32_t ErrorTextSize = 255;

// A zero-initialized memory block handed to a converter.
class TMemoryBlock
{
public:
    explicit TMemoryBlock(std::size_t Size) : FData(Size, 0), FBlock{FData.data(), Size} {}
    // The text and its terminating zero.
    explicit TMemoryBlock(const QByteArray& Text) : TMemoryBlock(std::size_t(Text.size()) + 1)
    {
        // The delegated constructor has already zeroed one byte more than the text needs, so
        // copying the text alone leaves it terminated.
        std::memcpy(FData.data(), Text.constData(), std::size_t(Text.size()));
    }
    // FBlock points into this object's own FData, so a copied block would still point at the
    // source's bytes.
    TMemoryBlock(const TMemoryBlock&) = delete;
    TMemoryBlock& operator=(const TMemoryBlock&) = delete;
    TConverterBlock* Get() { return &FBlock; }

private:
    std::vector<char> FData;
    TConverterBlock FBlock;
};

TMemoryBlock FileNameBlock(const QString& FileName)
{
    return TMemoryBlock(ToOEMCodePage(FileName));
}

}  // namespace

// ------------------------------------------------------------ EMSConverterException

EMSConverterException::EMSConverterException(int Code, const QString& Message)
    : Exception(Message.isEmpty() ? QStringLiteral("Converter error ") + QString::number(Code) : Message), FCode(Code)
{}

// ------------------------------------------------------------ running conversion

// The one conversion of the process; the converter's callbacks find it here.
// Made only after Busy() answered false.
class TMSConverterProcess
{
public:
    TMSConverterProcess(TMSConverter* AConverter, QIODevice& AStream, const TMSConverterProgress& AProgress)
        : Converter(AConverter), Stream(AStream), Progress(AProgress), Buffer(ConversionBufferSize)
    {
        // Overwrites whatever was registered, which is why Busy() has to be asked first. The
        // destructor clears the pointer on every way out, an exception included, so a failed
        // conversion does not block the next one.
        Running = this;
    }
    ~TMSConverterProcess() { Running = nullptr; }
    TMSConverterProcess(const TMSConverterProcess&) = delete;
    TMSConverterProcess& operator=(const TMSConverterProcess&) = delete;

    static bool Busy() { return Running != nullptr; }

    // Called by the converter during import, with Count bytes of RTF waiting in Buffer. A Count of
    // 0 only reports progress. A Count outside 0 to 4096 is refused before anything is written,
    // and is remembered in Overrun for ConvertToRTF.
    static std::int32_t Output(std::int32_t Count, std::int32_t Percent)
    {
        TMSConverterProcess* const Self = Running;
        if (!Self)
            return msceBufferOverrun;
        Self->Report(Percent);
        if (Count == 0)
            return 0;
        if (Count < 0 || std::size_t(Count) > Self->Buffer.Get()->Size) {
            Self->Overrun = true;
            return msceBufferOverrun;
        }
        Self->Stream.write(Self->Buffer.Get()->Data, Count);
        return 0;
    }

    // Called by the converter during export to have Buffer refilled; the return value is the
    // number of bytes placed there, and 0 means no more data. With a stream that fills each
    // request, 10000 bytes of RTF arrive as 4095, 4095, 1810 and then 0.
    static std::int32_t Input(std::int32_t Flags, std::int32_t Percent)
    {
        TMSConverterProcess* const Self = Running;
        if (!Self)
            return 0;
        Self->Report(Percent);
        if (Flags == 0)
            return 0;
        TConverterBlock* const Block = Self->Buffer.Get();
        // Room is kept for the terminating zero.
        const qint64 Read = Self->Stream.read(Block->Data, qint64(Block->Size) - 1);
        // QIODevice::read gives -1 on failure, which is passed on as 0, the same as the end of the
        // data. Count is at most 4095, so the terminating zero still fits.
        const std::int32_t Count = Read > 0 ? std::int32_t(Read) : 0;
        Block->Data[Count] = 0;
        return Count;
    }

    TMSConverter* Converter;
    QIODevice& Stream;
    // A reference, so the caller's function object must outlive the conversion; both convert
    // methods pass their own parameter, which does.
    const TMSConverterProgress& Progress;
    TMemoryBlock Buffer;
    bool Overrun = false;

private:
    void Report(std::int32_t Percent)
    {
        if (Progress)
            Progress(Converter, Percent);
    }

    static inline TMSConverterProcess* Running = nullptr;
};

// ------------------------------------------------------------ TMSConverter

TMSConverter::TMSConverter(TMSConverterList* AOwner, const QString& AName, const QString& APath,
                           const QString& AExtensions, const QString& AConvClass)
    : FOwner(AOwner), FName(AName), FPath(APath), FExtensions(AExtensions), FConvClass(AConvClass)
{
    // "doc dot" becomes "*.doc;*.dot"; repeated blanks add no empty items.
    QStringList Items;
    for (const QString& Ext : AExtensions.split(u' ', Qt::SkipEmptyParts))
        Items.append(QStringLiteral("*.") + Ext);
    FFilter = Items.join(u';');
}

TMSConverter::~TMSConverter()
{
    // UninitConverter lies in the library, so it has to run before the FLibrary member is
    // destroyed after this body. Unlike FreeLibrary, this does not ask the owner list whether it
    // is converting.
    if (FLibrary && FUninitConverter)
        FUninitConverter();
}

void TMSConverter::LoadLibrary()
{
    // A library that is already loaded is not initialized a second time, so callers may ask for it
    // freely.
    if (FLibrary)
        return;
    // Held in a local until initialization succeeds: each throw below destroys it, which leaves
    // FLibrary null and the function pointers unset.
    std::unique_ptr<TConverterLibrary> Library = TConverterLibrary::Load(FPath);
    if (!Library)
        throw EMSConverterException(msceLoadLibrary);
    const auto Init = Library->Function<TInitConverter32>("InitConverter32");
    if (!Init)
        throw EMSConverterException(msceNoFunction);
    const QByteArray Module = ToOEMCodePage(QCoreApplication::applicationFilePath());
    if (Init(nullptr, Module.constData()) == 0)
        throw EMSConverterException(msceInitFailed);
    // Only InitConverter32 is required. The other pointers may stay null, and each user of one
    // tests it first.
    FInitConverter32 = Init;
    FIsFormatCorrect32 = Library->Function<TIsFormatCorrect32>("IsFormatCorrect32");
    FUninitConverter = Library->Function<TUninitConverter>("UninitConverter");
    FForeignToRtf32 = Library->Function<TForeignToRtf32>("ForeignToRtf32");
    FRtfToForeign32 = Library->Function<TRtfToForeign32>("RtfToForeign32");
    FCchFetchLpszError = Library->Function<TCchFetchLpszError>("CchFetchLpszError");
    FLibrary = std::move(Library);
}

void TMSConverter::FreeLibrary()
{
    // While the owner list is marked as converting the call does nothing, so a library in use
    // keeps its code and function pointers.
    if (!FLibrary || (FOwner && FOwner->Converting()))
        return;
    if (FUninitConverter)
        FUninitConverter();
    FLibrary.reset();
    // These addresses lie in the library that was just unloaded; null makes the later tests for a
    // missing function hold.
    FIsFormatCorrect32 = nullptr;
    FInitConverter32 = nullptr;
    FUninitConverter = nullptr;
    FForeignToRtf32 = nullptr;
    FRtfToForeign32 = nullptr;
    FCchFetchLpszError = nullptr;
}

// May load the library as a side effect. An accepting converter stays loaded, so the LoadLibrary
// call that follows in StartConverter returns at once; a refusing one is released again.
bool TMSConverter::IsFormatCorrect(const QString& FileName)
{
    if (!QFileInfo(FileName).isFile())
        return false;
    try {
        LoadLibrary();
    } catch (const EMSConverterException&) {
        // A converter that cannot start takes no file; the search goes on.
        return false;
    }
    if (!FIsFormatCorrect32)
        return true;
    TMemoryBlock Name = FileNameBlock(FileName);
    // Room for the class name the library may report; only the return value is used here, and only
    // exactly 1 counts as acceptance.
    TMemoryBlock Class(ClassBufferSize);
    const bool Result = FIsFormatCorrect32(Name.Get(), Class.Get()) == 1;
    if (!Result)
        FreeLibrary();
    return Result;
}

QString TMSConverter::ErrorText(int Code) const
{
    if (!FCchFetchLpszError)
        return {};
    // One byte more than the size told to the library. The last byte stays zero, and strnlen
    // limits the length to 255 in any case.
    char Text[ErrorTextSize + 1] = {};
    FCchFetchLpszError(Code, Text, ErrorTextSize);
    return QString::fromLocal8Bit(Text, qsizetype(strnlen(Text, ErrorTextSize)));
}

// ------------------------------------------------------------ TMSConverterList

TMSConverterList::TMSConverterList(const QString& Key, const QString& RegistryFile)
{
    // An empty name is how TMSConverters asks for empty lists when the registry is not to be used.
    if (RegistryFile.isEmpty())
        return;
    TRegistry Registry(RegistryFile);
    for (const TConverterEntry& Entry : ReadConverterEntries(Registry, Key))
        FList.push_back(
            std::make_unique<TMSConverter>(this, Entry.Name, Entry.Path, Entry.Extensions, Entry.ConvClass));
}

TMSConverterList::~TMSConverterList()
{
    // Cleared first, because FreeLibrary would otherwise refuse to unload while a conversion is
    // marked.
    FConverting = false;
    for (const auto& Converter : FList)
        Converter->FreeLibrary();
}

TMSConverter* TMSConverterList::Find(const QString& FileName, const QString&)
{
    const QString Ext = GetFileExtLower(FileName);
    for (const auto& Converter : FList) {
        // The extension text is tested first because the format test behind it has to load a
        // library. For class "HTML" the || stops before that test, so such a converter is returned
        // without being loaded or asked.
        if (!Converter->Extensions().toLower().contains(Ext))
            continue;
        if (Converter->ConvClass().compare(u"HTML", Qt::CaseInsensitive) == 0 || Converter->IsFormatCorrect(FileName))
            return Converter.get();
    }
    return nullptr;
}

TMSConverter* TMSConverterList::FindConvClass(const QString& ConvClass) const
{
    for (const auto& Converter : FList) {
        if (Converter->ConvClass().compare(ConvClass, Qt::CaseInsensitive) == 0
            || Converter->Extensions().compare(ConvClass, Qt::CaseInsensitive) == 0)
            return Converter.get();
    }
    return nullptr;
}

QString TMSConverterList::GetFilter()
{
    // A flag rather than a test for an empty filter, since a list without converters gives an
    // empty filter that is also final.
    if (FFilterBuilt)
        return FFilter;
    static const QRegularExpression Separators(QStringLiteral("[ ;]+"));
    QSet<QString> Seen;
    for (const auto& Converter : FList) {
        // With the extension texts "doc dot" and "dot rtf" the result is "doc;dot;rtf;". Words are
        // compared with letter case, and those that start with "*" are left out.
        for (const QString& Word : Converter->Extensions().split(Separators, Qt::SkipEmptyParts)) {
            if (Word.startsWith(u'*') || Seen.contains(Word))
                continue;
            Seen.insert(Word);
            FFilter += Word + u';';
        }
    }
    FFilterBuilt = true;
    return FFilter;
}

void TMSConverterList::EndConversion()
{
    // The order matters here too: with the flag still set, no library would be released.
    FConverting = false;
    for (const auto& Converter : FList)
        Converter->FreeLibrary();
}

// ------------------------------------------------------------ TMSConverters

TMSConverters::TMSConverters(bool bUseRegistry, const QString& RegistryFile)
    : FRegistryFile(!bUseRegistry            ? QString()
                    : RegistryFile.isEmpty() ? RegistryFileName()
                                             : RegistryFile)
{}

TMSConverters::~TMSConverters() = default;

TMSConverterList& TMSConverters::ImportConverters()
{
    // Read once and kept for the life of this object, so converters registered later do not show
    // up in it.
    if (!FImport)
        FImport = std::make_unique<TMSConverterList>(QLatin1String(ImportKey), FRegistryFile);
    return *FImport;
}

TMSConverterList& TMSConverters::ExportConverters()
{
    if (!FExport)
        FExport = std::make_unique<TMSConverterList>(QLatin1String(ExportKey), FRegistryFile);
    return *FExport;
}

TMSConverter* TMSConverters::StartConverter(TMSConverterList& List, const QString& FileName, const QString& ConvClass)
{
    // An empty class selects the search by file. FindConvClass loads nothing, which is why
    // LoadLibrary is still called below.
    TMSConverter* const Converter = ConvClass.isEmpty() ? List.Find(FileName, RealExt) : List.FindConvClass(ConvClass);
    if (!Converter)
        throw EMSConverterException(msceNoConverter);
    // Has to come before the caller makes its TMSConverterProcess, whose constructor would replace
    // the running one and whose destructor would then clear the pointer under it.
    if (TMSConverterProcess::Busy())
        throw EMSConverterException(msceBusy);
    Converter->LoadLibrary();
    return Converter;
}

// No server edition of the other platform exists here, so the import refusal
// for services (code 7) never applies.
void TMSConverters::ConvertToRTF(const QString& FileName, QIODevice& Stream, const QString& ConvClass,
                                 const TMSConverterProgress& ProgressProc)
{
    TMSConverter* const Converter = StartConverter(ImportConverters(), FileName, ConvClass);
    if (!Converter->ForeignToRtf32())
        throw EMSConverterException(msceNoFunction);
    TMSConverterProcess Process(Converter, Stream, ProgressProc);
    TMemoryBlock Name = FileNameBlock(FileName);
    // The result is read as a signed 16-bit code, so the bits FFF8 mean -8. The file name and
    // buffer blocks are locals that stay valid until the call returns.
    const int Result = std::int16_t(Converter->ForeignToRtf32()(Name.Get(), nullptr, Process.Buffer.Get(), nullptr,
                                                                nullptr, &TMSConverterProcess::Output));
    // The converter's own code wins. Overrun covers a converter that was refused by Output and
    // still reports success.
    const int Code = Result != 0 ? Result : Process.Overrun ? msceBufferOverrun : 0;
    if (Code != 0)
        throw EMSConverterException(Code, Converter->ErrorText(Code));
}

void TMSConverters::ConvertFromRTF(const QString& FileName, QIODevice& Stream, const QString& ConvClass,
                                   const TMSConverterProgress& ProgressProc)
{
    TMSConverter* const Converter = StartConverter(ExportConverters(), FileName, ConvClass);
    if (!Converter->RtfToForeign32())
        throw EMSConverterException(msceNoFunction);
    TMSConverterProcess Process(Converter, Stream, ProgressProc);
    TMemoryBlock Name = FileNameBlock(FileName);
    const int Result =
        Converter->RtfToForeign32()(Name.Get(), nullptr, Process.Buffer.Get(), nullptr, &TMSConverterProcess::Input);
    if (Result != 0)
        throw EMSConverterException(Result);
}

TMSConverters& MSConverters()
{
    // Built on the first call, which is also when the path of the user's registry file is looked
    // up; the lists themselves wait for their first use.
    static TMSConverters Instance(true);
    return Instance;
}
