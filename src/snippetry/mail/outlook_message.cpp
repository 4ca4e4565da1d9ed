/*
 * Loads an Outlook item with an MSG or a TNEF reader and works out sender and recipient addresses
 * from its properties. A load resets the object, picks the reader by signature, reads the tree,
 * then parses the body and resolves the sender; a read error resets it again. Both RTF events of
 * the reader share FCompressedRTF, so that compressed bytes met while reading can be written back.
 * SenderName depends on the address that ResolveSender has stored.
 */
#include "snippetry/mail/outlook_message.h"

#include "platform/mapi/msg_file.h"
#include "platform/mapi/tnef_file.h"
#include "platform/mime/mime_message.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace {

constexpr qint64 TnefSearchWindow = 1024;

void OpenForReading(QFile& File)
{
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(File.fileName(), File.errorString()));
}

bool StartsWithCompoundSignature(QIODevice& Stream)
{
    // Peeking leaves the position alone, so a TNEF search or a reader can start from the same byte
    // afterwards.
    return HasCompoundFileSignature(Stream.peek(CompoundFileSignatureSize));
}

// The address of the From field of transport headers, unfolded; empty when
// the field is missing or holds no Internet address.
QString TransportFromAddress(const QString& Headers)
{
    QString Value;
    bool InFrom = false;
    for (const QString& Line : Headers.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!Line.isEmpty() && (Line.front() == u' ' || Line.front() == u'\t')) {
            if (InFrom)
                Value += Line;
            continue;
        }
        // The first unfolded line after the From field ends the search, so a second From field is
        // not read.
        if (InFrom)
            break;
        InFrom = Line.startsWith(QStringLiteral("From:"), Qt::CaseInsensitive);
        if (InFrom)
            Value = Line.mid(5);
    }
    TMimeAddressList List;
    List.AddFromText(Value);
    // Wants exactly one "@" and no spaces, quotes or angle brackets, which passes over bare names
    // and Exchange paths.
    static const QRegularExpression AddrSpec(QStringLiteral("^[^\\s<>\"@]+@[^\\s<>\"@]+$"));
    for (int i = 0; i < List.Count(); ++i)
        if (AddrSpec.match(List.Item(i).EMail).hasMatch())
            return List.Item(i).EMail;
    return {};
}

}  // namespace

qint64 FindTnefSignature(QIODevice& Stream)
{
    const QByteArray Head = Stream.peek(TnefSearchWindow);
    // The bound keeps the four-byte read inside the buffer: with 1024 bytes the last offset tried
    // is 1020, and with fewer than four bytes the loop does not run.
    for (qsizetype Offset = 0; Offset + 4 <= Head.size(); Offset += 4)
        if (qFromLittleEndian<quint32>(Head.constData() + Offset) == TnefSignature)
            return Offset;
    return -1;
}

TOutlookMessage::TOutlookMessage()
{
    // Creates a reader at once, so FMsg is never null and the accessors can dereference it before
    // a load.
    UseReader<TMsgFile>();
}

TOutlookMessage::~TOutlookMessage() = default;

bool TOutlookMessage::IsStorage(const QString& FileName)
{
    QFile File(FileName);
    OpenForReading(File);
    if (StartsWithCompoundSignature(File)) {
        // The file is closed before its name is handed on to be opened again.
        File.close();
        return IsStorageFile(FileName);
    }
    return FindTnefSignature(File) >= 0;
}

bool TOutlookMessage::IsStorage(QIODevice& Stream)
{
    // A compound signature settles the matter: if the storage does not open, no TNEF search
    // follows.
    if (StartsWithCompoundSignature(Stream))
        return IsStorageDevice(Stream);
    return FindTnefSignature(Stream) >= 0;
}

template <class T>
void TOutlookMessage::UseReader()
{
    // A reader of the right type is kept with its handlers. Replacing it destroys its whole
    // property tree, so the loaders call Reset first, which drops the cache entries keyed by those
    // properties.
    if (dynamic_cast<T*>(FMsg.get()))
        return;
    FMsg = std::make_unique<T>();
    // The handlers capture this, which holds because the class cannot be copied.
    FMsg->OnDecompressRTF = [this](const TMapiProperty* Key, QIODevice& Stream, QString& RTF, qint64& Count) {
        DecompressRTF(FCompressedRTF, Key, Stream, RTF, Count);
    };
    FMsg->OnCompressRTF = CompressRTFEvent();
}

