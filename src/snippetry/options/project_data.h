#pragma once
// The process-wide project object: loads the product's scheme, opens the
// per-user settings (desktop.xml), owns the process-wide message bus and
// timers, and answers what the scheme says: which files the product takes,
// which wizard belongs to a target format, which canonical value an alias
// stands for. A product's own module derives from it and may publish
// Boolean properties that the scheme's `include` elements test with `if`.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_task.h"  // TMsgDlgType
#include "snippetry/options/project_globals.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class IMessageBusEx;
class ITimers;
class IXMLIni;
class TCommandKeys;
class TConverterOptions;
class TFileList;
class TMessageBus;
class TStringStringHash;
class TTimers;
class TWideStringHash;
class TxmlNode;

// An assertion of the module failed.
DECLARE_EXCEPTION(EAssertionFailed, Exception)
// The scheme could not be checked against the registered tasks.
DECLARE_EXCEPTION(ECheckTasks, Exception)

// Payload of the bus subject "message.show".
struct TShowMessage
{
    QString FMsg;
    TMsgDlgType FMsgType = mtInformation;

    // Publishes Msg on the process-wide bus; the bus frees the record.
    // Nothing happens without a bus.
    static void Publish(const QString& Msg, TMsgDlgType MsgType);
};

struct TProductInfo
{
    QString Product;
    QString URL;
    QString Caption;
};

class TProjectData;

// The scheme check (pages and tasks) installed by the wizard layer; raises
// to refuse the scheme.
using TSchemeCheckHook = std::function<void(TProjectData& Module, TxmlNode* Scheme)>;
TSchemeCheckHook& SchemeCheckHook();

// Asks the application to end (after command keys could not be built); by
// default a quit queued for the event loop.
std::function<void()>& TerminateHook();

// The one registered module (the first one whose creation ran); null when
// there is none. Not owned.
extern TProjectData* ProjectData;
// The process-wide bus and timers; null until a module makes them.
extern IMessageBusEx* GlobalMessageBus;
extern ITimers* GlobalTimers;

// Colours of pages and dialogs (0xBBGGRR): [1] is the white background,
// [6] the light-grey one.
extern const std::array<TColor, 7> WizardColors;

class TProjectData : public QObject
{
    Q_OBJECT

public:
    // Makes a module of class T and runs its creation handler.
    template <class T = TProjectData>
    static std::unique_ptr<T> Create()
    {
        auto Module = std::make_unique<T>();
        Module->DataModuleCreate();
        return Module;
    }
    // A module that registers nothing, makes no bus or timers and loads no
    // scheme.
    template <class T = TProjectData>
    static std::unique_ptr<T> CreateSlave()
    {
        auto Module = std::make_unique<T>();
        Module->FSlave = true;
        Module->DataModuleCreate();
        return Module;
    }

    TProjectData();
    ~TProjectData() override;

    // Registers the module, makes the bus and timers when none exist yet,
    // then LoadProject.
    void DataModuleCreate();

    // --- virtual operations
    // Scheme, settings, global options, "message.show", scheme check.
    virtual void LoadProject();
    // The class of the global options (a QObject class with an invokable
    // constructor, TConverterOptions or one derived from it).
    virtual const QMetaObject* GetOptionsClass() const;
    // An include file name beginning with "[" made into a real one.
    virtual QString ExpandIncludeName(const QString& Name) { return Name; }
    // Builds CommandKeys from the scheme once; a failure is shown and ends
    // the program.
    virtual void CheckCommandKeys();
    // Product is set to the product that takes the file when this one does
    // not.
    virtual bool CanConvertFile(const QString& FileName, QString& Product);
    virtual bool CanConvertFiles(TFileList& List, QString& InvalidFile);
    virtual bool IsFileAcceptable(const QString& FileName);
    virtual QString DefaultSkinName() const { return QStringLiteral("Windows10 Office Light"); }
    virtual void PrepareReport() {}

    // --- queries
    // The process-wide bus or timers of this module; null when it made none.
    template <class I>
    I* queryInterface() const;

    QString FindWizard(const QString& ConvertType) const;
    // The scheme's first convert value when none of its convert values or
    // their aliases names the type of ConvertValue; else empty.
    QString DefaultConvertValue(const QString& ConvertValue) const;
    // Value becomes the canonical convert value of a convert value or alias.
    void PropertyGetConvertType(QObject* Sender, QString& Value) const;
    bool CanPause() const;
    // Removes the files whose extension no primary filter item lists.
    void RefilterList(TFileList& List) const;
    void SaveGlobalOptions();
    void SetDefaultFolder(const QString& Folder);
    static TProductInfo GetProductInfo(const QString& Product);
    // Writes Version, FilterFrom, ConvertTo and AppPath under
    // Software/Brevanta/Converter/<ProgramName less "Plenar">.
    void UpdateRegistry();

    TxmlNode* SchemeXML() const { return FSchemeXML.get(); }
    IXMLIni* DesktopIni() const { return FDesktopIni.get(); }
    TConverterOptions* GlobalOptions() const { return FGlobalOptions.get(); }
    bool FirstRun() const { return FFirstRun; }
    bool Slave() const { return FSlave; }

    // Built lazily by CheckCommandKeys.
    std::unique_ptr<TCommandKeys> CommandKeys;

    // The module runs inside a library: the scheme check is skipped.
    static inline bool RunsInLibrary = false;

    // The site that GetProductInfo's addresses point to.
    static constexpr const char* ProductSite = "https://www.brevanta.com";

protected:
    std::unique_ptr<TxmlNode> FSchemeXML;
    std::shared_ptr<IXMLIni> FDesktopIni;
    std::unique_ptr<TConverterOptions> FGlobalOptions;

private:
    void OpenDesktop();
    void ShowMessageEvent(IMessageBusEx* Sender, const QString& Subject, void* Data);
    const TStringStringHash& ProductFilter();
    const TWideStringHash& SupportedExt();

    std::unique_ptr<TStringStringHash> FProductFilter;
    std::unique_ptr<TWideStringHash> FSupportedExt;
    std::unique_ptr<TMessageBus> FBus;
    std::unique_ptr<TTimers> FTimers;
    bool FFirstRun = false;
    bool FSlave = false;
};

template <>
IMessageBusEx* TProjectData::queryInterface<IMessageBusEx>() const;
template <>
ITimers* TProjectData::queryInterface<ITimers>() const;
