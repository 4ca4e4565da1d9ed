// The SVG canvas: its class, scenes, save levels with their groups, clips,
// transforms and page documents.

#include "pressbench/canvas/svg_canvas.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"

namespace {

constexpr int SceneChunkCapacity = 1 << 20;
// Stands in page markup for the total number of pages, which is not known while pages are still
// being written; EndPaging substitutes it.
constexpr QStringView PageCountPlaceholder = u"$$|$#";

}  // namespace

std::unique_ptr<THtCanvas> THtSVGCanvasClassInfo::Create() const
{
    // Passing this rather than StaticClass() lets a derived description that inherits Create hand
    // itself to the canvas.
    return std::make_unique<THtSVGCanvas>(this);
}

THtPageClass THtSVGCanvasClassInfo::PageClass() const
{
    return THtPageSVG::StaticClass();
}

THtCanvasFlags THtSVGCanvasClassInfo::GetFlags() const
{
    // Starts from Ref() and not RefCanvas(), so a missing or forwarding reference class is already
    // replaced here.
    THtCanvasFlags Flags = Ref()->GetFlags();
    Flags.Exclude(hcfSupportsTextLayouts);
    Flags.Include(hcfSupportsImageRef);
    return Flags;
}

THtSVGCanvas::THtSVGCanvas() : THtSVGCanvas(StaticClass())
{}

THtSVGCanvas::THtSVGCanvas(THtCanvasClass AClass) : THtCanvas(AClass)
{}

THtSVGCanvas::~THtSVGCanvas() = default;

THtCanvasClass THtSVGCanvas::StaticClass()
{
    // Built once on first use and kept until the program ends, so the returned pointer can be held
    // and compared as the identity of the class.
    static const THtSVGCanvasClassInfo Info;
    return &Info;
}

QString THtSVGCanvas::XmlEscaped(const QString& Value)
{
    QString Result;
    EscapeXMLText(Value, -1, Result);
    return Result;
}

QString THtSVGCanvas::CustomAttribute(const QString& Name) const
{
    for (const THtSVGAttribute& A : FCustomAttributes)
        if (A.Name == Name)
            return A.Value;
    return {};
}

void THtSVGCanvas::SetCustomAttribute(const QString& Name, const QString& Value)
{
    for (auto It = FCustomAttributes.begin(); It != FCustomAttributes.end(); ++It)
        if (It->Name == Name) {
            if (Value.isEmpty())
                FCustomAttributes.erase(It);
            else
                It->Value = Value;
            // Leaving at once matters after the erase, which invalidates the iterator the loop
            // would otherwise advance.
            return;
        }
    if (!Value.isEmpty())
        FCustomAttributes.push_back({Name, Value});
}

THtSVGWriter& THtSVGCanvas::W()
{
    if (!FWriter) {
        FWriter = std::make_unique<THtSVGWriter>(SceneChunkCapacity);
        FGCounts.assign(1, 0);
    }
    return *FWriter;
}

void THtSVGCanvas::OpenGroup(QStringView Tag)
{
    W().s(Tag);
    // EndScene empties the counts but keeps the writer, so W() does not recreate level 0; without
    // this check, back() would be called on an empty vector.
    if (FGCounts.empty())
        FGCounts.push_back(0);
    ++FGCounts.back();
}

void THtSVGCanvas::OpenClipGroup(const QString& Id)
{
    OpenGroup(QStringLiteral("<g clip-path=\"url(#%1)\">").arg(Id));
}

void THtSVGCanvas::CloseGroups(qint32 Count)
{
    for (qint32 i = 0; i < Count; ++i)
        W().s(u"</g>");
}

void THtSVGCanvas::BeginScene(const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    FWriter = std::make_unique<THtSVGWriter>(SceneChunkCapacity);
    // Level 0 has to exist before the two transforms below, since the groups they open are counted
    // on it and closed by EndScene. The id counters are left running, so ids do not repeat from
    // one scene to the next.
    FGCounts.assign(1, 0);
    // The scale group encloses the view-port translation group.
    // Both write nothing for a scale of 1 and a view port at the origin.
    ScaleTransform(Scene.Scale, Scene.Scale);
    TranslateTransform(float(Scene.ViewPort.Left), float(Scene.ViewPort.Top));
}

