/*
 * Reads vCard text into a card object in three stages. The bytes become lines in a suitable
 * character set, the lines of the first card are copied into its raw form, and a reader walks over
 * that raw form and fills in the properties. The reader's line index is shared by its methods:
 * whichever of them takes continuation lines moves the index on, so the main loop goes on with the
 * next property. The version found on the way decides how later values are unescaped, so the order
 * of lines matters.
 */
#include "snippetry/mail/vcard.h"

#include "platform/mime/mime_message.h"
#include "platform/mime/quoted_printable.h"
#include "platform/strings/string_list.h"
#include "snippetry/mail/vcard_values.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

bool IsBlank(QChar C)
{
    return C == ' ' || C == '\t';
}

QString TrimLeft(const QString& S)
{
    qsizetype i = 0;
    while (i < S.size() && S[i].isSpace())
        ++i;
    return S.mid(i);
}

// Index of S in Names (case as told), or -1.
int NameIndex(const QString& S, std::initializer_list<const char*> Names, Qt::CaseSensitivity Cs)
{
    int Index = 0;
    for (const char* Name : Names) {
        if (S.compare(QLatin1String(Name), Cs) == 0)
            return Index;
        ++Index;
    }
    return -1;
}

// Empty pieces are dropped, so doubled or trailing separators add no blank entries.
void AppendPieces(QStringList& List, const QStringList& Pieces)
{
    for (const QString& Piece : Pieces)
        if (!Piece.isEmpty())
            List += Piece;
}

// The property name without its group ("item1.EMAIL" is an EMAIL).
QString WithoutGroup(const QString& Name)
{
    static const QRegularExpression Group(QStringLiteral("^[A-Za-z0-9-]+\\."));
    return QString(Name).remove(Group);
}

// Drops parameters up to the first ":" when there is one.
QString DropParameters(const QString& Text)
{
    const qsizetype Colon = Text.indexOf(':');
    return Colon < 0 ? Text : Text.mid(Colon + 1);
}

struct TAttributedValue
{
    QStringList Attributes;
    QString Value;
};

// Cuts at the first colon only, so the value may hold more of them. "WORK;VOICE:123" gives the
// attributes WORK and VOICE and the value "123"; without a colon the whole text is the value.
TAttributedValue SplitAttributes(const QString& Text)
{
    const qsizetype Colon = Text.indexOf(':');
    if (Colon < 0)
        return {{}, Text};
    QString Attributes = Text.left(Colon);
    // Makes a comma list fall apart like separate parameters: "TYPE=WORK,VOICE" becomes
    // "TYPE=WORK" and "VOICE".
    Attributes.replace(',', ';');
    return {Attributes.split(';', Qt::SkipEmptyParts), Text.mid(Colon + 1)};
}

// SplitAttributes for the properties whose attributes name kinds (TEL,
// ADR, LABEL, EMAIL): version 3.0 and 4.0 cards write the kinds as the
// values of a TYPE parameter (TYPE=WORK,VOICE or TYPE="work,voice"),
// version 2.1 cards bare; both give the bare names.
TAttributedValue SplitKindAttributes(const QString& Text)
{
    TAttributedValue Parts = SplitAttributes(Text);
    // The split has already cut a quoted list into TYPE="work and voice", so the prefix sits on
    // the first piece only and each piece may hold a single quotation mark. Both are removed here.
    for (QString& Attribute : Parts.Attributes) {
        if (Attribute.startsWith(QLatin1String("TYPE="), Qt::CaseInsensitive))
            Attribute.remove(0, 5);
        Attribute.remove('"');
    }
    return Parts;
}

// --- quoted-printable lines

