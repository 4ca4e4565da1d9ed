#include "pressbench/office/base/oo_document.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/base/oo_encryption.h"
#include "pressbench/office/base/zip_entries.h"

#include <QBuffer>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct TKnownNamespace
{
    const char16_t* Uri;
    const char16_t* Prefix;  // empty: none
};

constexpr std::array<TKnownNamespace, 27> KnownNamespaces = {{
    {u"http://schemas.openxmlformats.org/presentationml/2006/main", u"p"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/main", u"a"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships", u"r"},
    {u"http://schemas.openxmlformats.org/wordprocessingml/2006/main", u"w"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", u"wp"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/chart", u"c"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/math", u"m"},
    {u"urn:schemas-microsoft-com:vml", u"v"},
    {u"urn:schemas-microsoft-com:office:office", u"o"},
    {u"urn:schemas-microsoft-com:office:word", u"w10"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/picture", u"pic"},
    {u"http://schemas.openxmlformats.org/markup-compatibility/2006", u"mc"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing", u"xdr"},
    {u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape", u"wps"},
    {u"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", u"wpg"},
    {u"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing", u"wp14"},
    {u"http://schemas.microsoft.com/office/word/2010/wordml", u"w14"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/diagram", u"dgm"},
    {u"http://schemas.microsoft.com/office/drawing/2008/diagram", u"dsp"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes", u"vt"},
    {u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties", u"cp"},
    {u"http://purl.org/dc/elements/1.1/", u"dc"},
    {u"http://purl.org/dc/terms/", u"dcterms"},
    {u"http://schemas.microsoft.com/office/2006/activeX", u"ax"},
    {u"http://schemas.openxmlformats.org/package/2006/relationships", u""},
    {u"http://schemas.openxmlformats.org/package/2006/content-types", u""},
    {u"http://schemas.openxmlformats.org/spreadsheetml/2006/main", u""},
}};

// The canonical prefix of a known namespace; false for unknown ones.
bool CanonicalPrefix(const QString& Uri, QString& Prefix)
{
    for (const TKnownNamespace& Known : KnownNamespaces)
        if (Uri == QStringView(Known.Uri)) {
            Prefix = QString::fromUtf16(Known.Prefix);
            return true;
        }
    return false;
}

QString DeclaredPrefix(const QString& AttrName, bool& IsDeclaration)
{
    IsDeclaration = AttrName == u"xmlns" || AttrName.startsWith(u"xmlns:");
    return AttrName.size() > 6 ? AttrName.mid(6) : QString();
}

QString TagPrefix(const QString& Tag)
{
    const qsizetype Colon = Tag.indexOf(u':');
    return Colon < 0 ? QString() : Tag.left(Colon);
}

QString TagLocal(const QString& Tag)
{
    return Tag.mid(Tag.indexOf(u':') + 1);
}

struct TBinding
{
    QString Prefix;
    QString Uri;
};

bool Lookup(const std::vector<TBinding>& Scope, const QString& Prefix, QString& Uri)
{
    for (auto It = Scope.rbegin(); It != Scope.rend(); ++It)
        if (It->Prefix == Prefix) {
            Uri = It->Uri;
            return true;
        }
    return false;
}

bool RootNeedsNormalizing(const THtXMLNode& Root)
{
    const QString Prefix = TagPrefix(Root.Tag());
    const QString Declaration = Prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + Prefix;
    if (!Root.HasAttribute(Declaration))
        return false;
    QString Canonical;
    return CanonicalPrefix(Root.GetAttribute(Declaration), Canonical) && Canonical != Prefix;
}

void NormalizeElement(THtXMLNode& Node, std::vector<TBinding>& Scope)
{
    const std::size_t Mark = Scope.size();
    THtAttributes* Attrs = Node.Attributes();
    if (Attrs)
        for (const THtAttribute& A : Attrs->List()) {
            bool IsDeclaration = false;
            const QString Prefix = DeclaredPrefix(A.Name, IsDeclaration);
            if (IsDeclaration)
                Scope.push_back({Prefix, A.Value});
        }
    QString Uri, Canonical;
    const QString Prefix = TagPrefix(Node.Tag());
    if (Lookup(Scope, Prefix, Uri) && CanonicalPrefix(Uri, Canonical) && Canonical != Prefix)
        Node.SetTag(Canonical.isEmpty() ? TagLocal(Node.Tag()) : Canonical + u':' + TagLocal(Node.Tag()));
    if (Attrs) {
        std::vector<THtAttribute> List = Attrs->List();
        bool Changed = false;
        std::vector<THtAttribute> Added;
        for (THtAttribute& A : List) {
            bool IsDeclaration = false;
            const QString Declared = DeclaredPrefix(A.Name, IsDeclaration);
            if (IsDeclaration) {
                if (!CanonicalPrefix(A.Value, Canonical) || Canonical == Declared)
                    continue;
                const QString Name =
                    Canonical.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + Canonical;
                if (Attrs->Indexof(Name) < 0
                    && std::none_of(Added.begin(), Added.end(), [&](const THtAttribute& X) { return X.Name == Name; }))
                    Added.push_back({Name, A.Value, false});
                continue;
            }
            const qsizetype Colon = A.Name.indexOf(u':');
            if (Colon <= 0)
                continue;
            const QString P = A.Name.left(Colon);
            if (Lookup(Scope, P, Uri) && CanonicalPrefix(Uri, Canonical) && !Canonical.isEmpty() && Canonical != P) {
                A.Name = Canonical + A.Name.mid(Colon);
                Changed = true;
            }
        }
        if (Changed || !Added.empty()) {
            List.insert(List.end(), Added.begin(), Added.end());
            Attrs->Clear();
            for (const THtAttribute& A : List)
                Attrs->SetAttribute(A.Name, A.Value);
        }
    }
    for (int i = 0; i < Node.Count(); ++i)
        if (auto* Child = static_cast<THtXMLNode*>(Node.GetNode(i)); !Child->Tag().isEmpty())
            NormalizeElement(*Child, Scope);
    Scope.resize(Mark);
}

THtXMLNode* FirstElement(const THtXMLNode* Node)
{
    for (int i = 0; Node && i < Node->Count(); ++i)
        if (auto* Child = static_cast<THtXMLNode*>(Node->GetNode(i)); !Child->Tag().isEmpty())
            return Child;
    return nullptr;
}

// The element child at a 0-based index among element children.
THtXMLNode* ElementAt(const THtXMLNode* Node, int Index)
{
    for (int i = 0; Node && i < Node->Count(); ++i)
        if (auto* Child = static_cast<THtXMLNode*>(Node->GetNode(i)); !Child->Tag().isEmpty() && Index-- == 0)
            return Child;
    return nullptr;
}

bool IsColourElement(const QString& Tag)
{
    return Tag == u"a:srgbClr" || Tag == u"a:schemeClr" || Tag == u"a:prstClr" || Tag == u"a:sysClr";
}

// Lightness through hue, saturation and value: lumMod with the colour
// element's lumOff, or lumMod alone.
QString ApplyLumMod(const QString& Color, int LumMod, int LumOff)
{
    const quint32 C = ParseColor(Color);
    THSV Hsv = ColorToHSV(C);
    if (LumOff != 0) {
        const double X = LumOff / 100000.0;
        Hsv.V = X < 0 ? Hsv.V * (1 + X) : Hsv.V * (1 - X) + 100 * X;
    } else {
        Hsv.V = Hsv.V * LumMod / 100000.0;
    }
    return ARGBToHexColor((HSVToColor(Hsv) & 0x00FFFFFFu) | (C & 0xFF000000u));
}

QString ApplyAlpha(const QString& Color, int Value)
{
    const quint32 C = ParseColor(Color);
    const quint32 A = quint32(std::clamp<long>(std::lround(Value / 100000.0 * 255), 0, 255));
    return ARGBToHexColor((C & 0x00FFFFFFu) | (A << 24));
}

}  // namespace

void NormalizeNamespacePrefixes(THtXMLNode& Root)
{
    if (!RootNeedsNormalizing(Root))
        return;
    std::vector<TBinding> Scope;
    NormalizeElement(Root, Scope);
}

TOODocument::TOODocument() = default;

TOODocument::~TOODocument() = default;

void TOODocument::Parse()
{
    const qint64 Start = InputStream->pos();
    const QByteArray Signature = InputStream->peek(4);
    InputStream->seek(Start);
    if (Signature == QByteArrayView("\xD0\xCF\x11\xE0")) {
        DecryptPackage();
        Package = std::make_unique<TZipReader>(*DecryptedPackage, OfficeZipLimits());
    } else {
        Package = std::make_unique<TZipReader>(*InputStream, OfficeZipLimits());
    }
}

void TOODocument::DecryptPackage()
{
    TOOEncryptedPackage Encrypted(*InputStream);
    if (Password.isEmpty())
        Password = OfficeDefaultPassword();
    if (!Encrypted.VerifyPassword(Password)) {
        if (!OnPassword || !OnPassword(this, Password))
            throw EHtOfficeFileEncrypted(QStringLiteral("File is encrypted"));
        if (!Encrypted.VerifyPassword(Password))
            throw EHtOfficeFileEncrypted(QStringLiteral("Incorrect password"));
    }
    DecryptedPackage = std::make_unique<QBuffer>();
    DecryptedPackage->setData(Encrypted.Decrypt());
    DecryptedPackage->open(QIODevice::ReadOnly);
}

std::unique_ptr<THtXMLNode> TOODocument::LoadXMLPartByIndex(int Index, THtNodeClass NodeClass, void* TagObject)
{
    QByteArray Bytes;
    ZipReadEntry(*Package, Index, Bytes);
    std::unique_ptr<THtNode> Node = NodeClass ? NodeClass->Create() : std::make_unique<THtXMLNode>();
    std::unique_ptr<THtXMLNode> Root(static_cast<THtXMLNode*>(Node.release()));
    Root->TagObject = TagObject;
    // A byte-order mark stays as U+FEFF for the XML parser.
    Root->SetXML(QString::fromUtf8(Bytes));
    if (Root->Tag().isEmpty())
        throw EHtXML(QStringLiteral("The part holds no XML element"));
    NormalizeNamespacePrefixes(*Root);
    return Root;
}

std::unique_ptr<THtXMLNode> TOODocument::LoadXMLPart(const QString& PartName, THtNodeClass NodeClass, void* TagObject)
{
    const int Index = Package ? Package->IndexOf(PartName) : -1;
    if (Index >= 0) {
        try {
            return LoadXMLPartByIndex(Index, NodeClass, TagObject);
        } catch (const EHtXML&) {
        } catch (const EHtmlParserException&) {
        }
    }
    return DummyPart(NodeClass, TagObject);
}

std::unique_ptr<THtXMLNode> TOODocument::DummyPart(THtNodeClass NodeClass, void* TagObject)
{
    std::unique_ptr<THtNode> Node = NodeClass ? NodeClass->Create() : std::make_unique<THtXMLNode>();
    std::unique_ptr<THtXMLNode> Dummy(static_cast<THtXMLNode*>(Node.release()));
    Dummy->TagObject = TagObject;
    Dummy->SetXML(QStringLiteral("<dummy/>"));
    return Dummy;
}

void TOODocument::ReadEmbeddedPart(const QString& PartName, int AWidth, int AHeight, const QString& Name,
                                   QString& AHTML)
{
    AHTML.clear();
    const int Index = Package ? Package->IndexOf(PartName) : -1;
    if (Index < 0)
        return;
    QBuffer Part;
    QByteArray Bytes;
    ZipReadEntry(*Package, Index, Bytes);
    Part.setData(Bytes);
    Part.open(QIODevice::ReadOnly);
    ReadEmbeddedOle(Part, AWidth, AHeight, Name, AHTML);
}

QString TOODocument::ThemeFontFace(const QString& Name) const
{
    QString Path;
    if (Name == u"+mn-lt" || Name == u"minorHAnsi")
        Path = QStringLiteral("a:themeElements/a:fontScheme/a:minorFont");
    else if (Name == u"+mj-lt" || Name == u"majorHAnsi")
        Path = QStringLiteral("a:themeElements/a:fontScheme/a:majorFont");
    else
        return Name;
    const THtXMLNode* Font = ThemePart ? ThemePart->NodebyName(Path) : nullptr;
    if (!Font || Font->Count() == 0)
        return Name;
    const THtXMLNode* Latin = Font->NodebyName(u"a:latin");
    if (!Latin)
        Latin = Font->Nodes(0);
    return Latin->GetAttribute(u"typeface");
}

THtXMLNode* TOODocument::SchemeNode(const QString& Path) const
{
    return ThemePart ? ThemePart->NodebyName(Path) : nullptr;
}

void TOODocument::ThemeColor(int Index, QString& Color)
{
    static constexpr int Swapped[] = {1, 0, 3, 2};
    if (Index >= 0 && Index < 4)
        Index = Swapped[Index];
    Color = QStringLiteral("#000000");
    const THtXMLNode* Entry = ElementAt(SchemeNode(QStringLiteral("a:themeElements/a:clrScheme")), Index);
    const THtXMLNode* Value = FirstElement(Entry);
    if (!Value)
        return;
    if (Value->Tag() == u"a:sysClr") {
        Color = SystemColorToHex(Value->GetAttribute(u"val"), Value->GetAttribute(u"lastClr"));
        return;
    }
    QString Text = Value->GetAttribute(u"lastClr");
    if (Text.isEmpty())
        Text = Value->GetAttribute(u"val");
    if (Text.compare(u"windowText", Qt::CaseInsensitive) == 0)
        Text = QStringLiteral("black");
    else if (Text.compare(u"window", Qt::CaseInsensitive) == 0)
        Text = QStringLiteral("white");
    Color = NamedColorToARGB(Text) != 0 ? Text : u'#' + Text;
}

void TOODocument::MapSchemeColor(QString Name, QString& Color)
{
    Color = QStringLiteral("#000000");
    if (const THtXMLNode* Mapping = SettingsPart ? SettingsPart->NodebyName(u"w:clrSchemeMapping") : nullptr) {
        const QString Mapped = Mapping->GetAttribute(QStringLiteral("w:") + Name);
        if (!Mapped.isEmpty())
            Name = Mapped;
    }
    const THtXMLNode* Scheme = SchemeNode(QStringLiteral("a:themeElements/a:clrScheme"));
    if (!Scheme)
        return;
    if (Name.size() == 6 && Name.startsWith(u"light"))
        Name = QStringLiteral("lt") + Name.back();
    else if (Name.size() == 5 && Name.startsWith(u"dark"))
        Name = QStringLiteral("dk") + Name.back();
    const THtXMLNode* Entry = Scheme->NodebyName(QStringLiteral("a:") + Name);
    if (!Entry && Name == u"tx2")
        Entry = Scheme->NodebyName(u"a:dk2");
    else if (!Entry && Name == u"bg1")
        Entry = Scheme->NodebyName(u"a:lt1");
    const THtXMLNode* Value = FirstElement(Entry);
    if (!Value)
        return;
    if (Value->Tag() == u"a:sysClr") {
        Color = SystemColorToHex(Value->GetAttribute(u"val"), Value->GetAttribute(u"lastClr"));
        return;
    }
    const QString Last = Value->GetAttribute(u"lastClr");
    Color = u'#' + (Last.isEmpty() ? Value->GetAttribute(u"val") : Last);
}

void TOODocument::ResolveDrawingMLColor(THtXMLNode* ColorNode, QString PlaceholderColor, QString& Color,
                                        bool NoStyleRefs)
{
    Color.clear();
    if (!ColorNode)
        return;
    THtXMLNode* Source = ColorNode;
    if (!NoStyleRefs && ColorNode->Tag() == u"a:fillRef" && ColorNode->HasAttribute(u"idx")) {
        const int Idx = ColorNode->GetAttrI(u"idx");
        if (Idx == 0 || Idx == 1000)
            return;
        const THtXMLNode* Entry =
            Idx <= 1000
                ? ElementAt(SchemeNode(QStringLiteral("a:themeElements/a:fmtScheme/a:fillStyleLst")), Idx - 1)
                : ElementAt(SchemeNode(QStringLiteral("a:themeElements/a:fmtScheme/a:bgFillStyleLst")), Idx - 1001);
        if (Entry && Entry->Tag() == u"a:gradFill") {
            ResolveDrawingMLColor(ColorNode, PlaceholderColor, Color, true);
            return;
        }
    } else if (!NoStyleRefs && ColorNode->Tag() == u"a:lnRef" && ColorNode->HasAttribute(u"idx")) {
        const int Idx = ColorNode->GetAttrI(u"idx");
        if (Idx == 0)
            return;
        const THtXMLNode* Entry =
            ElementAt(SchemeNode(QStringLiteral("a:themeElements/a:fmtScheme/a:lnStyleLst")), Idx - 1);
        if (THtXMLNode* Solid = Entry ? Entry->NodebyName(u"a:solidFill") : nullptr) {
            if (ColorNode->NodebyName(u"a:schemeClr"))
                ResolveDrawingMLColor(ColorNode, PlaceholderColor, PlaceholderColor, true);
            Source = Solid;
        }
    }
    THtXMLNode* Element = nullptr;
    for (int i = 0; i < Source->Count() && !Element; ++i)
        if (auto* Child = static_cast<THtXMLNode*>(Source->GetNode(i)); IsColourElement(Child->Tag()))
            Element = Child;
    if (!Element)
        return;
    const QString Val = Element->GetAttribute(u"val");
    if (Element->Tag() == u"a:srgbClr")
        Color = u'#' + Val;
    else if (Element->Tag() == u"a:schemeClr") {
        if (Val == u"phClr")
            Color = PlaceholderColor;
        else
            MapSchemeColor(Val, Color);
    } else if (Element->Tag() == u"a:prstClr")
        Color = Val;
    else
        Color = SystemColorToHex(Val, Element->GetAttribute(u"lastClr"));
    if (Color.isEmpty())
        return;  // no colour to modify (an empty placeholder)
    ApplyDrawingMLColorModifiers(Element, Color, false);
}

void ApplyDrawingMLColorModifiers(const THtXMLNode* Element, QString& Color, bool ShadeScalesAlpha)
{
    const THtXMLNode* LumOffNode = Element->NodebyName(u"a:lumOff");
    const int LumOff = LumOffNode ? LumOffNode->GetAttrI(u"val") : 0;
    for (int i = 0; i < Element->Count(); ++i) {
        const THtXMLNode* Modifier = static_cast<THtXMLNode*>(Element->GetNode(i));
        const QString& Tag = Modifier->Tag();
        if (Tag != u"a:lumMod" && Tag != u"a:tint" && Tag != u"a:satMod" && Tag != u"a:alpha" && Tag != u"a:shade")
            continue;
        const int Value = Modifier->GetAttrI(u"val");
        if (Tag == u"a:lumMod")
            Color = ApplyLumMod(Color, Value, LumOff);
        else if (Tag == u"a:tint")
            Color = ApplyColorTintHls(Color, Value / 100000.0);
        else if (Tag == u"a:satMod")
            Color = ApplySatMod(Color, Value / 100000.0);
        else if (Tag == u"a:alpha")
            Color = ApplyAlpha(Color, Value);
        else if (ShadeScalesAlpha) {
            const quint32 Shaded = ParseColor(ApplyColorShade(Color, Value / 100000.0));
            const quint32 A =
                quint32(std::clamp<long>(std::lround((ParseColor(Color) >> 24) * Value / 100000.0), 0, 255));
            Color = ARGBToHexColor((Shaded & 0x00FFFFFFu) | (A << 24));
        } else
            Color = ApplyColorShade(Color, Value / 100000.0);
    }
}
