#pragma once
// A stand-in address resolver for the tests: an address book of two
// Exchange addresses. "/O=ORG/CN=ANN" resolves to ann@example.org;
// "/O=ORG/CN=BROKEN" resolves to an entry whose address cannot be read;
// "/O=ORG/CN=FAIL" makes the look-up fail; other names find nothing. Logon
// succeeds only without dialog and with a new session.

#include "snippetry/mail/mapi_helper.h"

class TFakeAddressEntry : public TComObject<IRDOAddressEntry>
{
public:
    explicit TFakeAddressEntry(QString Address) : FAddress(std::move(Address)) {}
    HRESULT GetSMTPAddress(QString* Address) override
    {
        if (FAddress.isEmpty())
            return E_FAIL;
        *Address = FAddress;
        return S_OK;
    }

private:
    QString FAddress;
};

class TFakeRDOSession : public TComObject<IRDOSession>
{
public:
    HRESULT Logon(const QString&, const QString&, bool ShowDialog, bool NewSession, quintptr, bool) override
    {
        return !ShowDialog && NewSession ? S_OK : E_FAIL;
    }
    HRESULT ResolveName(const QString& Name, bool, quintptr, IRDOAddressEntry** Entry) override
    {
        *Entry = nullptr;
        if (Name == QLatin1String("/O=ORG/CN=ANN"))
            *Entry = new TFakeAddressEntry(QStringLiteral("ann@example.org"));
        else if (Name == QLatin1String("/O=ORG/CN=BROKEN"))
            *Entry = new TFakeAddressEntry(QString());
        else if (Name == QLatin1String("/O=ORG/CN=FAIL"))
            return E_FAIL;
        return S_OK;
    }
};

// Creates a fake session and answers its interface Iid.
inline HRESULT CreateFakeRDOSession(const QUuid& Iid, void** Object)
{
    auto* Session = new TFakeRDOSession;
    const HRESULT Result = Session->QueryInterface(Iid, Object);
    Session->Release();
    return Result;
}
