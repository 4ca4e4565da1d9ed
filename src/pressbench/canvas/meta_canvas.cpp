// The recording canvas: its class and the drawing calls that become
// records. Paging and export are in meta_canvas_paging.cpp.

#include "pressbench/canvas/meta_canvas.h"

#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_text_records.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {
// The ALength characters of s from the 1-based AFirstChar (a negative
// length: the whole of s); False when that is empty.
bool TextRun(const QString& s, qint32 AFirstChar, qint32 ALength, QString& Run)
{
    // A negative length is replaced by the full size and mid cuts it at the end of the string:
    // from character 3 of "abcdef" it asks for mid(2, 6) and gets "cdef". A first character below
    // 1 counts as 1.
    if (ALength < 0)
        ALength = qint32(s.size());
    if (ALength <= 0)
        return false;
    Run = s.mid(std::max(AFirstChar, 1) - 1, ALength);
    return true;
}

bool SameRect(const TRectF& A, const TRectF& B)
{
    return HtSameSingle(A.Left, B.Left) && HtSameSingle(A.Top, B.Top) && HtSameSingle(A.Right, B.Right)
           && HtSameSingle(A.Bottom, B.Bottom);
}

// Records reference the font for replay, and replay resets its style and
// scale; fonts belong to their collection and are never const objects.
THtFont* RecordedFont(const THtFont& Font)
{
    return const_cast<THtFont*>(&Font);
}
}  // namespace

std::unique_ptr<THtCanvas> THtMetaCanvasClassInfo::Create() const
{
    // Passes itself on as the class, so that a canvas made by a derived class info is tied to that
    // info and not to the one in StaticClass.
    return std::make_unique<THtMetaCanvas>(this);
}

THtPageClass THtMetaCanvasClassInfo::PageClass() const
{
    return THtPageMeta::StaticClass();
}

THtCanvasFlags THtMetaCanvasClassInfo::GetFlags() const
{
    // The flags follow the reference canvas, except for the two cleared here, which do not apply
    // to a canvas that records.
    THtCanvasFlags Flags = Ref()->GetFlags();
    Flags.Exclude(hcfNeedBuffer);
    Flags.Exclude(hcfSupportsTextLayouts);
    return Flags;
}

THtMetaCanvas::THtMetaCanvas() : THtMetaCanvas(StaticClass())
{}

THtMetaCanvas::THtMetaCanvas(THtCanvasClass AClass) : THtCanvas(AClass)
{}

THtMetaCanvas::~THtMetaCanvas() = default;

THtCanvasClass THtMetaCanvas::StaticClass()
{
    // One instance for the whole program, built on first use, so the address can serve as the
    // class's identity.
    static const THtMetaCanvasClassInfo Info;
    return &Info;
}

THtCanvasClass THtMetaCanvas::RefCanvas() const
{
    // Null when the class info is not of the kind that names a reference canvas; callers have to
    // allow for that.
    const auto* Info = dynamic_cast<const THtRefCanvasClassInfo*>(ClassType());
    return Info ? Info->RefCanvas() : nullptr;
}

std::unique_ptr<THtMetaList> THtMetaCanvas::TakeMeta()
{
    // FList must not go on pointing at a list that now belongs to the caller. With it cleared, the
    // next Target call starts a new list; an FList that points elsewhere is left alone.
    if (FList == FOwnedList.get())
        FList = nullptr;
    return std::move(FOwnedList);
}

THtMetaList& THtMetaCanvas::Target()
{
    // A list already set in FList takes the records. Otherwise the canvas creates its own on first
    // need, or goes on with the one it has.
    if (!FList) {
        if (!FOwnedList)
            FOwnedList = std::make_unique<THtMetaList>(true);
        FList = FOwnedList.get();
    }
    return *FList;
}

template <class TRec, class... TArgs>
TRec& THtMetaCanvas::Record(TArgs&&... Args)
{
    auto Rec = std::make_unique<TRec>(std::forward<TArgs>(Args)...);
    // The reference is taken before the pointer is moved into the list. The record itself stays
    // where it is on the heap, so callers such as RoundRect can fill in further fields afterwards.
    TRec& Result = *Rec;
    Target().Add(std::move(Rec));
    return Result;
}

void THtMetaCanvas::BeginScene(const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    // Clips left from an earlier scene would otherwise suppress text in this one.
    FClips.clear();
    // Called for its side effect: a list exists even if the scene draws nothing.
    Target();
    if (!HtSameSingle(Scene.Scale, 1))
        ScaleTransform(Scene.Scale, Scene.Scale);
    if (!HtSameSingle(float(Scene.ViewPort.Left), 0) || !HtSameSingle(float(Scene.ViewPort.Top), 0))
        TranslateTransform(float(Scene.ViewPort.Left), float(Scene.ViewPort.Top));
}