// The line with its value decoded and the encoding parameters removed from
// its head. Continuation lines (no ":") are consumed.
QString DecodeQuotedPrintableLine(const QStringList& Raw, int& i)
{
    const QString& Line = Raw[i];
    const qsizetype Colon = Line.indexOf(':');
    const QString Head = Line.left(Colon);
    QString Value = Line.mid(Colon + 1);
    // A trailing "=" is a soft line break: the next line goes on the value
    // even when it holds a ":" ("Time: 10:00"). Joined as it stands, the
    // "=" would make a hexadecimal escape with the next line's first
    // characters.
    while (i + 1 < Raw.size() && (Value.endsWith('=') || !Raw[i + 1].contains(':'))) {
        // The "=" goes before the next line is added, so "a=" followed by " b" gives "ab".
        if (Value.endsWith('='))
            Value.chop(1);
        Value += TrimLeft(Raw[++i]);
    }
    QString Charset;
    const qsizetype At = Head.indexOf(QLatin1String("CHARSET="), 0, Qt::CaseInsensitive);
    if (At >= 0) {
        Charset = Head.mid(At + 8);
        Charset.truncate(Charset.indexOf(';') < 0 ? Charset.size() : Charset.indexOf(';'));
    }
    // Decoding comes after all lines are joined, because a character of several bytes may be
    // spread over two of them.
    const QString Decoded = MimeTextToUnicode(DecodeQuotedPrintable(Value.toUtf8()), Charset);

    const QStringList Pieces = Head.split(';');
    QString Kept;
    for (qsizetype p = 0; p < Pieces.size(); ++p) {
        const QString& Piece = Pieces[p];
        const bool bQP = Piece.toUpper().contains(QLatin1String("QUOTED-PRINTABLE"));
        if (p + 1 < Pieces.size()) {
            if (!bQP && !Piece.startsWith(QLatin1String("CHARSET"), Qt::CaseInsensitive))
                Kept += Piece + ';';
        } else if (!bQP) {
            Kept += Piece;
        }
    }
    // When the last piece was dropped, the separator before it is left over:
    // "NOTE;ENCODING=QUOTED-PRINTABLE" gives "NOTE;" and then "NOTE".
    if (Kept.endsWith(';'))
        Kept.chop(1);
    return Kept + ':' + Decoded;
}

// --- interpreting the raw lines

class TVCardReader
{
public:
    explicit TVCardReader(TIdVCard& Card) : FCard(Card), FRaw(Card.RawForm) {}

    void Run()
    {
        // InterpretLine may move FIndex over continuation lines; the increment then leads to the
        // first line not consumed.
        for (FIndex = 0; FIndex < FRaw.size(); ++FIndex)
            InterpretLine();
    }

private:
    // Following raw lines that begin with a blank; consumed. Unfolded, a
    // line loses that one blank only, since the fold may fall just before
    // or after a space of the value; data lines are trimmed.
    QStringList FoldedLines(bool bTrim)
    {
        QStringList Lines;
        while (FIndex + 1 < FRaw.size() && !FRaw[FIndex + 1].isEmpty() && IsBlank(FRaw[FIndex + 1][0])) {
            const QString& Line = FRaw[++FIndex];
            // With "ab" on the line before, " cd" continues it to "abcd" and "  cd" to "ab cd".
            Lines += bTrim ? Line.trimmed() : Line.mid(1);
        }
        return Lines;
    }

    // Depends on the VERSION line read so far. Version 2.1 selects the Semicolon rules; 3.0, 4.0
    // and a version still at 0 select the full ones.
    TVCardEscapes Escapes() const
    {
        return FCard.VCardVersion > 0 && FCard.VCardVersion < 3 ? TVCardEscapes::Semicolon : TVCardEscapes::Full;
    }
    QString Unescaped(const QString& Text) const { return VCardUnescape(Text, Escapes()); }
    // Text cut at unescaped separators, each piece unescaped.
    QStringList Pieces(const QString& Text, QChar Separator) const
    {
        // Cutting has to come before unescaping, or an escaped separator would look like a real
        // one and split its piece.
        QStringList Result = VCardComponents(Text, Separator, Escapes());
        for (QString& Piece : Result)
            Piece = Unescaped(Piece);
        return Result;
    }

    void InterpretLine();
    void Apply(int Property, const QString& Head, const QString& Text);
    void ReadEmbedded(TIdVCardEmbeddedObject& Object, const QString& Text);
    void ReadEMail(const QString& Text);
    void ReadAddress(const QString& Text);
    void ReadPhone(const QString& Text);
    void ReadName(const QString& Text);
    static TIdCardAddressAttributes AddressAttributes(const QStringList& Attributes);

    TIdVCard& FCard;
    const QStringList& FRaw;
    int FIndex = 0;
};

// The values are positions in the name list of InterpretLine, so both have to change together.
// PHOTO, LOGO, SOUND and KEY also have to stay adjacent and in this order, since they index an
// array there.
enum TProperty
{
    pFN,
    pN,
    pNICKNAME,
    pPHOTO,
    pLOGO,
    pSOUND,
    pKEY,
    pBDAY,
    pADR,
    pLABEL,
    pTEL,
    pEMAIL,
    pMAILER,
    pTZ,
    pGEO,
    pTITLE,
    pROLE,
    pAGENT,
    pORG,
    pCATEGORIES,
    pNOTE,
    pPRODID,
    pREV,
    pSORTSTRING,
    pURL,
    pUID,
    pVERSION,
    pCLASS
};

