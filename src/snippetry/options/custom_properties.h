#pragma once
// The option set of a converter: one object holds every option of one
// conversion. Its Q_PROPERTYs are at once the options the wizard pages
// edit, the values kept in the per-user settings (property_walker.h) and the
// targets of the command keys. A converter's option class derives from it,
// publishes its own options (among them the enumeration ConvertType, the
// target format, whose names carry a lower-case prefix: "ctPDF") and
// overrides the virtual operations. The base class also owns the sources,
// the destination and the logs of a conversion.

#include "platform/core/errors.h"
#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/options/log_macro.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <mutex>

class IXMLIni;
class TFileList;
class TPropertyList;
class TXMLLog;
class TxmlNode;

// No convert-type name matches the text.
DECLARE_EXCEPTION(EConvertMethod, Exception)
// The text log could not take the new file name.
DECLARE_EXCEPTION(ELogFileError, Exception)

enum TPropertyOptionType
{
    potFiles = 0x01,
    potFileDestination = 0x02,
    potControlCombine = 0x04,
    potCanConvertToItself = 0x08,
    potAutoRenameIfExists = 0x10,
    potPreview = 0x20,
    potClearInfoEveryFile = 0x40,
    potAlwaysCombine = 0x80,
};
Q_DECLARE_FLAGS(TPropertyOptions, TPropertyOptionType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPropertyOptions)

// How an option set is made: plainly, for a command line (CreatedCmd), or
// for printing (Preview set).
enum TPropertiesCreateMode
{
    pcmCreate,
    pcmCreateCmd,
    pcmCreatePrint
};

// The names the published log options take (mirrors of TLogMode and
// TLogVerbosity of the text log).
class TLogOptionNames
{
    Q_GADGET

public:
    enum TLogMode
    {
        lmOverwrite = ::lmOverwrite,
        lmAppend = ::lmAppend
    };
    Q_ENUM(TLogMode)
    enum TLogVerbosity
    {
        lvError = ::lvError,
        lvDetail = ::lvDetail
    };
    Q_ENUM(TLogVerbosity)
};

using TConvertTypeInterceptor = std::function<void(const QString& ConvertType)>;

// Sub-option groups that take over particular convert-type names.
class TConvertTypeInterceptorList
{
public:
    // A later registration of a name replaces the first.
    void Add(const QString& ConvertType, TConvertTypeInterceptor Interceptor);
    // Calls the interceptor of ConvertType (letter case ignored); false when
    // none is registered.
    bool Execute(const QString& ConvertType) const;

private:
    THash<QString, TConvertTypeInterceptor> FList;
};

// Sender, var ConvertType: lets the owner of an option set translate a
// convert-type text before it is matched.
using TGetConvertTypeEvent = std::function<void(QObject* Sender, QString& ConvertType)>;

// Folder for default destinations from the per-user settings, and the folder
// of the last destination set; both process-wide.
extern QString DefaultFolder;
extern QString LastDestinationFolder;

class TCustomProperties : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int FileCount READ FileCount STORED false)
    Q_PROPERTY(QString Destination READ Destination WRITE SetDestination STORED false)
    Q_PROPERTY(bool NoGUI READ NoGUI WRITE SetNoGUI STORED false)
    Q_PROPERTY(int LimitCount READ LimitCount WRITE SetLimitCount STORED false)
    Q_PROPERTY(bool InternalDLL READ InternalDLL WRITE SetInternalDLL)
    Q_PROPERTY(bool KeepFolderStructure READ KeepFolderStructure WRITE SetKeepFolderStructure)
    Q_PROPERTY(int KeepFolderLevel READ KeepFolderLevel WRITE SetKeepFolderLevel)
    Q_PROPERTY(TCheckFileMode CheckFileMode READ CheckFileMode WRITE SetCheckFileMode)
    Q_PROPERTY(bool DeleteOriginals READ DeleteOriginals WRITE SetDeleteOriginals)
    Q_PROPERTY(bool OpenDestination READ OpenDestination WRITE SetOpenDestination)
    Q_PROPERTY(bool CombineFiles READ CombineFiles WRITE SetCombineFiles)
    Q_PROPERTY(bool CopyDateStamps READ CopyDateStamps WRITE SetCopyDateStamps)
    Q_PROPERTY(bool ForceInternal READ ForceInternal WRITE SetForceInternal)
    Q_PROPERTY(int MaxPages READ MaxPages WRITE SetMaxPages)
    Q_PROPERTY(QString ConvertTypeCmd READ GetConvertTypeCmd WRITE SetConvertTypeStr STORED false)
    Q_PROPERTY(bool DoAccessViolation READ DoAccessViolation WRITE SetDoAccessViolation STORED false)
    Q_PROPERTY(QString AdwarePage READ AdwarePage WRITE SetAdwarePage STORED false)
    Q_PROPERTY(QObject* Format READ GetFormat STORED false)
    Q_PROPERTY(bool PackAfterConvert READ PackAfterConvert WRITE SetPackAfterConvert STORED false)
    Q_PROPERTY(QString PackFileName READ PackFileName WRITE SetPackFileName STORED false)
    Q_PROPERTY(QString CurrentExt READ CurrentExt STORED false)
    Q_PROPERTY(TLogOptionNames::TLogMode LogMode READ LogMode WRITE SetLogMode STORED false)
    Q_PROPERTY(QString LogFileName READ LogFileName WRITE SetLogFileName STORED false)
    Q_PROPERTY(TLogOptionNames::TLogVerbosity LogVerbosity READ LogVerbosity WRITE SetLogVerbosity STORED false)
    Q_PROPERTY(QString LogTemplate READ LogTemplate WRITE SetLogTemplate STORED false)
    Q_PROPERTY(QString XMLLogFileName READ XMLLogFileName WRITE SetXMLLogFileName STORED false)
    Q_PROPERTY(bool wizardShowThreads READ GetwizardShowThreads)
    Q_CLASSINFO("default:KeepFolderStructure", "True")

