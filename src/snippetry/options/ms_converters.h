#pragma once
// Office text converters: libraries that turn a foreign document format into
// RTF (import) or RTF into a foreign format (export), listed in the settings
// registry. This module lists them, builds the extension filter of the
// importable formats and drives a converter through its exported functions
// with a fixed buffer and a callback. No such converters exist for this
// platform, so the lists are empty unless a library is registered.

#include "platform/converters/converter_abi.h"
#include "platform/core/errors.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TConverterLibrary;
class TMSConverterList;

// A converter failure; Code is the module's error code or the converter's.
class EMSConverterException : public Exception
{
public:
    // "Converter error <Code>" unless Message is given.
    explicit EMSConverterException(int Code, const QString& Message = {});
    int Code() const { return FCode; }

private:
    int FCode;
};

// Module error codes.
enum : int
{
    msceLoadLibrary = 1,
    msceNoFunction = 2,
    msceInitFailed = 3,
    msceNoConverter = 4,
    msceBusy = 5,
    msceServiceOnServer = 7,
    // A callback asked to move more bytes than the buffer holds (the
    // converters' own out-of-memory code).
    msceBufferOverrun = -8
};

class TMSConverter;
// Sender, percent done.
using TMSConverterProgress = std::function<void(TMSConverter* Sender, int Percent)>;

class TMSConverter
{
public:
    TMSConverter(TMSConverterList* AOwner, const QString& AName, const QString& APath, const QString& AExtensions,
                 const QString& AConvClass);
    ~TMSConverter();
    TMSConverter(const TMSConverter&) = delete;
    TMSConverter& operator=(const TMSConverter&) = delete;

    const QString& Name() const { return FName; }
    const QString& Path() const { return FPath; }
    const QString& Extensions() const { return FExtensions; }
    // The extensions as "*.ext" joined by ";".
    const QString& Filter() const { return FFilter; }
    const QString& ConvClass() const { return FConvClass; }
    TMSConverterList* Owner() const { return FOwner; }
    bool Loaded() const { return FLibrary != nullptr; }

    // False for a missing file; true when the library has no format test.
    bool IsFormatCorrect(const QString& FileName);
    // Unless the owner list converts: UninitConverter, then the library is
    // unloaded.
    void FreeLibrary();

    // Loads the library and initializes it (codes 1, 2, 3); a failure
    // leaves it unloaded.
    void LoadLibrary();
    TForeignToRtf32 ForeignToRtf32() const { return FForeignToRtf32; }
    TRtfToForeign32 RtfToForeign32() const { return FRtfToForeign32; }
    // The converter's text for an error code; empty without its function.
    QString ErrorText(int Code) const;

private:
    TMSConverterList* FOwner;
    QString FName;
    QString FPath;
    QString FExtensions;
    QString FFilter;
    QString FConvClass;
    std::unique_ptr<TConverterLibrary> FLibrary;
    TIsFormatCorrect32 FIsFormatCorrect32 = nullptr;
    TInitConverter32 FInitConverter32 = nullptr;
    TUninitConverter FUninitConverter = nullptr;
    TForeignToRtf32 FForeignToRtf32 = nullptr;
    TRtfToForeign32 FRtfToForeign32 = nullptr;
    TCchFetchLpszError FCchFetchLpszError = nullptr;
};

class TMSConverterList
{
public:
    // The converters registered under Key of the registry file (read on
    // construction); none for an empty file name.
    TMSConverterList(const QString& Key, const QString& RegistryFile);
    ~TMSConverterList();
    TMSConverterList(const TMSConverterList&) = delete;
    TMSConverterList& operator=(const TMSConverterList&) = delete;

    int Count() const { return int(FList.size()); }
    TMSConverter* Items(int Index) const { return FList.at(Index).get(); }

    // The first converter whose extensions hold the file's extension and
    // that is of class "HTML" or accepts the file; null when none.
    TMSConverter* Find(const QString& FileName, const QString& RealExt);
    // The first converter whose class or whole extension text is ConvClass
    // (letter case ignored); null when none.
    TMSConverter* FindConvClass(const QString& ConvClass) const;
    // Every registered extension once, each followed by ";". Built once.
    QString GetFilter();
    void BeginConvertion() { FConverting = true; }
    // Ends the conversion and unloads every converter library.
    void EndConversion();
    bool Converting() const { return FConverting; }

private:
    std::vector<std::unique_ptr<TMSConverter>> FList;
    QString FFilter;
    bool FFilterBuilt = false;
    bool FConverting = false;
};

class TMSConverters
{
public:
    static constexpr const char* ImportKey = "SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import";
    static constexpr const char* ExportKey = "SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Export";

    // RegistryFile: the settings registry (empty: the user's).
    explicit TMSConverters(bool bUseRegistry = true, const QString& RegistryFile = {});
    ~TMSConverters();

    // Read from the registry on first use (empty without bUseRegistry).
    TMSConverterList& ImportConverters();
    TMSConverterList& ExportConverters();

    // Imports FileName into RTF written to Stream; the converter of
    // ConvClass, else the one that takes the file.
    void ConvertToRTF(const QString& FileName, QIODevice& Stream, const QString& ConvClass,
                      const TMSConverterProgress& ProgressProc = {});
    // Exports the RTF read from Stream into FileName.
    void ConvertFromRTF(const QString& FileName, QIODevice& Stream, const QString& ConvClass,
                        const TMSConverterProgress& ProgressProc = {});

    // Handed to Find; not used for matching.
    QString RealExt;

private:
    // The converter of ConvClass or of the file, loaded (codes 1 to 5).
    TMSConverter* StartConverter(TMSConverterList& List, const QString& FileName, const QString& ConvClass);

    QString FRegistryFile;  // empty without registry
    std::unique_ptr<TMSConverterList> FImport;
    std::unique_ptr<TMSConverterList> FExport;
};

// The process-wide instance.
TMSConverters& MSConverters();