void TVCardReader::InterpretLine()
{
    QString Line = FRaw[FIndex];
    qsizetype Colon = Line.indexOf(':');
    if (Colon >= 0 && Line.left(Colon).toUpper().contains(QLatin1String("QUOTED-PRINTABLE"))) {
        // Moves FIndex over the continuation lines and gives back a single line without the
        // encoding parameter, so the colon has to be located again.
        Line = DecodeQuotedPrintableLine(FRaw, FIndex);
        Colon = Line.indexOf(':');
    }
    // Taken before the colon is overwritten below, because the date properties need the complete
    // head.
    const QString Head = Colon >= 0 ? Line.left(Colon) : QString();
    const qsizetype Semicolon = Line.indexOf(';');
    // With the colon replaced, the name ends at the first semicolon in either form. "TEL:123"
    // becomes "TEL;123" with the text "123", while "TEL;WORK:123" keeps its colon and gives
    // "WORK:123".
    if (Colon >= 0 && (Semicolon < 0 || Colon < Semicolon))
        Line[Colon] = ';';
    const qsizetype Sep = Line.indexOf(';');
    const QString Name = WithoutGroup(Sep < 0 ? Line : Line.left(Sep));
    QString Text = Sep < 0 ? QString() : Line.mid(Sep + 1);

    const int Property = NameIndex(Name, {"FN",     "N",     "NICKNAME",    "PHOTO", "LOGO",  "SOUND",      "KEY",
                                          "BDAY",   "ADR",   "LABEL",       "TEL",   "EMAIL", "MAILER",     "TZ",
                                          "GEO",    "TITLE", "ROLE",        "AGENT", "ORG",   "CATEGORIES", "NOTE",
                                          "PRODID", "REV",   "SORT-STRING", "URL",   "UID",   "VERSION",    "CLASS"},
                                   Qt::CaseInsensitive);
    // Folded lines of a property left out here need no skipping: they begin with a blank, so the
    // loop finds no known name in them and passes over them too.
    if (Property < 0 || Property == pAGENT)
        return;
    // Handled before the general unfolding below, because embedded data needs its folded lines
    // trimmed and has to consume them itself.
    if (Property == pPHOTO || Property == pLOGO || Property == pSOUND || Property == pKEY) {
        TIdVCardEmbeddedObject* Objects[] = {&FCard.Photo, &FCard.Logo, &FCard.Sound, &FCard.Key};
        // For SOUND the index is 5 - 3 = 2, the third object.
        ReadEmbedded(*Objects[Property - pPHOTO], Text);
        return;
    }
    Text += FoldedLines(false).join(QString());
    Apply(Property, Head, Text);
}

// Text is the unfolded value with any parameters still in front of it, ended by a colon.
// Properties that may carry parameters have them dropped or split off here, and Head serves only
// the date values.
void TVCardReader::Apply(int Property, const QString& Head, const QString& Text)
{
    switch (Property) {
    case pFN: FCard.FullName.FormattedName = Unescaped(DropParameters(Text)); break;
    case pN: ReadName(DropParameters(Text)); break;
    case pNICKNAME: AppendPieces(FCard.FullName.NickNames, Pieces(Text, ',')); break;
    case pBDAY: FCard.BirthDay = VCardDateValue(Head, DropParameters(Text)); break;
    case pADR: ReadAddress(Text); break;
    case pLABEL: {
        const TAttributedValue Parts = SplitKindAttributes(Text);
        // The label has a single text, so it is unescaped whole and not cut at semicolons as an
        // address is.
        FCard.MailingLabels.push_back({AddressAttributes(Parts.Attributes), {Unescaped(Parts.Value)}});
        break;
    }
    case pTEL: ReadPhone(Text); break;
    case pEMAIL: ReadEMail(Text); break;
    case pMAILER: FCard.EMailProgram = Text; break;
    case pTZ: FCard.Geography.TimeZoneStr = Text; break;
    case pGEO: {
        // Latitude comes first. A missing part is read as an empty string, because value() accepts
        // an index past the end.
        const QStringList Parts = Text.split(';');
        FCard.Geography.Latitude = VCardNumberValue(Parts.value(0));
        FCard.Geography.Longitude = VCardNumberValue(Parts.value(1));
        break;
    }
    // A later TITLE, ROLE or ORG replaces the earlier one; divisions add up.
    case pTITLE: FCard.BusinessInfo.Title = Unescaped(Text); break;
    case pROLE: FCard.BusinessInfo.Role = Unescaped(Text); break;
    case pORG: {
        // "A;B;C" gives the organization A and the divisions B and C.
        const QStringList Units = Pieces(DropParameters(Text), ';');
        FCard.BusinessInfo.Organization = Units.front();
        AppendPieces(FCard.BusinessInfo.Divisions, Units.mid(1));
        break;
    }
    case pCATEGORIES: AppendPieces(FCard.Categories, Pieces(Text, ',')); break;
    // Several notes run together into one text, with nothing put between them.
    case pNOTE: FCard.Comments += Unescaped(Text); break;
    case pPRODID: FCard.ProductID = Text; break;
    case pREV: FCard.LastRevised = VCardDateValue(Head, DropParameters(Text)); break;
    case pSORTSTRING: FCard.FullName.SortName = Unescaped(Text); break;
    case pURL:
        if (!Text.isEmpty())
            FCard.URLs += Text;
        break;
    case pUID: FCard.UniqueID = Text; break;
    // From here on Escapes follows this version; lines before it were read with the previous
    // setting.
    case pVERSION: FCard.VCardVersion = VCardNumberValue(Text); break;
    case pCLASS: FCard.Classification = Text; break;
    }
}