public:
    enum TCheckFileMode
    {
        cfmAsk,
        cfmOverwrite,
        cfmRename,
        cfmSkip,
        cfmCancel
    };
    Q_ENUM(TCheckFileMode)

    // Sets the defaults and makes the file list, the log macros and an XML
    // log of its own. Derived constructors take the mode and pass it on.
    explicit TCustomProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TCustomProperties() override;

    // --- public state
    TFileList& List() const { return *FList; }
    bool CreatedCmd() const { return FCreateCmd; }
    TPropertiesCreateMode CreateMode() const { return FCreateMode; }
    TPropertyOptions PropertyOptions() const { return FPropertyOptions; }
    void SetPropertyOptions(TPropertyOptions Value) { FPropertyOptions = Value; }
    bool Preview() const { return FPropertyOptions.testFlag(potPreview); }
    void SetPreview(bool Value) { FPropertyOptions.setFlag(potPreview, Value); }
    bool Debug() const { return FDebug; }
    void SetDebug(bool Value) { FDebug = Value; }
    // The text log; null until a log file name is set or EnsureLog runs.
    TxLogFile* Log() const { return FLog; }
    // Uses a text log that someone else owns (null: none); the log of our
    // own is freed.
    void SetLog(TxLogFile* Value);
    // Error lines collected while no log file is set, each ending with CR.
    const QString& Errors() const { return FErrors; }
    TLogMacro& LogMacro() { return FLogMacro; }
    // Null only after SetXMLLog(nullptr).
    TXMLLog* XMLLog() const { return FXMLLog; }
    // Uses a log that someone else owns; the log of our own is freed.
    void SetXMLLog(TXMLLog* Value);
    // Takes over Value; the log of our own is freed.
    void SetXMLLog(std::unique_ptr<TXMLLog> Value);
    const TGetConvertTypeEvent& OnGetConvertType() const { return FOnGetConvertType; }
    void SetOnGetConvertType(TGetConvertTypeEvent Value) { FOnGetConvertType = std::move(Value); }
    int ThreadCount() const { return FThreadCount; }
    void SetThreadCount(int Value) { FThreadCount = Value; }
    bool Loading() const { return FLoading; }
    // The cached property list of this class; null before BuildPropertyList.
    const TPropertyList* PropList() const { return FPropList; }

    // Extension of output files without the dot; derived classes keep it in
    // step with ConvertType.
    QString DefaultExt;
    // Events logged per kind.
    std::array<int, liDebug + 1> LogInfo{};
    // Set by an automation host; owned. While set, the option set may start
    // without sources.
    std::unique_ptr<QObject> Automation;

    // --- published options
    int FileCount() const;
    const QString& Destination() const { return FDestination; }
    // Also sets LastDestinationFolder.
    void SetDestination(const QString& Value);
    bool NoGUI() const { return FNoGUI; }
    void SetNoGUI(bool Value) { FNoGUI = Value; }
    int LimitCount() const { return FLimitCount; }
    void SetLimitCount(int Value) { FLimitCount = Value; }
    bool InternalDLL() const { return FInternalDLL; }
    void SetInternalDLL(bool Value) { FInternalDLL = Value; }
    bool KeepFolderStructure() const { return FKeepFolderStructure; }
    void SetKeepFolderStructure(bool Value) { FKeepFolderStructure = Value; }
    int KeepFolderLevel() const { return FKeepFolderLevel; }
    void SetKeepFolderLevel(int Value) { FKeepFolderLevel = Value; }
    TCheckFileMode CheckFileMode() const { return FCheckFileMode; }
    void SetCheckFileMode(TCheckFileMode Value) { FCheckFileMode = Value; }
    bool DeleteOriginals() const { return FDeleteOriginals; }
    void SetDeleteOriginals(bool Value) { FDeleteOriginals = Value; }
    bool OpenDestination() const { return FOpenDestination; }
    void SetOpenDestination(bool Value) { FOpenDestination = Value; }
    bool CombineFiles() const { return FCombineFiles; }
    bool CopyDateStamps() const { return FCopyDateStamps; }
    void SetCopyDateStamps(bool Value) { FCopyDateStamps = Value; }
    bool ForceInternal() const { return FForceInternal; }
    void SetForceInternal(bool Value) { FForceInternal = Value; }
    int MaxPages() const { return FMaxPages; }
    void SetMaxPages(int Value) { FMaxPages = Value; }
    bool DoAccessViolation() const { return FDoAccessViolation; }
    void SetDoAccessViolation(bool Value) { FDoAccessViolation = Value; }
    const QString& AdwarePage() const { return FAdwarePage; }
    void SetAdwarePage(const QString& Value) { FAdwarePage = Value; }
    // The option group of the current target: "JPEG" for JPEG/JPG, "TIFF"
    // for TIFF/TIF, "PDF" for PDF, else "Image".
    QObject* GetFormat();
    bool PackAfterConvert() const { return FPackAfterConvert; }
    void SetPackAfterConvert(bool Value) { FPackAfterConvert = Value; }
    const QString& PackFileName() const { return FPackFileName; }
    // A non-empty name also sets PackAfterConvert.
    void SetPackFileName(const QString& Value);
    QString CurrentExt() const { return DefaultExt; }
    TLogOptionNames::TLogMode LogMode() const;
    void SetLogMode(TLogOptionNames::TLogMode Value);
    QString LogFileName() const;
    // Empty frees the text log; otherwise the log is made when needed and
    // given the name. Raises ELogFileError ("<reason> <file>") when the log
    // refuses the name; the option set is then left without a text log.
    // Virtual so that a set lending its log can follow the change.
    virtual void SetLogFileName(const QString& Value);
    TLogOptionNames::TLogVerbosity LogVerbosity() const;
    void SetLogVerbosity(TLogOptionNames::TLogVerbosity Value);
    const QString& LogTemplate() const { return FLogTemplate; }
    void SetLogTemplate(const QString& Value) { FLogTemplate = Value; }
    QString XMLLogFileName() const;

    // --- virtual operations
    // Copies another option set through an in-memory store (options that
    // are not persisted stay as they are), then its sources and convert
    // type. Raises EConvertError for any other source.
    virtual void Assign(QObject* Source);
    virtual void EnsureLog();
    // The name of the ConvertType value without its lower-case prefix
    // ("ctPDF" gives "PDF"); empty without a ConvertType property.
    virtual QString GetConvertTypeCmd() const;
    // The convert value of a scheme that selects the current state, where
    // one type has several ("PDF:Pages"); GetConvertTypeCmd for most.
    virtual QString GetConvertValue() const { return GetConvertTypeCmd(); }
    // Sets a default destination from the sources; true.
    virtual bool InitDestination();
    // DefaultFolder, else the user's documents folder, else "/".
    virtual QString GetDefaultFolder() const;
    virtual QString UsedFeatures() const;
    // Selects the ConvertType whose name ends in Value after a lower-case
    // prefix ("pdf", "PDF" and "p_df" select ctPDF). Raises EConvertMethod
    // when no name matches. With one source, a destination file takes the
    // new DefaultExt.
    virtual void SetConvertTypeStr(const QString& Value);
    virtual void SetCombineFiles(bool Value);
    // Opens the XML log on Value in overwrite mode.
    virtual void SetXMLLogFileName(const QString& Value);
    // Whether the command key of an option of the set itself is shown.
    virtual bool CmdKeyVisible(const QString& PropName);
    virtual void SaveToIni(IXMLIni& Ini);
    virtual void LoadFromIni(IXMLIni& Ini);
    virtual void LoadFromNode(TxmlNode* Root);
    virtual void SaveToNode(TxmlNode* Root);
    virtual bool CanCombine();
    virtual bool CanStart();
    virtual bool CanDeleteOriginals();
    virtual int ConvertTypeOrigin();
    // The destination from a command-line value; a value such as
    // "/out/*.pdf" gives the folder and CmdConvertType "pdf".
    virtual void CmdSetDestination(const QString& Value, QString& CmdConvertType);
    // Lower-case extension of the destination, else of the first source.
    virtual QString GetDefaultConvertType();
    virtual void CommitCmd();
    // The target is pdf, tiff, tif, jpeg or jpg.
    virtual bool CanShowTitle();
    virtual bool GetwizardShowThreads();
    // Whether the wizard shows Page (a scheme page class name).
    virtual bool ShowWizardPage(const QString& Page);
    virtual bool ShowDescription(const QString& Name);
    virtual bool SaveAfterConvert();
    virtual bool DelayDeleteFiles();

    // --- operations
    // Counts the event and logs it: to the text log when it has a file
    // name (through LogTemplate for successes when one is set), else errors
    // go to Errors.
    void AddLog(TLogInfo Info, const QString& FileName, const QString& Msg);
    // The object of the published property Prop, else the first one that a
    // nested option set finds; null when none. Never raises.
    QObject* FindProperty(const QString& Prop);
    // Whether the command key of a dotted property path ("PDF.Compression")
    // is shown and generated. Never raises.
    Q_INVOKABLE bool IsCmdKeyVisible(const QString& PropName);
    bool IsConvertTo(const QString& Format) const;
    void RegisterConvertTypeInterceptor(const QString& ConvertType, TConvertTypeInterceptor Proc);
    // Copies CombineFiles and Preview.
    void CopyProp(TCustomProperties& Source);
    // Takes the property list of this class from the cache, building and
    // caching it from this instance the first time.
    void BuildPropertyList();
    // Folder for default destinations, with a trailing separator.
    QString GetDestinationFolder() const;

