#include "snippetry/mail/mapi_helper.h"

#include "platform/components/com_errors.h"
#include "platform/components/component_registry.h"
#include "snippetry/foundation/file_routines.h"

namespace {

// Process-wide, unguarded: used from the GUI thread.
struct TSessionState
{
    bool Initialised = false;
    TComPtr<IRDOSession> Session;
};

TSessionState& State()
{
    static TSessionState Value;
    return Value;
}

void StartSession()
{
    TSessionState& S = State();
    S.Initialised = true;
    try {
        RegisterComponentLibrary(CLASS_RDOSession, GetAppPath() + QLatin1String(RedemptionLibraryFile),
                                 RedemptionEntryPoint);
        TComPtr<IRDOSession> Session = CreateComObject<IRDOSession>(CLASS_RDOSession);
        OleCheck(Session->Logon(QString(), QString(), false, true, 0, false));
        S.Session = Session;
    } catch (const Exception&) {
        S.Session.Reset();  // missing library, class not registered or logon refused
    }
}

}  // namespace

bool IsExchangeAddress(const QString& Address)
{
    return Address.startsWith(u'/') || Address.contains(QStringLiteral("CN="), Qt::CaseInsensitive);
}

bool TMAPIHelper::FindSMTP(const QString& Address, QString& SMTP)
{
    SMTP.clear();
    if (!State().Initialised)
        StartSession();
    const TComPtr<IRDOSession>& Session = State().Session;
    if (Address.isEmpty() || !Session)
        return false;
    IRDOAddressEntry* Raw = nullptr;
    if (FAILED(Session->ResolveName(Address, false, 0, &Raw)) || !Raw)
        return false;
    const TComPtr<IRDOAddressEntry> Entry(Raw);
    QString Result;
    SafeCallCheck(Entry->GetSMTPAddress(&Result), Entry.Get());
    SMTP = Result;
    return true;
}

void TMAPIHelper::Shutdown()
{
    State() = TSessionState();
}
