#include "pressbench/office/base/archive_references.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/office/base/text_edits.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

const QString PicturePrefix = QStringLiteral("data:image/bitmap;base64,");
// Pictures and style sheets inside pictures and style sheets of the archive.
constexpr int MaxNesting = 4;
// The characters of the markup data URIs one page may hand out in all.
constexpr qint64 MaxMarkupCharacters = qint64(64) << 20;

QString WithoutLineBreaks(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (const QChar C : Text)
        if (C != u'\t' && C != u'\r' && C != u'\n')
            Result += C;
    return Result.trimmed();
}

QString FolderOf(const QString& Name)
{
    return Name.left(Name.lastIndexOf(u'/') + 1);
}

QString LocalName(const QString& Tag)
{
    return Tag.mid(Tag.lastIndexOf(u':') + 1).toLower();
}

// Text that the engine would parse as a document of its own.
bool IsMarkup(const QByteArray& Bytes)
{
    qsizetype I = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (I < Bytes.size() && quint8(Bytes[I]) <= ' ')
        ++I;
    return I < Bytes.size() && Bytes[I] == '<';
}

// Attributes whose value is one address the engine loads.
bool IsLoadingAttribute(const QString& Name)
{
    for (const char16_t* Loading :
         {u"src", u"lowsrc", u"dynsrc", u"poster", u"background", u"data", u"codebase", u"archive", u"classid"})
        if (Name == QStringView(Loading))
            return true;
    return false;
}

bool IsImageSetFunction(const QString& Name)
{
    for (const char16_t* Function :
         {u"image-set", u"-webkit-image-set", u"image", u"cross-fade", u"-webkit-cross-fade"})
        if (Name == QStringView(Function))
            return true;
    return false;
}

QString CSSUrl(const QString& Address)
{
    QString Escaped;
    for (const QChar C : Address) {
        if (C == u'"' || C == u'\\')
            Escaped += u'\\';
        Escaped += C;
    }
    return QStringLiteral("url(\"") + Escaped + QStringLiteral("\")");
}

TCSSTokens Tokenize(const QString& CSS)
{
    TCSSTokens Tokens;
    TCSSTokenizer Tokenizer(CSS, false);
    for (;;) {
        const bool Read = Tokenizer.NextToken();
        if (Tokenizer.Eof)
            break;
        if (Read && Tokenizer.Token.CType != ctSpace && Tokenizer.Token.CType != ctComment)
            Tokens.append(Tokenizer.Token);
    }
    return Tokens;
}

// The index of the ")" that closes the "(" after Tokens[Open]; the last
// token when none does.
qsizetype ClosingPar(const TCSSTokens& Tokens, qsizetype Open)
{
    int Depth = 0;
    for (qsizetype I = Open + 1; I < Tokens.size(); ++I) {
        if (Tokens[I].CType == ctOpenPar)
            ++Depth;
        else if (Tokens[I].CType == ctClosePar && --Depth <= 0)
            return I;
    }
    return Tokens.size() - 1;
}

// The address of a url() function at Tokens[At]: its string, else the
// text between its parentheses (a url written with escapes).
QString FunctionAddress(const QString& CSS, const TCSSTokens& Tokens, qsizetype At, qsizetype Close)
{
    for (qsizetype I = At + 1; I < Close; ++I)
        if (Tokens[I].CType == ctString)
            return Tokens[I].Name;
    if (At + 1 >= Close)
        return QString();
    const qsizetype Start = Tokens[At + 1].EndPos, End = Tokens[Close].StartPos - 1;
    return Start >= 0 && End <= CSS.size() && Start < End ? CSS.mid(Start, End - Start).trimmed() : QString();
}

class TNestingGuard
{
public:
    explicit TNestingGuard(int& ADepth) : FDepth(++ADepth) {}
    ~TNestingGuard() { --FDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& FDepth;
};

}  // namespace