void THtMetaCanvas::SaveState()
{
    THtCanvas::SaveState();
    Record<THtMetaStateRec>(true);
    // Once FClips is in use it holds one rectangle per state, so a save repeats the top one and a
    // restore drops it. While it is empty there is no rectangle clip and nothing to keep in step.
    if (!FClips.empty())
        FClips.push_back(FClips.back());
}

void THtMetaCanvas::RestoreState()
{
    THtCanvas::RestoreState();
    Record<THtMetaStateRec>(false);
    if (!FClips.empty())
        FClips.pop_back();
}

void THtMetaCanvas::IntersectClip(const TRectF& R)
{
    // The record keeps R as given, since replay runs through the recorded matrices too. The copy
    // for FClips is transformed so that text under a different matrix can be compared with it.
    // Under rotation that is the bounding rectangle, which may keep too much text but does not
    // drop visible text.
    Record<THtMetaClipRec>(R, static_cast<const THtPath*>(nullptr));
    const TRectF Clip = FCurrentMatrix.TransformRect(R);
    if (FClips.empty()) {
        // From the first clip on, one per state as the states go.
        const float Far = std::numeric_limits<float>::max();
        // The states saved before this clip get unlimited rectangles. At depth 2 there are three
        // entries and only the last is narrowed below, so a restore brings back an unclipped
        // state.
        FClips.assign(std::size_t(StateDepth() + 1), TRectF{-Far, -Far, Far, Far});
    }
    TRectF& Current = FClips.back();
    Current = {std::max(Current.Left, Clip.Left), std::max(Current.Top, Clip.Top), std::min(Current.Right, Clip.Right),
               std::min(Current.Bottom, Clip.Bottom)};
}

void THtMetaCanvas::IntersectClip(THtPath& ClipPath)
{
    // FClips is not narrowed by a path. Its rectangle is then larger than the real clip, so
    // RecordText may keep text that the path hides.
    Record<THtMetaClipRec>(TRectF(), static_cast<const THtPath*>(&ClipPath));
}

void THtMetaCanvas::DrawPath(THtPen& Pen, THtPath& Path)
{
    // A null brush or pen marks the part that is not painted; the last argument is true only for a
    // fill without a stroke.
    Record<THtMetaPathRec>(Path, nullptr, &Pen, false);
}

void THtMetaCanvas::FillPath(THtBrush& Brush, THtPath& Path)
{
    Record<THtMetaPathRec>(Path, &Brush, nullptr, true);
}

void THtMetaCanvas::StrokePath(THtPen& Pen, THtBrush& Brush, THtPath& Path)
{
    Record<THtMetaPathRec>(Path, &Brush, &Pen, false);
}

void THtMetaCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    Record<THtMetaLineRec>(Pen, x1, y1, x2, y2);
}

void THtMetaCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    Record<THtMetaEllipseRec>(X, Y, w, h, &Brush, nullptr);
}

void THtMetaCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    Record<THtMetaEllipseRec>(X, Y, w, h, nullptr, &Pen);
}

void THtMetaCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    Record<THtMetaRectRec>(X, Y, w, h, &Brush, nullptr);
}

void THtMetaCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    Record<THtMetaRectRec>(X, Y, w, h, nullptr, &Pen);
}

void THtMetaCanvas::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    // The record takes a width and a height where the caller gives edges. The radii are set
    // afterwards, and Rounded tells the record apart from a plain rectangle.
    THtMetaRectRec& Rec = Record<THtMetaRectRec>(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, nullptr, &Pen);
    Rec.Rx = RadiusX;
    Rec.Ry = RadiusY;
    Rec.Rounded = true;
}

void THtMetaCanvas::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    THtMetaRectRec& Rec = Record<THtMetaRectRec>(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, &Brush, nullptr);
    Rec.Rx = RadiusX;
    Rec.Ry = RadiusY;
    Rec.Rounded = true;
}

