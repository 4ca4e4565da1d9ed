// Reading an element's attributes from the parser, with the effects of
// "style", "link" and "body" elements on the document.

#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/line_block.h"

#include <QFileInfo>

#include <array>

namespace {

// The media type names, in the order of TCSSMedia.
constexpr std::array<QStringView, 8> MediaTypeNames = {u"all",   u"aural",      u"braille", u"handheld",
                                                       u"print", u"projection", u"screen",  u"tv"};

// The medium a media attribute names; false for anything else.
bool NamedMedium(const QString& Value, TCSSMedia& Medium)
{
    for (std::size_t i = 0; i < MediaTypeNames.size(); ++i)
        if (Value.compare(MediaTypeNames[i], Qt::CaseInsensitive) == 0) {
            Medium = TCSSMedia(i);
            return true;
        }
    return false;
}

bool SameWord(const QString& A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool InsideTag(const TElement* E, QStringView Tag)
{
    for (const THtNode* P = E->Parent(); P; P = P->Parent())
        if (SameWord(P->Tag(), Tag))
            return true;
    return false;
}

// A style-sheet link that applies to the document's medium.
bool LinkApplies(const TElement* E, const THtDocument* D)
{
    const QString Type = E->GetAttribute(QStringLiteral("type"));
    const QString Rel = E->GetAttribute(QStringLiteral("rel"));
    if (!SameWord(Type, u"text/css") && !SameWord(Rel, u"stylesheet"))
        return false;
    const QString Media = E->GetAttribute(QStringLiteral("media")).trimmed();
    TCSSMedia Medium = cmAll;
    if (!Media.isEmpty() && !SameWord(Media, u"all") && NamedMedium(Media, Medium) && Medium != D->Media)
        return false;
    return !E->GetAttribute(QStringLiteral("href")).isEmpty() && !Rel.startsWith(u"alternate", Qt::CaseInsensitive);
}

// Reads the sheet of a style-sheet link into the document sheet; a text
// that is an HTML page is not read.
void ReadLinkedSheet(TElement* E, THtDocument* D)
{
    if (!LinkApplies(E, D) || !D->Styles)
        return;
    const QString Href = E->GetAttribute(QStringLiteral("href"));
    QString Text;
    D->GetURL(Href, E, Text);
    if (Text.isEmpty() || !IsNotMarkupText(Text))
        return;
    TCSSStyleSheet& Sheet = *D->Styles;
    const QString Folder = D->CurrentFile.isEmpty() ? QString() : QFileInfo(D->CurrentFile).path() + u'/';
    const QString Previous = Sheet.URL;
    Sheet.URL = CombineURL(Folder, Href);
    try {
        Sheet.Parse(Text);
    } catch (...) {
        Sheet.URL = Previous;
        throw;
    }
    Sheet.URL = Previous;
}

// A "script" element hands its text (from "src" when it has one) to the
// document's script adapter.
void ReadScriptElement(TElement* E, THtDocument* D)
{
    QString Script;
    if (E->HasAttribute(u"src"))
        D->GetURL(E->GetAttribute(QStringLiteral("src")), E, Script);
    else
        Script = E->TextContent();
    if (Script.isEmpty())
        return;
    if (THtScriptAdapter* Adapter = D->ScriptAdapterObject())
        Adapter->AddScript(Script, E->GetAttribute(QStringLiteral("type")));
}

}  // namespace

void TElement::ParseAttributes(THtmlParser* HP)
{
    if (Tag() == u"xbody" && Container != this && Document && Document != this) {
        Document->ParseAttributes(HP);
        return;
    }
    // The node's attributes, each also read as a presentational hint.
    TStyledHTMLNode::ParseAttributes(HP);
    if (Tag() == u"style" && !InsideTag(this, u"noscript"))
        ReadStyleElementText(this);
    if (Tag() == u"script" && Document)
        ReadScriptElement(this, Document);
    if (Tag() == u"link" && Document && FAttributes)
        ReadLinkedSheet(this, Document);
}

void TElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TStyledHTMLNode::ParseAttribute(Param, Value);
    if (Tag() == u"body" && Param == u"link" && Document && Document->Styles)
        Document->Styles->Parse(QStringLiteral("a {color: ") + Value + QStringLiteral(";}"));
}

TElement* TElement::Previous() const
{
    const THtNode* P = Parent();
    const int i = NodeIndex();
    return P && i > 0 ? AsElement(P->GetNode(i - 1)) : nullptr;
}

THtLineBlock* TElement::FirstRun() const
{
    return LineBlocks && LineBlocks->Count() > 0 ? LineBlocks->GetBlock(0) : nullptr;
}