QString ArchiveEntryName(const QString& Folder, const QString& Reference)
{
    QString Text = WithoutLineBreaks(Reference);
    if (!URLScheme(Text).isEmpty())
        return QString();
    for (qsizetype I = 0; I < Text.size(); ++I)
        if (Text[I] == u'?' || Text[I] == u'#') {
            Text.truncate(I);
            break;
        }
    Text = QUrl::fromPercentEncoding(Text.toUtf8()).replace(u'\\', u'/');
    if (Text.startsWith(QStringLiteral("//")))
        return QString();
    QStringList Kept = Text.startsWith(u'/') ? QStringList() : Folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString& Segment : Text.split(u'/', Qt::SkipEmptyParts)) {
        if (Segment == u".")
            continue;
        if (Segment != u"..") {
            Kept << Segment;
            continue;
        }
        if (Kept.isEmpty())
            return QString();
        Kept.removeLast();
    }
    return Kept.join(u'/');
}

void TArchiveReferences::Drop(int Count)
{
    FDropped += Count;
    ReportDroppedReference(Count);
}

QByteArray TArchiveReferences::Lookup(const QString& Reference, const QString& Folder, QString& Name)
{
    Name = ArchiveEntryName(Folder, Reference);
    QByteArray Bytes = Name.isEmpty() ? QByteArray() : ReadEntry(Name);
    // Some books and help files write addresses from the archive root.
    if (Bytes.isEmpty() && !Folder.isEmpty()) {
        const QString FromRoot = ArchiveEntryName(QString(), Reference);
        if (!FromRoot.isEmpty() && FromRoot != Name) {
            Bytes = ReadEntry(FromRoot);
            if (!Bytes.isEmpty())
                Name = FromRoot;
        }
    }
    return Bytes;
}

QString TArchiveReferences::Resolve(const QString& Reference, const QString& Folder)
{
    const QString Text = WithoutLineBreaks(Reference);
    if (Text.isEmpty())
        return QString();
    if (Text.startsWith(u'#'))
        return Text;
    QString Result;
    if (URLScheme(Text) == u"data") {
        Result = ConfinedDataURI(Text);
    } else {
        QString Name;
        const QByteArray Bytes = Lookup(Text, Folder, Name);
        if (IsMarkup(Bytes))
            Result = MarkupEntryURI(Name, Bytes);
        else if (!Bytes.isEmpty())
            Result = LinkEntry ? LinkEntry(Name) : PicturePrefix + Base64EncodeRaw(Bytes);
    }
    if (Result.isEmpty())
        Drop();
    return Result;
}

QString TArchiveReferences::ConfinedMarkup(const QString& Markup, const QString& Folder, bool& Picture)
{
    Picture = false;
    if (FDepth >= MaxNesting)
        return QString();
    TNestingGuard Guard(FDepth);
    THtmlNode Root;
    Root.Parse(Markup);
    ConfineTree(Root, Folder);
    Picture = Root.FindNode(u"svg") && !Root.FindNode(u"body");
    return Root.GetOuterHTML();
}

QString TArchiveReferences::ConfinedMarkupURI(const QByteArray& Markup, const QString& Folder)
{
    bool Picture = false;
    const QString Text = ConfinedMarkup(QString::fromUtf8(Markup), Folder, Picture);
    if (Text.isEmpty())
        return QString();
    return (Picture ? QStringLiteral("data:image/svg+xml;base64,") : QStringLiteral("data:text/html;base64,"))
           + Base64EncodeRaw(Text.toUtf8());
}

QString TArchiveReferences::MarkupEntryURI(const QString& Name, const QByteArray& Markup)
{
    const QString Key = QString::number(FDepth) + u'|' + Name;
    auto It = FConfined.constFind(Key);
    if (It == FConfined.constEnd()) {
        const int DroppedBefore = FDropped;
        const QString URI = ConfinedMarkupURI(Markup, FolderOf(Name));
        It = FConfined.insert(Key, {URI, FDropped - DroppedBefore});
    } else {
        Drop(It->Dropped);
    }
    return Charged(It->URI);
}

