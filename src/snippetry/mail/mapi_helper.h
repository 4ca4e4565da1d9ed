#pragma once
// Exchange (X.500) addresses turned into SMTP addresses by the address
// resolver component, loaded from the program's folder. One session serves
// the process; when it cannot be started, every resolution fails and the
// callers keep what the item itself says.

#include "platform/core/com_types.h"

#include <QString>
#include <QUuid>

// The resolver's address entry.
class IRDOAddressEntry : public IUnknown
{
public:
    static constexpr QUuid IID{0x3D7E2B1A, 0x5C0F, 0x4A8E, 0x9B, 0x61, 0x2E, 0x44, 0x7A, 0x10, 0xC3, 0x5D};

    virtual HRESULT GetSMTPAddress(QString* Address) = 0;

protected:
    ~IRDOAddressEntry() = default;
};

// The resolver's session with its address book.
class IRDOSession : public IUnknown
{
public:
    static constexpr QUuid IID{0x8B5F0C3E, 0x1D2A, 0x4F67, 0xA4, 0x09, 0x6C, 0x31, 0xE8, 0x52, 0x7B, 0x90};

    virtual HRESULT Logon(const QString& ProfileName, const QString& Password, bool ShowDialog, bool NewSession,
                          quintptr ParentWindow, bool NoMailbox) = 0;
    // Resolves Name through the address book; S_OK with a null Entry when
    // nothing matches.
    virtual HRESULT ResolveName(const QString& Name, bool ShowDialog, quintptr ParentWindow,
                                IRDOAddressEntry** Entry) = 0;

protected:
    ~IRDOSession() = default;
};

constexpr QUuid CLASS_RDOSession{0x29AB7A12, 0xB531, 0x450E, 0x8F, 0x7A, 0xEA, 0x94, 0xC2, 0xF3, 0xC0, 0x5F};

// The resolver library beside the program and its entry point (a
// TComponentEntryPoint).
inline constexpr char RedemptionLibraryFile[] = "Redemption.so";
inline constexpr char RedemptionEntryPoint[] = "RedemptionCreateInstance";

// An Exchange (X.500) address such as "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN",
// which is no Internet address.
bool IsExchangeAddress(const QString& Address);

class TMAPIHelper
{
public:
    // True with the SMTP address when the resolver resolved Address; False
    // with an empty SMTP otherwise. The first call starts the session (once
    // per process, whether that succeeds or not). Only a failure to read
    // the resolved entry's address raises.
    bool FindSMTP(const QString& Address, QString& SMTP);

    // Releases the session and allows a new start (program shut-down, and
    // tests that start again).
    static void Shutdown();
};
