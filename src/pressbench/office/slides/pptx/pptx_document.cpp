/*
 * Loads a presentation package into slides, layouts and masters and joins their HTML into one
 * document. Parse reads the presentation part, its relationships and the theme first, then the
 * masters, then the slides, fetching a layout when the first slide that uses it comes up. The link
 * to the next part is set before the shapes of a slide or layout are read, so that inheritance can
 * follow it. GetHTML renders on the first call and keeps the text, while the media methods read
 * pictures from the package on demand.
 */
#include "pressbench/office/slides/pptx/pptx_document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/slides/pptx/builtin_table_styles.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<TOORelations> LoadRelations(TOODocument& Doc, const QString& Name, const QString& Folder)
{
    // BaseFolder is the folder of the part that owns the relationships, not of the .rels file:
    // "ppt/slides/" for "ppt/slides/_rels/slide1.xml.rels".
    std::unique_ptr<TOORelations> Rels = Doc.LoadXMLPartAs<TOORelations>(Name);
    Rels->BaseFolder = Folder;
    return Rels;
}

// The first relationship whose Type contains Kind.
const THtXMLNode* RelationOfType(const TOORelations* Rels, QStringView Kind)
{
    // A substring test, because the relationship type is a long URI whose leading part differs
    // between the strict and transitional forms of the format.
    for (int i = 0; Rels && i < Rels->Count(); ++i)
        if (const THtXMLNode* R = Rels->Nodes(i); R->GetAttribute(u"Type"_s).contains(Kind))
            return R;
    return nullptr;
}

int IntOr(const QString& Text, int Default)
{
    bool Ok = false;
    const int V = Text.toInt(&Ok);
    return Ok ? V : Default;
}

}  // namespace

QString PartFileName(const QString& Target)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
    return Target.mid(Target.lastIndexOf(u'/') + 1);
}

TPPTXDocument::TPPTXDocument() = default;

TPPTXDocument::~TPPTXDocument() = default;

TOfficeObject* TPPTXDocument::GetPart(int Index)
{
    if (Index < 0 || Index >= PartCount())
        throw EHtOfficeException(QStringLiteral("Slide index out of range"));
    return Slides[std::size_t(Index)].get();
}

// Loads a part and its relationships but not its shapes: the caller sets Next and then calls
// ReadShapes. The returned pointer stays valid while the list grows, since the list holds the
// parts through unique_ptr; Next depends on that.
TPPTXSlide* TPPTXDocument::AddPart(std::vector<std::unique_ptr<TPPTXSlide>>& List, const THtXMLNode* Relationship,
                                   const QString& Folder)
{
    auto Part = std::make_unique<TPPTXSlide>(this, u"p:"_s);
    // Just the file name of Target counts, the folder comes from the caller.
    // "../slideLayouts/slideLayout2.xml" with "slideLayouts" loads
    // "ppt/slideLayouts/slideLayout2.xml".
    Part->FileName = PartFileName(Relationship->GetAttribute(u"Target"_s));
    const QString Base = u"ppt/"_s + Folder + u'/';
    Part->PartXML = LoadXMLPart(Base + Part->FileName);
    Part->Relationships = LoadRelations(*this, Base + u"_rels/"_s + Part->FileName + u".rels"_s, Base);
    List.push_back(std::move(Part));
    return List.back().get();
}

const THtXMLNode* TPPTXDocument::FindTableStyle(const QString& StyleId)
{
    const THtXMLNode* Styles = TableStyles.get();
    for (int i = 0; Styles && i < Styles->Count(); ++i)
        if (Styles->Nodes(i)->GetAttribute(u"styleId"_s) == StyleId)
            return Styles->Nodes(i);
    // Built-in styles are parsed once and kept, so the returned node lives as long as the
    // document. Their ids match without regard to case, those of the file's own styles exactly.
    for (const std::unique_ptr<THtXMLNode>& Style : FBuiltinTableStyles)
        if (Style->GetAttribute(u"styleId"_s).compare(StyleId, Qt::CaseInsensitive) == 0)
            return Style.get();
    const QString Xml = BuiltinTableStyleXml(StyleId);
    if (Xml.isEmpty())
        return nullptr;
    auto Style = std::make_unique<THtXMLNode>();
    Style->SetXML(Xml);
    FBuiltinTableStyles.push_back(std::move(Style));
    return FBuiltinTableStyles.back().get();
}

