/*
 * Groups the tokenizer's tokens into items and leaves the current one in the public fields.
 * NextItem finds a text, a comment or a tag name; for a tag it hands over to ReadTag, which reads
 * to the end of the tag and passes names to ReadAttribute. A finished start tag in HTML mode may
 * then collect a script or style body or act on a meta charset. An encoding switch replaces the
 * unread input inside the tokenizer and, when Root is set, re-decodes the tree built so far.
 */
#include "pressbench/dom/html_parser.h"

#include "pressbench/dom/node_model.h"

#include <algorithm>

namespace {

// Attribute names shorter than this are interned.
constexpr int InternedAttrNameLimit = 16;

// Max is inclusive and need not be an ASCII limit: with 0xFF, U+00FF passes and U+0100 fails. An
// empty text passes.
bool IsAsciiOnlyUpTo(QStringView S, char16_t Max)
{
    return std::all_of(S.begin(), S.end(), [Max](QChar c) { return c.unicode() <= Max; });
}

}  // namespace

THtmlParser::THtmlParser(const QString& s, bool AXMLMode)
    : Tokenizer(std::make_unique<THTMLTokenizer>(s, AXMLMode)), TagList(255), AttrList(511), FXMLMode(AXMLMode)
{
    // A UTF-8 byte order mark that was decoded as Windows-1251.
    if (s.size() > 3 && s.startsWith(u"\u043F\u00BB\u0457")) {
        // The mark goes first: U+043F is no character of code page 1252, so with it still in the
        // rest ChangeEncoding would refuse to re-decode.
        Tokenizer->Parser.Skip(3);
        ChangeEncoding(heUTF8, 0);
    }
    if (s.size() > 1 && s.startsWith(QChar(0xFEFF)))
        Tokenizer->Parser.Skip(1);
    Tokenizer->XMLMode = AXMLMode;
    if (!AXMLMode)
        TagList.Intern(u"*");
    Tokenizer->TagNames = &TagList;
}

THtmlParser::~THtmlParser() = default;

void THtmlParser::SetCaseSensitive(bool Value)
{
    FCaseSensitive = Value;
    Tokenizer->CaseSensitive = Value;
}

void THtmlParser::SetTagOf(THtNode& Node) const
{
    if (TagRec)
        Node.SetTag(*TagRec);
    else
        Node.SetTag(Tag);
}

bool THtmlParser::NextToken(bool AllowString)
{
    // The pushed-back token is still the tokenizer's current one, so nothing is read and
    // AllowString has no effect.
    if (FTokenPending) {
        FTokenPending = false;
        return true;
    }
    return Tokenizer->NextToken(AllowString);
}

bool THtmlParser::Finish(bool Result)
{
    // For a plain tag that ended normally this is the position of its ">", not of its "<". The
    // result is kept for RepeatCurrent.
    StartPos = Tokenizer->TokenStart;
    FLastResult = Result;
    return Result;
}

bool THtmlParser::NextItem()
{
    if (RepeatCurrent) {
        RepeatCurrent = false;
        return FLastResult;
    }
    bool Ok = NextToken(true);
    // Value is not cleared: on a plain tag item it may still hold text of an earlier item and
    // means nothing.
    Attributes.reset();
    Tag.clear();
    TagId = tgOther;
    TagRec = nullptr;
    TagClosed = false;
    IsCloseTag = false;
    while (Ok) {
        const THTMLTokenType Kind = Tokenizer->TokenType;
        switch (Kind) {
        case htString:
        case htScript:
        case htStyle:
        case htComment:
        case htDirective:
        case htCData:
        case htCustom:
            TagType = Kind;
            // The item takes the text over: nothing reads the token's again.
            Value = std::move(Tokenizer->Value);
            TagClosed = true;
            return Finish(true);
        case htTagStart:
            IsCloseTag = false;
            Ok = Tokenizer->NextToken(false);
            if (Ok && Tokenizer->TokenType == htTagClose) {
                IsCloseTag = true;
                Ok = Tokenizer->NextToken(false);
            }
            if (Ok && Tokenizer->TokenType == htIdent) {
                // A start tag's name comes interned and, unless the tokenizer
                // kept its case where the parser does not, lowered already.
                TagRec = FCaseSensitive || !Tokenizer->CaseSensitive ? Tokenizer->ValueTag : nullptr;
                if (TagRec) {
                    Tag = TagRec->Value;
                    TagId = TagRec->TagId;
                } else {
                    Tag = FCaseSensitive ? Tokenizer->Value : HtAsciiLower(Tokenizer->Value);
                    TagId = HtTagIdOf(Tag);
                }
                TagType = htIdent;
                return Finish(ReadTag());
            }
            // Not a tag after all: the token is looked at again.
            IsCloseTag = false;
            break;
        default: Ok = Tokenizer->NextToken(true); break;
        }
    }
    return Finish(false);
}