void TVCardReader::ReadName(const QString& Text)
{
    // The components stay escaped at first, because the third one is cut again at commas and an
    // escaped comma must not split it. "S;F;A B,C;P;X" gives the surname S, first name F, other
    // names A, B and C, prefix P and suffix X. Missing components come out empty.
    const QStringList Parts = VCardComponents(Text, ';', Escapes());
    TIdVCardName& Name = FCard.FullName;
    Name.SurName = Unescaped(Parts.value(0));
    Name.FirstName = Unescaped(Parts.value(1));
    for (const QString& Other : Pieces(Parts.value(2), ','))
        AppendPieces(Name.OtherNames, Other.split(' '));
    Name.Prefix = Unescaped(Parts.value(3));
    Name.Suffix = Unescaped(Parts.value(4));
}

TIdCardAddressAttributes TVCardReader::AddressAttributes(const QStringList& Attributes)
{
    // This set applies only when no attribute is given at all. Attributes that are all unknown
    // give 0 instead.
    if (Attributes.isEmpty())
        return 1u << tatInternational | 1u << tatPostal | 1u << tatParcel | 1u << tatWork;
    TIdCardAddressAttributes Result = 0;
    for (const QString& Attribute : Attributes) {
        // In the order of TIdCardAddressAttribute.
        const int Index =
            NameIndex(Attribute, {"HOME", "DOM", "INTL", "POSTAL", "PARCEL", "WORK", "PREF"}, Qt::CaseInsensitive);
        if (Index >= 0)
            Result |= 1u << Index;
    }
    return Result;
}

void TVCardReader::ReadAddress(const QString& Text)
{
    const TAttributedValue Parts = SplitKindAttributes(Text);
    const QStringList Fields = Pieces(Parts.Value, ';');
    // The seven fields are taken by position and have to follow the member order of the address
    // type. Fields missing at the end are stored empty.
    FCard.Addresses.push_back({AddressAttributes(Parts.Attributes), Fields.value(0), Fields.value(1), Fields.value(2),
                               Fields.value(3), Fields.value(4), Fields.value(5), Fields.value(6)});
}

void TVCardReader::ReadPhone(const QString& Text)
{
    const TAttributedValue Parts = SplitKindAttributes(Text);
    TIdPhoneAttributes Attributes = 0;
    // A number without attributes counts as a voice number. One with attributes gets only the bits
    // of the names recognised: WORK and FAX, at positions 2 and 5, give 4 + 32 = 36.
    if (Parts.Attributes.isEmpty())
        Attributes = 1u << tpaVoice;
    for (const QString& Attribute : Parts.Attributes) {
        // In the order of TIdPhoneAttribute.
        const int Index = NameIndex(Attribute,
                                    {"HOME", "MSG", "WORK", "PREF", "VOICE", "FAX", "CELL", "VIDEO", "BBS", "MODEM",
                                     "CAR", "ISDN", "PCS", "PAGER"},
                                    Qt::CaseInsensitive);
        if (Index >= 0)
            Attributes |= 1u << Index;
    }
    // The number is stored as written, without unescaping.
    FCard.Telephones.push_back({Attributes, Parts.Value});
}

