#pragma once
// The mail message model: every reader (EML, MIME files, Outlook items,
// TNEF, contacts) is seen only through these interfaces.
//
// Interfaces are abstract classes that share one virtual IInterface base and
// are counted with std::shared_ptr. A caller asks for an extension interface
// with queryInterface<I>(Obj) and must cope with a null answer. Readers that
// are parts of another object (TAggregatedObject) are owned by that object,
// their controller, and hand themselves out counted on it, so a message
// keeps whatever made it alive.

#include "platform/core/date_time.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <string_view>

class QIODevice;
class TStrings;
class TFileList;

// How a query names an interface: its GUID, and a test whether an object
// derives from it.
struct TInterfaceId
{
    std::string_view IID;
    bool (*Supports)(const class IInterface* Obj);
};

class IInterface : public std::enable_shared_from_this<IInterface>
{
public:
    static constexpr std::string_view IID = "{00000000-0000-0000-C000-000000000046}";

    virtual ~IInterface() = default;
    // This object as a counted reference. An aggregated object answers a
    // reference counted on its controller.
    virtual std::shared_ptr<IInterface> Counted() { return shared_from_this(); }
    // The object that answers the interface Id, counted with this one, or
    // null. The default answers this object when it derives from it; readers
    // that delegate an interface to a part of theirs override it.
    virtual std::shared_ptr<IInterface> QueryInterface(const TInterfaceId& Id);
};
using IInterfacePtr = std::shared_ptr<IInterface>;

template <class I>
inline constexpr TInterfaceId InterfaceIdOf{
    I::IID, [](const IInterface* Obj) { return dynamic_cast<const I*>(Obj) != nullptr; }};

// Obj as interface I (sharing Obj's count), or null when it does not answer I.
template <class I, class T>
std::shared_ptr<I> queryInterface(const std::shared_ptr<T>& Obj)
{
    if (!Obj)
        return {};
    const IInterfacePtr Found = static_cast<IInterface&>(*Obj).QueryInterface(InterfaceIdOf<I>);
    return Found ? std::shared_ptr<I>(Found, dynamic_cast<I*>(Found.get())) : nullptr;
}

// A part of another object (its controller) whose count is the controller's:
// the controller owns it and frees it with itself. Queries for interfaces the
// part does not have go to the controller. The controller must be owned by
// a std::shared_ptr (or itself be such a part) when the part is handed out.
class TAggregatedObject : public virtual IInterface
{
public:
    explicit TAggregatedObject(IInterface& Controller) : FController(&Controller) {}

    std::shared_ptr<IInterface> Counted() override;
    std::shared_ptr<IInterface> QueryInterface(const TInterfaceId& Id) override;
    IInterface& Controller() const { return *FController; }

private:
    IInterface* FController;
};
using TAggregatedPtr = std::unique_ptr<TAggregatedObject>;

// --- enumerations (the order is part of the contract)

enum TMailRecipientType
{
    mrtOriginator,
    mrtTo,
    mrtCC,
    mrtBCC,
    mrtUnknown
};
enum TMailBodyType
{
    mbtText,
    mbtHTML,
    mbtRTF
};
enum TMailDateType
{
    mdClientSubmit,
    mdDelivery,
    mdCreation,
    mdModification
};
enum TMailAddressType
{
    matSMTP,        // an Internet address
    matEX,          // an Exchange address left unresolved
    matEXResolved,  // an Exchange address that was resolved
};
enum TContactField
{
    cfFullName,
    cfCompany,
    cfJobTitle,
    cfFileAs,
    cfEMail,
    cfDisplay,
    cfWebAddress,
    cfIMAddress,
    cfBusinessFax,
    cfBusinessPhone,
    cfHomePhone,
    cfMobilePhone,
    cfBusinessAddress,
    cfNotes,
    cfNotesTxt,
    cfDepartment,
    cfOffice,
    cfProfession,
    cfManager,
    cfAssistant,
    cfNickName,
    cfTitle,
    cfSuffix,
    cfPartner,
    cfBirthday,
    cfAnniversary,
    cfFirstName,
    cfLastName,
    cfHomeAddress,
    cfAvatar
};
inline constexpr int ContactFieldCount = cfAvatar + 1;

// --- cursors and enumerable lists

// Untyped cursor: GetCurrent always answers null.
class IEnumerator : public virtual IInterface
{
public:
    virtual IInterfacePtr GetCurrent() = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
};