protected:
    bool FCreateCmd = false;
    TPropertiesCreateMode FCreateMode;
    TPropertyOptions FPropertyOptions = {potFiles, potFileDestination, potControlCombine, potClearInfoEveryFile};
    std::unique_ptr<TFileList> FList;
    QString FDestination;
    bool FKeepFolderStructure = true;
    int FKeepFolderLevel = 0;
    bool FDeleteOriginals = false;
    TCheckFileMode FCheckFileMode = cfmAsk;
    bool FNoGUI = false;
    QString FErrors;
    int FLimitCount = 0;
    QString FLogTemplate;
    TLogMacro FLogMacro;
    QString FLogLastSuccessFile;
    bool FPackAfterConvert = false;
    int FThreadCount = 1;
    QString FPackFileName;
    std::unique_ptr<TConvertTypeInterceptorList> FCTInterceptors;
    TxLogFile* FLog = nullptr;
    std::unique_ptr<TxLogFile> FOwnedLog;
    TXMLLog* FXMLLog = nullptr;
    std::unique_ptr<TXMLLog> FOwnedXMLLog;
    const TPropertyList* FPropList = nullptr;
    bool FOpenDestination = true;
    TGetConvertTypeEvent FOnGetConvertType;
    std::recursive_mutex FLock;
    bool FDoAccessViolation = false;
    bool FCopyDateStamps = false;
    QString FAdwarePage;
    int FMaxPages = 0;
    // Names kept out of persistence, ";"-separated.
    QString FIgnoreProps = QStringLiteral("converttype;");
    bool FCombineFiles = false;
    bool FLoading = false;
    bool FInternalDLL = false;
    bool FForceInternal = false;
    THash<QString, QPointer<QObject>> FProperties;  // FindProperty results, not owned
    bool FDebug = false;

private:
    // Changes the destination's extension to DefaultExt after a new convert
    // type, when there is one source and the destination is a file.
    void AdjustDestinationExt();
    void WriteLogTemplateLine();
    // The ConvertType value whose name matches the lower-case text V.
    int MatchConvertType(const QString& V, const QString& Value) const;
};

using TCheckFileMode = TCustomProperties::TCheckFileMode;
using enum TCustomProperties::TCheckFileMode;

// A class of option sets, to make instances of the class that the project
// data module names.
struct TCustomPropertiesClass
{
    const QMetaObject* MetaObject = nullptr;
    std::unique_ptr<TCustomProperties> (*Construct)(TPropertiesCreateMode Mode) = nullptr;

    explicit operator bool() const { return Construct != nullptr; }
    QString ClassName() const;
    // CreatePrint sets Preview also after the derived constructor ran.
    std::unique_ptr<TCustomProperties> Create(TPropertiesCreateMode Mode = pcmCreate) const;
};

template <class T>
TCustomPropertiesClass PropertiesClassOf()
{
    return {&T::staticMetaObject,
            [](TPropertiesCreateMode Mode) -> std::unique_ptr<TCustomProperties> { return std::make_unique<T>(Mode); }};
}