void TVCardReader::ReadEMail(const QString& Text)
{
    const TAttributedValue Parts = SplitKindAttributes(Text);
    TIdVCardEMailItem Item;
    Item.Address = Parts.Value;
    bool bTyped = false;
    for (const QString& Attribute : Parts.Attributes) {
        if (Attribute.compare(QLatin1String("PREF"), Qt::CaseInsensitive) == 0)
            Item.Preferred = true;
        // In the order of TIdVCardEMailType; the names compare with case.
        const int Type = NameIndex(Attribute,
                                   {"AOL", "APPLELINK", "ATTMAIL", "CIS", "EWORLD", "INTERNET", "IBMMAIL", "MCIMAIL",
                                    "POWERSHARE", "PRODIGY", "TLX", "X400"},
                                   Qt::CaseSensitive);
        // The first known type wins. PREF is not in the list, so it sets the flag above without
        // using up the type, and an address without a known type keeps the item's initial one.
        if (Type >= 0 && !bTyped) {
            Item.EMailType = TIdVCardEMailType(Type);
            bTyped = true;
        }
    }
    FCard.EMailAddresses.push_back(Item);
}

void TVCardReader::ReadEmbedded(TIdVCardEmbeddedObject& Object, const QString& Text)
{
    // Uses the plain split, so a "TYPE=" prefix stays: "TYPE=JPEG" becomes the object type in that
    // form. When several attributes are left over, the last one is kept.
    const TAttributedValue Parts = SplitAttributes(Text);
    bool bUrl = false;
    for (const QString& Attribute : Parts.Attributes) {
        if (Attribute == QLatin1String("ENCODING=BASE64") || Attribute == QLatin1String("BASE64"))
            Object.Base64Encoded = true;
        else if (NameIndex(Attribute, {"VALUE=URI", "VALUE=URL", "URI", "URL"}, Qt::CaseSensitive) < 0)
            Object.ObjectType = Attribute;
        if (NameIndex(Attribute, {"VALUE=URI", "VALUE=URL", "URI", "URL"}, Qt::CaseInsensitive) >= 0)
            bUrl = true;
    }
    if (bUrl) {
        // A URL loses just the fold's one blank on each continuation line, while the data lines
        // below are trimmed at both ends.
        Object.ObjectURL = Parts.Value + FoldedLines(false).join(QString());
        return;
    }
    if (!Parts.Value.isEmpty())
        Object.EmbeddedData += Parts.Value;
    for (const QString& Line : FoldedLines(true))
        if (!Line.isEmpty())
            Object.EmbeddedData += Line;
}

}  // namespace

void ReadVCardLines(QIODevice& Source, TStrings& Lines)
{
    QByteArray Bytes = Source.readAll();
    // Without the Stateless flag, a character cut off at the end of the data would be held back
    // for a next call instead of counting as an error.
    QStringDecoder Utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString Text = Utf8.decode(Bytes);
    // A byte order mark settles the encoding by itself. UTF-16 data would fail the UTF-8 test and
    // must not be taken for windows-1252 because of that.
    const bool bBom = Bytes.startsWith("\xEF\xBB\xBF") || Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
    // The error state is meaningful only after the decoding above. A lone byte E9 before a plain
    // letter is not valid UTF-8, so the whole text is then read as windows-1252; pure ASCII passes
    // as UTF-8.
    if (!bBom && Utf8.hasError()) {
        Lines.SetText(MimeTextToUnicode(Bytes, QStringLiteral("windows-1252")));
        return;
    }
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Lines.LoadFromStream(Buffer);
}

void TIdVCard::ReadFromStrings(const TStrings& S)
{
    RawForm.clear();
    const QStringList Lines = S.ToStringList();
    const auto IsMarker = [](const QString& Line, const char* Marker) {
        return Line.trimmed().compare(QLatin1String(Marker), Qt::CaseInsensitive) == 0;
    };
    // Lines before the first BEGIN are ignored. Without any BEGIN the loop below does not run, and
    // RawForm stays empty.
    const auto Begin =
        std::find_if(Lines.begin(), Lines.end(), [&](const QString& L) { return IsMarker(L, "BEGIN:VCARD"); });
    int Depth = 0;
    for (auto It = Begin; It != Lines.end(); ++It) {
        if (It->isEmpty())
            continue;
        RawForm += *It;
        // Counts nesting, so that the END of a card inside this one does not stop the copy: BEGIN,
        // BEGIN, END, END takes the depth through 1, 2, 1 and 0. Without a final END, the lines
        // are taken to the end of the text.
        if (IsMarker(*It, "BEGIN:VCARD"))
            ++Depth;
        else if (IsMarker(*It, "END:VCARD") && --Depth < 1)
            break;
    }
    // Has to come last, since the reader works on the RawForm collected above.
    TVCardReader(*this).Run();
}