TMapiMessage::TCompressRTFEvent TOutlookMessage::CompressRTFEvent()
{
    return [this](const TMapiProperty* Key, QIODevice& Stream) { CompressRTF(FCompressedRTF, Key, Stream); };
}

void TOutlookMessage::Reset()
{
    FMsg->Clear();
    // The keys are addresses of properties that have just been cleared. A stale entry could hand
    // old bytes to a new property at the same address.
    FCompressedRTF.clear();
    FBody.Clear();
    FSenderAddressType.clear();
    FSenderEMail.clear();
}

bool TOutlookMessage::LoadFromStream(QIODevice& Stream)
{
    Reset();
    try {
        // Anything without a TNEF signature goes to the MSG reader, whose exception then reports
        // unusable input.
        if (const qint64 Offset = FindTnefSignature(Stream); Offset >= 0) {
            UseReader<TTnefFile>();
            // The offset counts from the current position, not from the start: at position 100
            // with offset 8 the reader starts at 108.
            Stream.seek(Stream.pos() + Offset);
        } else {
            UseReader<TMsgFile>();
        }
        FMsg->LoadFromStream(Stream);
    } catch (const Exception&) {
        Reset();
        return false;
    }
    // Runs outside the try block, so an exception from parsing the body or resolving the sender
    // reaches the caller instead of becoming false.
    Loaded();
    return true;
}

bool TOutlookMessage::LoadFromFile(const QString& FileName)
{
    QFile File(FileName);
    // Raises before Reset is reached, so a file that cannot be opened leaves the item loaded
    // earlier in place.
    OpenForReading(File);
    return LoadFromStream(File);
}

void TOutlookMessage::LoadFromStorage(const TStorage& Storage)
{
    Reset();
    try {
        UseReader<TMsgFile>();
        // The cast holds because UseReader has just made sure of the type.
        static_cast<TMsgFile&>(*FMsg).LoadFromStorage(Storage);
    } catch (const Exception&) {
        Reset();
        return;
    }
    Loaded();
}

void TOutlookMessage::Loaded()
{
    FBody.Parse(*FMsg);
    ResolveSender();
}

const TOutlookMessageBody& TOutlookMessage::ParseBody()
{
    // Parse only adds to the formats already set. Without clearing, the old flags would keep the
    // plain and HTML bodies from being read again.
    FBody.Clear();
    FBody.Parse(*FMsg);
    return FBody;
}

QString TOutlookMessage::StringValue(quint32 Tag, TMapiFindFlags Flags) const
{
    return FMsg->GetStringValue(Tag, Flags).trimmed();
}

// Tries the sources in order of preference and stops at the first Internet address: the four exact
// SMTP properties, the address the item was sent on behalf of, the sender's own address, then the
// ways to translate an Exchange address.
void TOutlookMessage::ResolveSender()
{
    FSenderAddressType.clear();
    FSenderEMail.clear();
    for (const quint32 Tag : {0x5D02001Fu, 0x5D05001Fu, 0x5D09001Fu, 0x5D01001Fu}) {
        FSenderEMail = StringValue(Tag, mffExact);
        if (!FSenderEMail.isEmpty()) {
            FSenderAddressType = QStringLiteral("SMTP");
            return;
        }
    }
    FSenderEMail = StringValue(0x0065001E, mffWithoutType);
    // The type is read only together with an address; otherwise it stays empty and the SMTP test
    // below fails.
    if (!FSenderEMail.isEmpty())
        FSenderAddressType = StringValue(0x0064001E, mffWithoutType);
    if (FSenderAddressType.compare(QStringLiteral("SMTP"), Qt::CaseInsensitive) == 0)
        return;
    QString Address = StringValue(MapiTags::SenderEmailAddress, mffWithoutType);
    if (!Address.isEmpty()
        && StringValue(MapiTags::SenderAddressType, mffWithoutType).compare(QStringLiteral("SMTP"), Qt::CaseInsensitive)
               == 0) {
        FSenderAddressType = QStringLiteral("SMTP");
        FSenderEMail = Address;
        return;
    }
    // No property was marked as SMTP, so the sender is treated as an Exchange user from here on.
    FSenderAddressType = QStringLiteral("EX");
    if (Address.isEmpty())
        Address = StringValue(0x0C1D0102, mffExact).mid(3);
    // Removes the address from 0x0065, which was not marked as SMTP and must not be reported as an
    // e-mail address.
    FSenderEMail.clear();
    if (!Address.isEmpty() && FMAPIHelper.FindSMTP(Address, FSenderEMail))
        return;
    // Without the resolver: the address the message was sent with, else the
    // SMTP address of a recipient with the same Exchange address (a message
    // to oneself).
    FSenderEMail = TransportFromAddress(Headers());
    if (FSenderEMail.isEmpty() && !Address.isEmpty())
        FSenderEMail = RecipientSMTPAddress(Address);
}