template <class T>
class IEnumeratorOf : public IEnumerator
{
public:
    // The item under the cursor; null before the first MoveNext.
    virtual std::shared_ptr<T> GetGenericCurrent() = 0;
};

template <class T>
class IEnumerable : public virtual IInterface
{
public:
    virtual std::shared_ptr<IEnumerator> GetEnumerator() = 0;
    virtual std::shared_ptr<IEnumeratorOf<T>> GetGenericEnumerator() = 0;
};

// --- interfaces

class IMailRecipient;
class IMailRecipientList;
class IMailAttach;
class IMailAttachList;
using IMailRecipientPtr = std::shared_ptr<IMailRecipient>;
using IMailRecipientListPtr = std::shared_ptr<IMailRecipientList>;
using IMailAttachPtr = std::shared_ptr<IMailAttach>;
using IMailAttachListPtr = std::shared_ptr<IMailAttachList>;

class IMailMessage : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{A47F8DDF-785F-4C38-8ED0-C948B51F9E0E}";

    // Never null for the readers here: a TEmptySender when none is known.
    virtual IMailRecipientPtr Sender() = 0;
    virtual QString SenderIP() = 0;
    virtual QString Subject() = 0;
    // Null when the reader keeps no list of that kind.
    virtual IMailRecipientListPtr Recipients(TMailRecipientType rType) = 0;
    virtual QString Body(TMailBodyType bType) = 0;
    // Local date and time; 0 when unknown.
    virtual TDateTime Date(TMailDateType dType) = 0;
    // The raw header block, one header line per line.
    virtual QString Headers() = 0;
    // Never null for the readers here.
    virtual IMailAttachListPtr Attaches() = 0;
};
using IMailMessagePtr = std::shared_ptr<IMailMessage>;

class IMailMessage4 : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{D091202C-B3C8-4AD9-B2B1-0A6473F144CF}";

    // The body as a line list owned by the message (valid while it lives);
    // null when absent. Not to be freed by the caller.
    virtual TStrings* BodyStrings(TMailBodyType bType) = 0;
};
using IMailMessage4Ptr = std::shared_ptr<IMailMessage4>;

class IMailAttach : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{25CFF370-B83A-419D-BB0E-3BCFEBF49B77}";

    virtual QString FileName() = 0;
    // Owned by the attachment; null when the reader did not keep the content.
    virtual QIODevice* Content() = 0;
    virtual QString ContentID() = 0;
    virtual QString ContentType() = 0;
    virtual QString ContentDisposition() = 0;
    virtual QString ContentLocation() = 0;
    // The attachment opened as a message when it is one, else null.
    virtual IMailMessagePtr AsMailMessage() = 0;
};

class IMailAttachList : public IEnumerable<IMailAttach>
{
public:
    static constexpr std::string_view IID = "{70555423-BB0A-44F1-8682-65BFAB214961}";

    virtual IMailAttachPtr GetAttach(int Index) = 0;
    virtual int Count() = 0;
};

class IMailRecipient : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{4EC5C421-EC6E-4F46-953D-001B0A4A35C0}";

    // Display form: name and address.
    virtual QString Caption() = 0;
    virtual QString Name() = 0;
    virtual QString EMail() = 0;
    virtual TMailAddressType EMailType() = 0;
};

class IMailRecipientList : public IEnumerable<IMailRecipient>
{
public:
    static constexpr std::string_view IID = "{656C9C7D-54FC-4920-84A0-58CCD233E969}";

    virtual IMailRecipientPtr GetRecipient(int Index) = 0;
    virtual int Count() = 0;
};

class IMailRecipientList2 : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{14CF4B74-4412-4C28-9D53-CAE2499FA54A}";

    // The captions of all recipients joined with commas; see
    // TCustomMailRecipientList::Caption.
    virtual QString Caption(int MaxChars) = 0;
};
using IMailRecipientList2Ptr = std::shared_ptr<IMailRecipientList2>;

class IContact : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{D942502D-F7CB-491A-8451-B26A3833EFA9}";

    // A string, a date, or for cfAvatar the picture bytes (QByteArray); an
    // unset field gives an invalid QVariant or an empty string.
    virtual QVariant GetField(TContactField Index) = 0;
};
using IContactPtr = std::shared_ptr<IContact>;

class IFileMailMsg : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{AD88F276-63F7-449C-AA52-4E1A8F4C3444}";

    // True when the message was opened with its attachments' content.
    virtual bool AttachesLoaded() = 0;
};