void TPPTXDocument::Parse()
{
    TOODocument::Parse();
    MainPart = LoadXMLPart(u"ppt/presentation.xml"_s);
    MainRelations = LoadRelations(*this, u"ppt/_rels/presentation.xml.rels"_s, u"ppt/"_s);
    ThemePart = LoadXMLPart(u"ppt/theme/theme1.xml"_s);
    ThemeRelations = LoadRelations(*this, u"ppt/theme/_rels/theme1.xml.rels"_s, u"ppt/theme/"_s);
    FirstSlideNumber = IntOr(MainPart->GetAttribute(u"firstSlideNum"_s), 1);
    const THtXMLNode* SlideList = MainPart->NodebyName(u"p:sldIdLst"_s);
    const THtXMLNode* MasterList = MainPart->NodebyName(u"p:sldMasterIdLst"_s);
    // Without both lists nothing more is loaded, and the document ends up with no slides and an
    // empty table of contents.
    if (!SlideList || !MasterList)
        return;
    TableStyles = LoadXMLPart(u"ppt/tableStyles.xml"_s);
    if (const THtXMLNode* Size = MainPart->NodebyName(u"p:sldSz"_s)) {
        // A CSS pixel is 9525 EMU, so a cx of 12192000 gives 1280 pixels. Without p:sldSz the
        // defaults from the class stay.
        SlideWidth = RoundPixels(Size->GetAttribute(u"cx"_s).toLongLong() / 9525.0);
        SlideHeight = RoundPixels(Size->GetAttribute(u"cy"_s).toLongLong() / 9525.0);
    }
    // An id without a relationship ends the conversion with an exception rather than skipping the
    // entry.
    auto Relation = [this](const THtXMLNode* Entry, const char* Message) {
        const QString Id = Entry->GetAttribute(u"r:id"_s);
        const THtXMLNode* R = MainRelations->NodebyAttr(u"Id"_s, Id);
        if (!R)
            throw EHtOfficeFileCorrupted(QString::fromLatin1(Message).arg(Id));
        return R;
    };
    // Masters come first because a layout finds its master below by file name among those already
    // loaded.
    for (int i = 0; i < MasterList->Count(); ++i)
        if (const THtXMLNode* Entry = MasterList->Nodes(i); !Entry->Tag().isEmpty())
            AddPart(Masters, Relation(Entry, "Relation for master slide %1 not found"), u"slideMasters"_s)
                ->ReadShapes();
    for (int i = 0; i < SlideList->Count(); ++i) {
        const THtXMLNode* Entry = SlideList->Nodes(i);
        if (Entry->Tag().isEmpty())
            continue;
        // Tested before the part is loaded, so slides past the cap cost nothing, and the break
        // makes the report appear once.
        if (int(Slides.size()) >= MaxSlides) {
            ReportCut(QStringLiteral("truncated at %1 slides: preview cap").arg(CutCount(qint64(Slides.size()))));
            break;
        }
        TPPTXSlide* Slide = AddPart(Slides, Relation(Entry, "Relation for slide %1 not found"), u"slides"_s);
        if (const THtXMLNode* LayoutRel = RelationOfType(Slide->Relationships.get(), u"slideLayout")) {
            const QString Name = PartFileName(LayoutRel->GetAttribute(u"Target"_s));
            TPPTXSlide* Layout = nullptr;
            // Slides that name the same layout file share one layout part, which is therefore read
            // a single time.
            for (const auto& L : Layouts)
                if (L->FileName == Name)
                    Layout = L.get();
            if (!Layout) {
                Layout = AddPart(Layouts, LayoutRel, u"slideLayouts"_s);
                if (const THtXMLNode* MasterRel = RelationOfType(Layout->Relationships.get(), u"slideMaster")) {
                    const QString MasterName = PartFileName(MasterRel->GetAttribute(u"Target"_s));
                    for (const auto& M : Masters)
                        if (M->FileName == MasterName)
                            Layout->Next = M.get();
                }
                Layout->ReadShapes();
            }
            Slide->Next = Layout;
        }
        Slide->ReadShapes();
    }
    // Hidden slides neither show nor print, unless every slide is hidden.
    ShowHidden = std::all_of(Slides.begin(), Slides.end(), [](const auto& S) { return S->Hidden(); });
    for (std::size_t i = 0; i < Slides.size(); ++i) {
        // Hidden slides keep their index, so numbers and anchors follow the position in the file:
        // with the second of three slides hidden, the entries are 1 and 3, and the latter points
        // to "slide2".
        Slides[i]->Index = int(i);
        if (Slides[i]->Hidden() && !ShowHidden)
            continue;
        QString Title;
        EscapeHTMLEntities(Slides[i]->Title(), -1, Title);
        TOC.push_back({QString::number(i + 1) + u". "_s + Title, 1, u"slide"_s + QString::number(i)});
    }
}

void TPPTXDocument::GetHTML(QString& AHTML)
{
    // Rendered text is kept, so changes to the slides after the first call do not show up in later
    // ones.
    if (HTML.TotalLength() == 0 && !Slides.empty()) {
        HTML.Add(Slides.front()->PageSectionMarkup());
        for (const auto& Slide : Slides) {
            if (Slide->Hidden() && !ShowHidden)
                continue;
            QString Html;
            Slide->GetHTML(Html);
            HTML.Add(Html);
        }
    }
    AHTML = HTML.AsString();
}

void TPPTXDocument::GetStyles(QString& CSS)
{
    CSS = QStringLiteral(
        ".slide {background:white;color: black; page-break-inside:avoid;page-break-before:always;} .slide svg "
        "{fill:none;stroke:none;} .slide span {white-space:pre-wrap;}@media screen {.slide {margin: 10px 10px; } "
        "}@page {size: landscape}");
}

void TPPTXDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    if (Package && Package->IndexOf(u"ppt/media/"_s + Name) >= 0)
        ZipReadFile(*Package, u"ppt/media/"_s + Name, Bytes);
}

void TPPTXDocument::ReadMediaBytes(const QString& Target, QByteArray& Bytes, QString& Kind)
{
    Bytes.clear();
    // Targets are relative to a part one folder below ppt, so dropping the "../" is enough:
    // "../media/image1.png" becomes "ppt/media/image1.png".
    const QString Entry = u"ppt/"_s + (Target.startsWith(u".."_s) ? Target.mid(3) : Target);
    const QString Lower = Target.toLower();
    // PNG stands for every raster format here, JPEG included. Kind is set even when no bytes
    // follow, so a caller can tell a metafile from a raster picture either way.
    Kind = Lower.endsWith(u".emf"_s) ? u"EMF"_s : Lower.endsWith(u".wmf"_s) ? u"WMF"_s : u"PNG"_s;
    if (!Package || Package->IndexOf(Entry) < 0)
        return;
    if (Kind == u"PNG"_s && !EmbedImages)
        return;
    ZipReadFile(*Package, Entry, Bytes);
}