QString TOutlookMessage::SenderName() const
{
    // The represented name goes before the sender's own, and each spelling of the tag is tried by
    // exact type.
    QString Name = StringValue(MapiTags::SentRepresentingName, mffExact);
    if (Name.isEmpty())
        Name = StringValue(MapiTag(0x0042, ptUnicode), mffExact);
    if (Name.isEmpty()) {
        Name = StringValue(MapiTags::SenderName, mffWithoutType);
        // The address in brackets, unless the From line carries it anyway or
        // it is an Exchange address, which means nothing to a reader.
        const QString Address = StringValue(MapiTags::SenderEmailAddress, mffWithoutType);
        if (!Address.isEmpty() && FSenderEMail.isEmpty() && !IsExchangeAddress(Address))
            Name += (Name.isEmpty() ? QString() : QStringLiteral(" ")) + u'[' + Address + u']';
    }
    if (const qsizetype Nul = Name.indexOf(QChar(0)); Nul >= 0)
        Name.remove(Nul, 1);
    return Name;
}

bool TOutlookMessage::IsContact() const
{
    return StringValue(MapiTags::MessageClass, mffWithoutType | mffIncludeDetails)
               .compare(QStringLiteral("IPM.Contact"), Qt::CaseInsensitive)
           == 0;
}

QString TOutlookMessage::RecipientText(const TMapiProperty& Row, quint32 Tag, TMapiFindFlags Flags) const
{
    const TMapiProperty* Prop = Row.Find(Tag, Flags);
    return Prop ? FMsg->PropertyText(*Prop).trimmed() : QString();
}

QString TOutlookMessage::RecipientSMTPAddress(const QString& ExchangeAddress) const
{
    // A matching row without an SMTP address does not end the search, since a later row may have
    // one.
    for (const auto& Row : FMsg->Properties())
        if (Row->Category() == mpcRecipient && Row->HasSubProps()
            && RecipientText(*Row, MapiTags::EmailAddress, mffWithoutType).compare(ExchangeAddress, Qt::CaseInsensitive)
                   == 0)
            if (QString SMTP = RecipientText(*Row, MapiTags::SmtpAddress, mffWithoutType); !SMTP.isEmpty())
                return SMTP;
    return {};
}

QString TOutlookMessage::ResolveRecipientAddress(const QString& DisplayName)
{
    for (const auto& Row : FMsg->Properties()) {
        if (Row->Category() != mpcRecipient || !Row->HasSubProps())
            continue;
        QString Name = RecipientText(*Row, MapiTags::DisplayName, mffExact);
        if (Name.isEmpty())
            Name = RecipientText(*Row, MapiTag(0x3001, ptUnicode), mffExact);
        // The first row with this name decides the result, even if it has no usable address.
        if (Name.compare(DisplayName, Qt::CaseInsensitive) != 0)
            continue;
        const QString Type = RecipientText(*Row, MapiTags::AddressType, mffWithoutType);
        QString Address = RecipientText(*Row, MapiTags::EmailAddress, mffWithoutType);
        if ((Type == QStringLiteral("EX") && !Address.isEmpty()) || IsExchangeAddress(Address)) {
            QString SMTP;
            // A failed lookup empties the address on purpose, so that the SMTP property is tried
            // next.
            Address = FMAPIHelper.FindSMTP(Address, SMTP) ? SMTP : QString();
        }
        // An Exchange address is no Internet address: the SMTP property
        // stands in, else the name goes alone.
        if (Address.isEmpty())
            Address = RecipientText(*Row, MapiTags::SmtpAddress, mffWithoutType);
        // The SMTP property may itself hold an Exchange path, hence the second test.
        if (IsExchangeAddress(Address))
            Address.clear();
        // Returns the name as the recipient row spells it, which may differ in case from
        // DisplayName.
        return Address.isEmpty() ? Name : Name + QStringLiteral(" <") + Address + u'>';
    }
    return DisplayName;
}