void THtSVGCanvas::EndScene()
{
    if (!FGCounts.empty())
        CloseGroups(FGCounts.back());
    // With no level left, a RestoreState that arrives after the scene writes no closing tags.
    FGCounts.clear();
    THtCanvas::EndScene();
    if (PageCount() == 0)
        return;
    auto* Page = dynamic_cast<THtPageSVG*>(Pages(PageCount() - 1));
    if (!Page)
        return;
    // The markup is joined on after both arg calls, so a "%1" inside document text is not mistaken
    // for a place marker.
    Page->SVG = QStringLiteral("<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%2\">")
                    .arg(Page->WidthPx)
                    .arg(Page->HeightPx)
                + W().AsString() + QStringLiteral("</svg>");
}

void THtSVGCanvas::SaveState()
{
    THtCanvas::SaveState();
    // Called for its side effect: it creates the writer and level 0 if there is none yet. Were the
    // new level pushed first, the first later W() would reset the counts to a single level and
    // lose it.
    W();
    FGCounts.push_back(0);
}

void THtSVGCanvas::RestoreState()
{
    THtCanvas::RestoreState();
    // Level 0 belongs to the scene: an unmatched restore closes nothing.
    if (FGCounts.size() < 2)
        return;
    // A save followed by one clip and one non-empty transform leaves a count of 2, so two closing
    // tags are written here before the level is dropped.
    CloseGroups(FGCounts.back());
    FGCounts.pop_back();
}

void THtSVGCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    THtCanvas::MatrixTransform(M, Add);
    // Nested SVG groups multiply their transforms, so M is written by itself and not combined with
    // the enclosing ones. An empty text opens no group and leaves the count alone, which keeps
    // opening and closing tags in balance.
    const QString T = M.AsString(false);
    if (!T.isEmpty())
        OpenGroup(QStringLiteral("<g transform=\"%1\">").arg(T));
}

void THtSVGCanvas::IntersectClip(const TRectF& R)
{
    // The counter is shared with path clips: a first rectangle gets "0" and a path after it "c1".
    // Since the new group nests inside any earlier clip group, SVG intersects the two regions.
    const QString Id = QString::number(FIds++);
    THtSVGWriter& Out = W();
    Out.s(u"<defs><clipPath id=\"").s(Id).s(u"\"><rect x=\"");
    Out.Add(double(R.Left), 2, false);
    Out.s(u"\" y=\"").Add(double(R.Top), 2, false);
    Out.s(u"\" width=\"").Add(double(R.Right - R.Left), 2, false);
    Out.s(u"\" height=\"").Add(double(R.Bottom - R.Top), 2, false);
    Out.s(u"\"/></clipPath></defs>");
    OpenClipGroup(Id);
}

void THtSVGCanvas::IntersectClip(THtPath& ClipPath)
{
    const THtCustomPath* Custom = ClipPath.CustomPath();
    // A path known to be a rectangle goes through the overload above as its bounds, which gives a
    // plain rect and takes the id there, so no number is used up here.
    if (Custom && Custom->IsRect()) {
        TRectF R;
        Custom->GetBounds(R, nullptr);
        IntersectClip(R);
        return;
    }
    const QString Id = QStringLiteral("c%1").arg(FIds++);
    W().s(u"<defs><clipPath id=\"").s(Id).s(u"\"><path d=\"").s(XmlEscaped(ClipPath.AsString()));
    W().s(u"\"/></clipPath></defs>");
    OpenClipGroup(Id);
}

void THtSVGCanvas::EndPaging()
{
    // The base call comes first, and the page count is read only afterwards. For 12 pages every
    // placeholder becomes "12", wherever it stands in a page's document.
    THtCanvas::EndPaging();
    const QString Count = QString::number(PageCount());
    for (qint32 i = 0; i < PageCount(); ++i)
        if (auto* Page = dynamic_cast<THtPageSVG*>(Pages(i)); Page && Page->SVG.contains(PageCountPlaceholder))
            Page->SVG = ReplaceAll(Page->SVG, PageCountPlaceholder, Count);
}
