/*
 * Replaces the message, printer, shell and component services with fakes that give fixed answers
 * and record what they are asked. TScopedDialogServices installs the first three and
 * TScopedFakeComponent the component factory; each undoes its work when destroyed, so a test keeps
 * them alive while the dialog runs. The component's answers and its call log live in a TFakeScript
 * that the test shares with the factory and the objects it creates, so the test can still read it
 * after they are gone.
 */
#pragma once
// Recorders and fakes that let the test dialog run without boxes, queues,
// a desktop or the real component.

#include "common/message_log.h"
#include "common/scoped_app_path.h"
#include "platform/components/component_registry.h"
#include "platform/components/platenx_interface.h"
#include "platform/core/app_path.h"
#include "platform/core/com_types.h"
#include "platform/core/message_service.h"
#include "platform/core/shell_service.h"
#include "platform/printing/printers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <utility>

class TFixedPrinterList : public IPrinterList
{
public:
    explicit TFixedPrinterList(QStringList Names) : FNames(std::move(Names)) {}
    QStringList PrinterNames() override { return FNames; }

private:
    QStringList FNames;
};

// Writes into a list owned by someone else, which must outlive the recorder.
class TShellRecorder : public IShellLauncher
{
public:
    explicit TShellRecorder(QList<QUrl>& Opened) : FOpened(Opened) {}
    // Reports success without opening anything, so the caller goes on as if a browser had started.
    bool OpenUrl(const QUrl& Url) override
    {
        FOpened.append(Url);
        return true;
    }
    // These two refuse and leave no trace in the list; only opened addresses are recorded.
    bool StartDetached(const QString&, const QStringList&, const QString&) override { return false; }
    bool ShowItem(const QString&) override { return false; }

private:
    QList<QUrl>& FOpened;
};

// Installs the recorders for the life of the object; Printers are what the
// print system "has".
class TScopedDialogServices
{
public:
    explicit TScopedDialogServices(const QStringList& PrinterNames)
    {
        // The message log and the shell recorder are given this object's own lists, so a test
        // reads the results straight from Messages and OpenedUrls.
        SetMessageService(std::make_unique<TMessageLog>(Messages));
        SetPrinterList(std::make_unique<TFixedPrinterList>(PrinterNames));
        SetShellLauncher(std::make_unique<TShellRecorder>(OpenedUrls));
    }
    // The body runs before the members are destroyed, so the services are withdrawn while the
    // lists they write to still exist.
    ~TScopedDialogServices()
    {
        SetMessageService(nullptr);
        SetPrinterList(nullptr);
        SetShellLauncher(nullptr);
    }
    // A copy would withdraw the services a second time in its destructor, while the recorders kept
    // writing to the first object's lists.
    TScopedDialogServices(const TScopedDialogServices&) = delete;
    TScopedDialogServices& operator=(const TScopedDialogServices&) = delete;

    QStringList Messages;
    QList<QUrl> OpenedUrls;
};

// What the fake component answers, and what it was asked.
struct TFakeScript
{
    // A failure code here makes the factory refuse before any object is created, so LiveObjects
    // and Calls stay as they were.
    HRESULT CreateResult = S_OK;
    HRESULT PrintResult = S_OK;
    QString Description;  // offered through IErrorInfo when not empty
    QString ErrorText;
    QStringList Calls;
    // Raised and lowered by the constructor and destructor of the fake; back at 0, it shows that
    // every reference was released.
    int LiveObjects = 0;
};

class TFakePlatenX : public TComObject<IPlatenX, IErrorInfo>
{
public:
    explicit TFakePlatenX(std::shared_ptr<TFakeScript> Script) : FScript(std::move(Script)) { ++FScript->LiveObjects; }
    ~TFakePlatenX() override { --FScript->LiveObjects; }

    // Hides IErrorInfo while the description is empty, so one class can play a component with or
    // without error details. The script is asked on each call, so a changed description takes
    // effect at once. The output pointer is cleared on refusal, as COM requires.
    HRESULT QueryInterface(const QUuid& Iid, void** Object) override
    {
        if (Iid == IErrorInfo::IID && FScript->Description.isEmpty()) {
            if (Object)
                *Object = nullptr;
            return E_NOINTERFACE;
        }
        return TComObject::QueryInterface(Iid, Object);
    }

    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT GetInfoText(QString* Text) override
    {
        // A call with a null pointer is refused before it is logged, so Calls holds only the
        // answered ones.
        if (!Text)
            return E_POINTER;
        FScript->Calls.append(QStringLiteral("InfoText"));
        *Text = QStringLiteral("fake");
        return S_OK;
    }
    HRESULT Print(const QString& Source, const QString& Printer, const QString& Params) override
    {
        // Logged before the result is returned, so failing prints appear too. Source "a.pdf",
        // printer "Q" and parameters "-psA4" give "Print(a.pdf|Q|-psA4)"; a percent sign in an
        // argument stays as it is, because all three are filled in at once.
        FScript->Calls.append(QStringLiteral("Print(%1|%2|%3)").arg(Source, Printer, Params));
        return FScript->PrintResult;
    }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT GetErrorText(QString* Text) override
    {
        if (!Text)
            return E_POINTER;
        FScript->Calls.append(QStringLiteral("ErrorText"));
        *Text = FScript->ErrorText;
        return S_OK;
    }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    // Not logged in Calls, unlike the information text, print and error text calls.
    HRESULT GetDescription(QString* Description) override
    {
        if (!Description)
            return E_POINTER;
        *Description = FScript->Description;
        return S_OK;
    }

private:
    std::shared_ptr<TFakeScript> FScript;
};

// Makes ClassId come from the fake while the object lives.
class TScopedFakeComponent
{
public:
    explicit TScopedFakeComponent(std::shared_ptr<TFakeScript> Script, const QUuid& ClassId = CLASS_PlatenX)
        : FClassId(ClassId)
    {
        // The factory keeps its own share of the script, so it stays valid if the test drops its
        // pointer. CreateResult is read at each creation and may be changed between two of them.
        FPrevious = SetComponentFactory(ClassId, [Script](const QUuid&, const QUuid& Iid, void** Object) {
            if (FAILED(Script->CreateResult))
                return Script->CreateResult;
            // Holds the new object during the query. If the interface is refused, letting go of
            // this pointer on return frees the object instead of leaking it.
            TComPtr<TFakePlatenX> Created(new TFakePlatenX(Script));
            return Created->QueryInterface(Iid, Object);
        });
    }
    // Puts back the factory found at construction. Nested fakes for the same class must therefore
    // end in reverse order, as local variables do.
    ~TScopedFakeComponent() { SetComponentFactory(FClassId, std::move(FPrevious)); }
    TScopedFakeComponent(const TScopedFakeComponent&) = delete;
    TScopedFakeComponent& operator=(const TScopedFakeComponent&) = delete;

private:
    QUuid FClassId;
    TComponentFactory FPrevious;
};