QString TArchiveReferences::Charged(const QString& URI)
{
    if (FMarkupCharacters + URI.size() > MaxMarkupCharacters)
        return QString();
    FMarkupCharacters += URI.size();
    return URI;
}

QString TArchiveReferences::ConfinedDataURI(const QString& URI)
{
    const qsizetype Comma = URI.indexOf(u',');
    if (Comma < 0)
        return QString();
    const QString Payload = URI.mid(Comma + 1);
    const QByteArray Bytes = URI.left(Comma).contains(QStringLiteral(";base64"), Qt::CaseInsensitive)
                                 ? Base64DecodeToBytes(Payload)
                                 : QByteArray::fromPercentEncoding(Payload.toUtf8());
    return IsMarkup(Bytes) ? Charged(ConfinedMarkupURI(Bytes, QString())) : URI;
}

QString TArchiveReferences::ConfineSourceSet(const QString& Value, const QString& Folder)
{
    QStringList Kept;
    const qsizetype N = Value.size();
    for (qsizetype I = 0; I < N;) {
        while (I < N && (Value[I].isSpace() || Value[I] == u','))
            ++I;
        const qsizetype Start = I;
        while (I < N && !Value[I].isSpace())
            ++I;
        QString Address = Value.mid(Start, I - Start);
        const bool Ended = Address.endsWith(u',');
        while (Address.endsWith(u','))
            Address.chop(1);
        QString Descriptor;
        if (!Ended) {
            const qsizetype From = I;
            while (I < N && Value[I] != u',')
                ++I;
            Descriptor = Value.mid(From, I - From).trimmed();
        }
        const QString Resolved = Address.isEmpty() ? QString() : Resolve(Address, Folder);
        if (!Resolved.isEmpty())
            Kept << (Descriptor.isEmpty() ? Resolved : Resolved + u' ' + Descriptor);
    }
    return Kept.join(QStringLiteral(", "));
}

QString TArchiveReferences::ImportedSheet(const QString& Reference, const QString& Folder)
{
    QString Name;
    const QByteArray Bytes = FDepth < MaxNesting && URLScheme(WithoutLineBreaks(Reference)).isEmpty()
                                 ? Lookup(Reference, Folder, Name)
                                 : QByteArray();
    if (Bytes.isEmpty()) {
        Drop();
        return QString();
    }
    TNestingGuard Guard(FDepth);
    return ConfineStyleSheet(QString::fromUtf8(Bytes), FolderOf(Name));
}