// What a reader left out of a damaged source it could read in part; the
// readers that never keep part of a source do not answer it.
class IMailReadNote : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{5E2B8C41-7D3A-4F96-B1E0-9A4C62D3F871}";

    // Empty when the whole source was read.
    virtual QString ReadNote() = 0;
};
using IMailReadNotePtr = std::shared_ptr<IMailReadNote>;

// --- list bases and cursors

// Cursor over a list through its interface; holds the list counted. Index
// is the list's item getter (GetAttach, GetRecipient).
template <class TList, class T, std::shared_ptr<T> (TList::*Item)(int)>
class TMailListEnumerator : public IEnumeratorOf<T>
{
public:
    explicit TMailListEnumerator(std::shared_ptr<TList> List) : FList(std::move(List)) {}

    IInterfacePtr GetCurrent() override { return nullptr; }
    // The count is asked again on every step.
    bool MoveNext() override { return ++FCurrentIndex < FList->Count(); }
    void Reset() override { FCurrentIndex = -1; }
    std::shared_ptr<T> GetGenericCurrent() override
    {
        return FCurrentIndex < 0 ? nullptr : ((*FList).*Item)(FCurrentIndex);
    }

private:
    std::shared_ptr<TList> FList;
    int FCurrentIndex = -1;
};

// Base of attachment lists. Must be owned by a std::shared_ptr: its cursors
// keep it alive.
class TCustomMailAttachList : public IMailAttachList
{
public:
    using TEnumerator = TMailListEnumerator<IMailAttachList, IMailAttach, &IMailAttachList::GetAttach>;

    std::shared_ptr<IEnumerator> GetEnumerator() override { return GetGenericEnumerator(); }
    std::shared_ptr<IEnumeratorOf<IMailAttach>> GetGenericEnumerator() override;
};

// Base of recipient lists. Must be owned by a std::shared_ptr: its cursors
// keep it alive.
class TCustomMailRecipientList : public IMailRecipientList, public IMailRecipientList2
{
public:
    using TEnumerator = TMailListEnumerator<IMailRecipientList, IMailRecipient, &IMailRecipientList::GetRecipient>;

    std::shared_ptr<IEnumerator> GetEnumerator() override { return GetGenericEnumerator(); }
    std::shared_ptr<IEnumeratorOf<IMailRecipient>> GetGenericEnumerator() override;
    // The captions joined by ",". Before each recipient the limit is tested
    // (MaxChars 0: none); when it stops the walk early the text ends in
    // ",...", so it may exceed MaxChars by the last caption and ",...".
    QString Caption(int MaxChars) override;
};

// The sender of a message that names none.
class TEmptySender : public IMailRecipient
{
public:
    QString Caption() override { return {}; }
    QString Name() override { return {}; }
    QString EMail() override { return {}; }
    TMailAddressType EMailType() override { return matSMTP; }
};

// --- records that carry a message between subsystems

// The per-file custom data "mail" of a file list: the message opened for
// that file, so that it is opened once per conversion.
struct TFileListInfo
{
    IMailMessagePtr Msg;
    void* Data = nullptr;
};

// Payload of the message-bus topic "request.mail": open FList[FIndex] and
// store the message in Msg. The bus owns the record once it is published
// and frees it after delivery with the subject's disposer.
struct TMailMessage
{
    int FIndex = 0;
    TFileList* FList = nullptr;
    IMailMessagePtr Msg;
};
using PMailMessage = TMailMessage*;

// --- process-wide hooks

// Opens a message from a stream: the EML reader sets it at start-up
// (RegisterEmlMailReader); the mail-file request replaces it with the full
// format detection. Null until set.
using TOpenMailMessageFromStream = IMailMessagePtr (*)(QIODevice& Stream);
extern TOpenMailMessageFromStream OpenMailMessageFromStream;

// A reader made by file extension: created as a part of Controller over
// Stream (not owned; used while creating). Controller owns the result.
using TFileMailProvider = TAggregatedPtr (*)(IInterface& Controller, const QString& FileName, QIODevice* Stream,
                                             bool AttachNeeded);

// Opens an attachment by its file name alone, as a part of Controller
// (attachments wanted); null when no reader takes the name. Set by the
// mail-file request; null until then.
using TGetExtMessage = TAggregatedPtr (*)(IInterface& Controller, const QString& FileName, QIODevice& Stream);
extern TGetExtMessage GetExtMessage;