bool THtmlParser::ReadTag()
{
    bool Ok = Tokenizer->NextToken(false);
    bool Done = false;
    while (Ok && !Done) {
        switch (Tokenizer->TokenType) {
        case htTagEnd: Done = true; break;
        case htTagStart:
            // A "<" inside a tag ends it and starts the next item.
            FTokenPending = true;
            Done = true;
            break;
        case htScript:
        case htStyle:
            if (!TagClosed) {
                TagType = Tokenizer->TokenType;
                Value = Tokenizer->Value;
                TagClosed = true;
            }
            Done = true;
            break;
        case htTagClose:
            TagClosed = true;
            Ok = Tokenizer->NextToken(false);
            break;
        // ReadAttribute leaves the token after the attribute current, so there is no further
        // advance here. Attributes of an end tag are skipped.
        case htIdent: Ok = IsCloseTag ? Tokenizer->NextToken(false) : ReadAttribute(); break;
        default: Ok = Tokenizer->NextToken(false); break;
        }
    }
    if (!Ok)
        return false;
    // Runs after the whole tag, because MetaEncoding needs all its attributes and re-decodes from
    // the cursor on. A body read raw has already changed TagType and is not collected again.
    if (!FXMLMode && !IsCloseTag) {
        if (TagType == htIdent && !TagClosed && (Tag == u"script" || Tag == u"style"))
            CollectRawBody();
        else if (Tag == u"meta" && !IgnoreMetaEncoding)
            MetaEncoding();
    }
    return true;
}

bool THtmlParser::ReadAttribute()
{
    QString Name = Tokenizer->Value;
    if (!FCaseSensitive && !Name.contains(u'{'))
        Name = HtAsciiLower(Name);
    if (Name.size() < InternedAttrNameLimit)
        Name = AttrList.Intern(Name).Value;

    bool Ok = Tokenizer->NextToken(false);
    while (Ok
           && (Tokenizer->TokenType == htSpace || Tokenizer->TokenType == htComment
               || Tokenizer->TokenType == htDirective))
        Ok = Tokenizer->NextToken(false);
    if (!Ok || Tokenizer->TokenType != htEq) {
        AddAttribute(Name, Name, true);
        return Ok;
    }

    Ok = Tokenizer->NextToken(true);
    while (Ok && (Tokenizer->TokenType == htSpace || Tokenizer->TokenType == htComment))
        Ok = Tokenizer->NextToken(true);
    if (FXMLMode && (!Ok || Tokenizer->TokenType != htString))
        RaiseValueExpected(Name);
    if (!Ok)
        return false;
    if (Tokenizer->TokenType == htString) {
        AddAttribute(Name, Tokenizer->Value, false);
        return Tokenizer->NextToken(false);
    }
    // Nothing is added then: "<a href=>" gets no href attribute, not an empty one, and ReadTag
    // sees the ">" next.
    if (Tokenizer->TokenType != htIdent && Tokenizer->TokenType != htTagClose)
        return true;  // no value: the token belongs to the tag
    // An unquoted value runs on over "/" and "=" up to a blank or the tag's end.
    QString AttrValue = Tokenizer->TokenType == htTagClose ? QStringLiteral("/") : Tokenizer->Value;
    // The tokens "/", "a", "=", "b" give "/a=b". A "/" right before the ">" is taken into the
    // value too and does not set TagClosed.
    while ((Ok = Tokenizer->NextToken(false))) {
        if (Tokenizer->TokenType == htIdent)
            AttrValue += Tokenizer->Value;
        else if (Tokenizer->TokenType == htTagClose)
            AttrValue += u'/';
        else if (Tokenizer->TokenType == htEq)
            AttrValue += u'=';
        else
            break;
    }
    AddAttribute(Name, AttrValue, false);
    return Ok;
}

void THtmlParser::AddAttribute(const QString& Name, const QString& AttrValue, bool Valueless)
{
    if (!Attributes)
        Attributes = std::make_unique<THtAttributes>(FCaseSensitive);
    int Index = 0;
    const bool Exists = Attributes->Find(Name, Index);
    // "a=1 a=2" keeps 1, whereas "a=1 a" ends as the bare name.
    if (Valueless) {
        // A bare name replaces an earlier value.
        Attributes->SetAttribute(Name, Name);
        Attributes->GetItem(Attributes->Indexof(Name))->Valueless = true;
    } else if (!Exists) {
        // The first occurrence of a name wins.
        Attributes->Add(Name, AttrValue);
    }
}

void THtmlParser::RaiseValueExpected(const QString& Name)
{
    const QString Found = Tokenizer->Eof ? QString() : Tokenizer->TokenText().toString();
    throw EHtmlParserException(
        QStringLiteral("Attribute %1 value expected but %2 found. Line %3 position %4")
            .arg(Name, Found, QString::number(Tokenizer->Line()), QString::number(Tokenizer->Position())));
}