QString TArchiveReferences::ConfineStyleSheet(const QString& CSS, const QString& Folder)
{
    if (!CSS.contains(u'(') && !CSS.contains(u'@'))
        return CSS;
    TTextEdits Edits;
    // An address that stays (a fragment, a data URI) keeps its spelling.
    const auto Replace = [&](qsizetype Start, qsizetype End, const QString& Address) {
        const QString Resolved = Resolve(Address, Folder);
        if (Resolved.isEmpty() || Resolved != WithoutLineBreaks(Address))
            Edits.Replace(Start, End, Resolved.isEmpty() ? QStringLiteral("none") : CSSUrl(Resolved));
    };
    const TCSSTokens Tokens = Tokenize(CSS);
    for (qsizetype I = 0; I < Tokens.size(); ++I) {
        const TCSSToken& T = Tokens[I];
        if (T.CType == ctURI) {
            Replace(T.StartPos - 1, T.EndPos, T.Name);
        } else if (T.CType == ctFunction && T.Name == u"url") {
            const qsizetype Close = ClosingPar(Tokens, I);
            Replace(T.StartPos - 1, Tokens[Close].EndPos, FunctionAddress(CSS, Tokens, I, Close));
            I = Close;
        } else if (T.CType == ctFunction && IsImageSetFunction(T.Name)) {
            // Strings of these functions are addresses too.
            int Depth = 0;
            for (qsizetype J = I + 1; J < Tokens.size() && !(Tokens[J].CType == ctClosePar && --Depth <= 0); ++J) {
                if (Tokens[J].CType == ctOpenPar)
                    ++Depth;
                else if (Tokens[J].CType == ctString && Depth == 1)
                    Replace(Tokens[J].StartPos - 1, Tokens[J].EndPos, Tokens[J].Name);
            }
        } else if (T.CType == ctAtKeyword && T.Name.compare(u"@import", Qt::CaseInsensitive) == 0) {
            qsizetype End = I + 1;
            while (End < Tokens.size() && Tokens[End].CType != ctSemicolon)
                ++End;
            QString Address;
            if (I + 1 < Tokens.size()) {
                const TCSSToken& Target = Tokens[I + 1];
                if (Target.CType == ctString || Target.CType == ctURI)
                    Address = Target.Name;
                else if (Target.CType == ctFunction && Target.Name == u"url")
                    Address = FunctionAddress(CSS, Tokens, I + 1, ClosingPar(Tokens, I + 1));
            }
            Edits.Replace(T.StartPos - 1, End < Tokens.size() ? Tokens[End].EndPos : CSS.size(),
                          Address.isEmpty() ? QString() : ImportedSheet(Address, Folder));
            I = End;
        }
    }
    return Edits.AppliedTo(CSS);
}

void TArchiveReferences::ConfineElement(THtNode& Element, const QString& Folder)
{
    THtAttributes* Attributes = Element.Attributes();
    if (!Attributes)
        return;
    const QString Tag = LocalName(Element.Tag());
    // Links are followed, never loaded.
    const bool Link = Tag == u"a" || Tag == u"area";
    bool Picture = false;
    for (int I = Attributes->Count() - 1; I >= 0; --I) {
        const QString Name = Attributes->GetName(I).toLower();
        const QString Value = Attributes->GetValue(I);
        QString Confined;
        if (Name == u"style" || Value.contains(QStringLiteral("url("), Qt::CaseInsensitive))
            Confined = ConfineStyleSheet(Value, Folder);
        else if (Name == u"srcset" || Name == u"imagesrcset")
            Confined = ConfineSourceSet(Value, Folder);
        else if (Name == u"srcdoc")
            Confined = ConfinedMarkup(Value, Folder, Picture);
        else if (IsLoadingAttribute(Name) || (!Link && (Name == u"href" || Name.endsWith(u":href"))))
            Confined = Resolve(Value, Folder);
        else
            continue;
        if (Confined == Value)
            continue;
        if (Confined.isEmpty())
            Attributes->ClearAttr(Attributes->GetName(I));
        else
            Attributes->SetValue(I, Confined);
    }
}

void TArchiveReferences::ConfineTree(THtNode& Root, const QString& Folder)
{
    THtNodeListPtr Gone = THtNodeList::NewQuery();
    for (THtNode* N = Root.NextNode(); N && N->HasAsParent(&Root); N = N->NextNode()) {
        if (N->Tag().isEmpty() || N->Tag().startsWith(u'!') || N->Tag().startsWith(u'?'))
            continue;
        const QString Tag = LocalName(N->Tag());
        if (Tag == u"base" || Tag == u"link" || Tag == u"script") {
            const bool Loads =
                Tag == u"script"
                    ? !N->GetAttribute(u"src").trimmed().isEmpty()
                    : Tag == u"link" && N->GetAttribute(u"rel").contains(u"stylesheet", Qt::CaseInsensitive);
            if (Loads)
                Drop();
            Gone->Add(N);
            continue;
        }
        if (Tag == u"style" && !N->Content().isEmpty())
            N->SetContent(ConfineStyleSheet(N->Content(), Folder));
        ConfineElement(*N, Folder);
    }
    Gone->Remove();
}