void THtMetaCanvas::RecordText(std::unique_ptr<THtMetaTextRec> Rec)
{
    // Text wholly outside the clip shows nothing; left in, it would still be
    // found by a search or a copy of the page. Its rectangle spans the line
    // from top to bottom, but slanted glyphs may reach past its sides by
    // about its height.
    if (!FClips.empty()) {
        const TRectF R = FCurrentMatrix.TransformRect(Rec->R);
        const float Reach = std::max(R.Bottom - R.Top, 0.0f);
        const TRectF& Clip = FClips.back();
        if (R.Bottom <= Clip.Top || R.Top >= Clip.Bottom || R.Right + Reach <= Clip.Left
            || R.Left - Reach >= Clip.Right)
            return;
    }
    THtMetaList& List = Target();
    if (List.Count() > 0) {
        // Only the record directly before is compared, so a repeat is dropped only when nothing at
        // all was recorded in between.
        const THtMetaCanvasRec* Last = List.GetRec(List.Count() - 1);
        const THtMetaCanvasRec& New = *Rec;
        // The exact types must match: a plain text record and an extended one are kept side by
        // side even with equal text. The match also makes the cast below valid.
        if (typeid(*Last) == typeid(New)) {
            const auto* LastText = static_cast<const THtMetaTextRec*>(Last);
            if (LastText->Text == Rec->Text && LastText->Font == Rec->Font && SameRect(LastText->R, Rec->R))
                return;
        }
    }
    List.Add(std::move(Rec));
}

void THtMetaCanvas::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                               qint32 AFirstChar, qint32 ALength)
{
    QString Run;
    // Text with zero opacity, or with zero in the top eight bits of its colour, would leave no
    // mark and is not recorded.
    if (!TextRun(s, AFirstChar, ALength, Run) || TextStyle.Opacity == 0 || (TextStyle.Color >> 24) == 0)
        return;
    RecordText(std::make_unique<THtMetaTextRec>(Run, R, RecordedFont(Font), TextStyle));
}

void THtMetaCanvas::DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                                 std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                                 qint32 ALength)
{
    QString Run;
    // The colour is not tested here, unlike in DrawString, because a fill or a stroke is passed
    // separately.
    if (!TextRun(s, AFirstChar, ALength, Run) || TextStyle.Opacity == 0)
        return;
    RecordText(std::make_unique<THtMetaTextExRec>(Run, R, RecordedFont(Font), TextStyle, ASpacing, AFill, AStroke));
}

THtMetaLinkRec* THtMetaCanvas::EqualLinkArea(const TRectF& Device)
{
    THtMetaList& List = Target();
    // The remembered values are indexes into one particular list and mean nothing in another, so a
    // change of target empties the table.
    if (FLinkAreasOf != &List) {
        FLinkAreas.clear();
        FLinkAreasOf = &List;
    }
    // Edges are compared in steps of 1/64 so that small float differences still match: 10 and
    // 10.003 both give 640, while 10.01 gives 641.
    const auto Units = [](float V) { return std::llround(double(V) * 64); };
    const std::array<qint64, 4> Key{Units(Device.Left), Units(Device.Top), Units(Device.Right), Units(Device.Bottom)};
    // Count is the index the next record will get. DrawLink therefore has to add its link right
    // after a null answer, with no other record in between.
    const auto [It, Added] = FLinkAreas.try_emplace(Key, List.Count());
    if (Added)
        return nullptr;
    // The list may have been cut since: the index must still hold a link.
    THtMetaCanvasRec* Rec = It->second < List.Count() ? List.GetRec(It->second) : nullptr;
    if (Rec && typeid(*Rec) == typeid(THtMetaLinkRec) && !static_cast<THtMetaLinkRec*>(Rec)->IsAnchor)
        return static_cast<THtMetaLinkRec*>(Rec);
    // The old index no longer leads to a link, so the area is tied to the one about to be added.
    It->second = List.Count();
    return nullptr;
}

void THtMetaCanvas::DrawLink(const TRectF& R, const QString& Href, bool IsAnchor)
{
    // Links nested in soup lay the same area once for every link around a
    // line; the innermost, laid last, is the one a reader clicks, so it takes
    // the area over and the page keeps one annotation for it.
    if (!IsAnchor)
        if (THtMetaLinkRec* Earlier = EqualLinkArea(CurrentMatrix()->TransformRect(R))) {
            Earlier->Href = Href;
            return;
        }
    Record<THtMetaLinkRec>(R, Href, IsAnchor);
}

void THtMetaCanvas::DrawShadow(THtPath* Path, const THtShadowProps& Props)
{
    Record<THtMetaShadowRec>(Path, Props);
}

void THtMetaCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    Record<THtMetaMatrixRec>(M);
    // The base class has to follow along even though the call is recorded: the clip, text and link
    // tests use the current matrix while recording.
    THtCanvas::MatrixTransform(M, Add);
}

void THtMetaCanvas::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    // The source rectangle covers the whole image in its own pixels; R alone decides the size at
    // which it is drawn.
    const TRectF Source{0, 0, float(Image.Width), float(Image.Height)};
    Record<THtMetaImageRec>(&Image, Source, R, Opacity);
}

void THtMetaCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                              const TElementBackground& Background, float Opacity, float Radius)
{
    Record<THtMetaFillImageRec>(R, &Image, OriginDeltaX, OriginDeltaY, Background, Opacity, Radius);
}