void THtmlParser::CollectRawBody()
{
    // Text, style and CDATA tokens are joined; others, such as comments, are dropped. Input that
    // ends first still gives an item with the body read so far.
    const bool IsScript = Tag == u"script";
    const QLatin1StringView Name(IsScript ? "script" : "style");
    QString Body;
    bool Ok = Tokenizer->NextToken(false);
    while (Ok) {
        const THTMLTokenType Kind = Tokenizer->TokenType;
        if (Kind == htIdent && HtAsciiSameText(Tokenizer->Value, Name)) {
            while (Ok && Tokenizer->TokenType != htTagEnd)
                Ok = Tokenizer->NextToken(false);
            break;
        }
        if (Kind == htString || Kind == htStyle || Kind == htCData)
            Body += Tokenizer->Value;
        Ok = Tokenizer->NextToken(false);
    }
    Value = Body;
    TagClosed = true;
    TagType = IsScript ? htScript : htStyle;
}

void THtmlParser::MetaEncoding()
{
    if (FEncodingProcessed || !Attributes)
        return;
    // The whole content text will do, for example "text/html; charset=windows-1251", because the
    // charset tests look for substrings. They are case-sensitive, hence the lowering.
    const QString Charset = HtAsciiSameText(Attributes->GetAttribute(u"http-equiv"), QLatin1StringView("content-type"))
                                ? Attributes->GetAttribute(u"content").toLower()
                                : Attributes->GetAttribute(u"charset").toLower();
    if (Charset.isEmpty())
        return;
    // Set by the first meta that names a charset; one without, such as a description, leaves the
    // search open.
    FEncodingProcessed = true;
    if (Charset.contains(u"utf-8")) {
        ChangeEncoding(heUTF8, 0);
        return;
    }
    const int CodePage = CharsettoCodepage(Charset);
    // A single-byte charset does not override an encoding settled before, for example by a byte
    // order mark.
    if (CodePage == 0 || Encoding != heDefault)
        return;
    // Only text that could have come from single bytes is re-decoded.
    const QStringView Rest = RestOfInput();
    // Kept as a value: Rest views the tokenizer's input and must not be read after RestartInput.
    const bool SingleByte = IsAsciiOnlyUpTo(Rest, 0xFF);
    if (SingleByte && CodePage != HtAnsiCodePage) {
        const THtCodePage Page(CodePage);
        if (Page.Valid()) {
            const QString Decoded = Page.Decode(HtAnsiBytes(Rest));
            if (!Decoded.isEmpty())
                RestartInput(Decoded);
        }
    }
    Encoding = heANSI;
    Codepage = unsigned(CodePage);
    if (Root && SingleByte)
        Root->ReencodeTexts(heANSI, CodePage);
}

void THtmlParser::ChangeEncoding(THtmlEncoding NewEncoding, int /*NewCodePage*/)
{
    if (NewEncoding != heUTF8 || Encoding == heUTF8)
        return;
    // Set before the tests, so a later single-byte charset is ignored even if the text stays as it
    // is.
    Encoding = heUTF8;
    // Only text that could have come from ANSI decoding is re-decoded.
    const QStringView Rest = RestOfInput();
    if (!HtFitsAnsiCodePage(Rest))
        return;
    // The part from "</head>" on decides for the whole rest; without that tag all of it is tested.
    qsizetype Head = Rest.indexOf(u"</head>", 0, Qt::CaseInsensitive);
    if (Head < 0)
        Head = 0;
    const QByteArray Sample = HtAnsiBytes(Rest.sliced(Head));
    if (IsValidUTF8(Sample.constData(), Sample.size())) {
        // The bytes are joined before decoding: C3 A9, held as two characters, becomes the one
        // U+00E9. The new text is complete before the old input, which Rest still views, is
        // replaced.
        RestartInput(QString::fromUtf8(HtAnsiBytes(Rest.first(Head)) + Sample));
        if (Root)
            Root->ReencodeTexts(heUTF8, 0);
    }
}

QStringView THtmlParser::RestOfInput() const
{
    const TStringParser& Cursor = Tokenizer->Parser;
    const QChar* From = Cursor.p;
    // The cursor is already past the pushed-back "<". The input starts at pend minus its length,
    // so with TokenStart 40 the view begins at character 40.
    if (FTokenPending)
        From = Cursor.pend - Cursor.s.size() + Tokenizer->TokenStart;
    return QStringView(From, Cursor.pend);
}

void THtmlParser::RestartInput(const QString& Text)
{
    Tokenizer->Restart(Text);
    Tokenizer->InTag = false;
    // The "<" is part of the new text and is read again; a flag left set would make NextToken
    // answer with the stale token.
    FTokenPending = false;
}
