// The meta stream format of each record kind and of a whole list.

#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_stream.h"
#include "pressbench/canvas/meta_text_records.h"

#include <array>

namespace {
using TRecLoader = std::unique_ptr<THtMetaCanvasRec> (*)(THtMetaReader&, const THtMetaLoadContext&);

// Indexed by kind; kind 0 has no payload and makes no record.
constexpr std::array<TRecLoader, mrkRect + 1> RecLoaders = {
    nullptr,
    &THtMetaTextRec::LoadFromStream,
    &THtMetaPathRec::LoadFromStream,
    &THtMetaLineRec::LoadFromStream,
    &THtMetaImageRec::LoadFromStream,
    &THtMetaMatrixRec::LoadFromStream,
    &THtMetaStateRec::LoadFromStream,
    &THtMetaClipRec::LoadFromStream,
    &THtMetaEllipseRec::LoadFromStream,
    &THtMetaRectRec::LoadFromStream,
};

// Path data and the two path flags.
void WritePath(THtMetaWriter& W, const THtPath& Path)
{
    // ReadPath takes these three values back in the same order. Nothing in the stream marks a
    // field, so a change here needs the same change there.
    W.WriteString(Path.AsString());
    W.WriteBool(Path.ForClip());
    W.WriteBool(Path.GetFillModeWinding());
}

// A path of the canvas class parsed from the stream, with its stored flags.
std::unique_ptr<THtPath> ReadPath(THtMetaReader& R, const THtMetaLoadContext& C)
{
    // One read per statement keeps the reads in stream order; as arguments of a single call their
    // order would be unspecified.
    const QString Data = R.ReadString();
    const bool ForClip = R.ReadBool();
    const bool Winding = R.ReadBool();
    // The loading canvas class decides the type of the path, so data saved from one back-end can
    // come back as a path of another.
    std::unique_ptr<THtPath> Path = C.CanvasClass->PathClass()->Create();
    Path->Parse(Data);
    Path->SetForClip(ForClip);
    Path->SetFillModeWinding(Winding);
    return Path;
}
}  // namespace

// The count covers every record, also those that write kind 0 alone. A list of five records, one
// of them a link, stores 5 and loads as four records.
void THtMetaList::SavetoStream(QIODevice& ST) const
{
    THtMetaWriter W(ST);
    W.WriteU32(quint32(Count()));
    for (qint32 i = 0; i < Count(); ++i)
        GetRec(i)->SavetoStream(W);
}

// Only the kind is read here; the payload is left to the loader of that kind. Each loader must
// consume exactly what the matching SavetoStream wrote after its kind, or the next kind is read
// from the wrong place. The loaders answer owning pointers, so on a borrowing list Add raises
// EListError for the first record made.
void THtMetaList::LoadfromStream(QIODevice& ST, THtCanvasClass ACanvasClass, THtFontCollection* AFontCollection)
{
    THtMetaReader R(ST);
    // The loaders use CanvasClass without a null test, so a missing class is replaced once here.
    const THtMetaLoadContext C{ACanvasClass ? ACanvasClass : THtCanvas::StaticClass(), AFontCollection};
    // Every record takes at least its two kind bytes.
    const quint32 N = R.ReadCount(2);
    for (quint32 i = 0; i < N; ++i) {
        const quint16 Kind = R.ReadU16();
        // The size test comes first because it guards the index. Kind 0 passes it but has a null
        // loader, so just its two kind bytes are consumed.
        if (Kind < RecLoaders.size() && RecLoaders[Kind])
            Add(RecLoaders[Kind](R, C));
    }
}

void THtMetaTextRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkText);
    W.WriteString(Text);
    // The font is stored by family and height, to be found again in a collection on loading, while
    // the style is the record's own. Without a font an empty family and height 0 keep the field in
    // its place.
    W.WriteFont(Font ? Font->Family() : QString(), Font ? Font->Height() : 0, FontStyle);
    W.WriteBool(RTL);
    W.WriteBool(Ellipsis);
    W.WriteRect(R);
    W.WriteU32(UnderlineColor);
    W.WriteFloat(Opacity);
    W.WriteTextStyle(TextStyle());
}

std::unique_ptr<THtMetaCanvasRec> THtMetaTextRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    const QString Text = R.ReadString();
    THtFont* Font = R.ReadFont(C.FontCollection);
    const bool RTL = R.ReadBool();
    const bool Ellipsis = R.ReadBool();
    const TRectF Rect = R.ReadRect();
    const quint32 UnderlineColor = R.ReadU32();
    const float Opacity = R.ReadFloat();
    // The text style is the last field written, so it can be read inside the constructor call: the
    // other fields have been read by then and no second read shares the call.
    auto Rec = std::make_unique<THtMetaTextRec>(Text, Rect, Font, R.ReadTextStyle());
    Rec->RTL = RTL;
    Rec->Ellipsis = Ellipsis;
    Rec->UnderlineColor = UnderlineColor;
    Rec->Opacity = Opacity;
    return Rec;
}

// A fill stores its brush directly and ends there. A stroke stores its pen, then a flag that tells
// whether the optional brush follows.
void THtMetaPathRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkPath);
    WritePath(W, *Path);
    W.WriteBool(Fill);
    if (Fill) {
        W.WriteBrush(*Brush);
        return;
    }
    W.WritePen(*Pen);
    W.WriteBool(Brush != nullptr);
    if (Brush)
        W.WriteBrush(*Brush);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaPathRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    std::unique_ptr<THtPath> Path = ReadPath(R, C);
    const bool Fill = R.ReadBool();
    std::unique_ptr<THtBrush> Brush;
    std::unique_ptr<THtPen> Pen;
    if (Fill)
        Brush = R.ReadBrush(C.CanvasClass);
    else {
        Pen = R.ReadPen(C.CanvasClass);
        if (R.ReadBool())
            Brush = R.ReadBrush(C.CanvasClass);
    }
    // The bounds are not in the stream; the constructor measures them again from the parsed path.
    return std::make_unique<THtMetaPathRec>(std::move(Path), std::move(Brush), std::move(Pen), Fill);
}

void THtMetaLineRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkLine);
    for (const float F : {x1, y1, x2, y2})
        W.WriteFloat(F);
    W.WritePen(*Pen);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaLineRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    float P[4];
    for (float& F : P)
        F = R.ReadFloat();
    // The constructor copies the pen into one of its own, so a temporary is enough here: it lives
    // until the call has finished.
    return std::make_unique<THtMetaLineRec>(*R.ReadPen(C.CanvasClass), P[0], P[1], P[2], P[3]);
}

void THtMetaImageRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkImage);
    W.WriteRect(RSource);
    W.WriteRect(RDest);
    W.WriteFloat(Opacity);
    // Bytes already held win over the image object, so a loaded record is written back with the
    // bytes it came with, even when they could not be decoded. With neither, the size is 0 and no
    // bytes follow.
    const QByteArray Data = !ImageData.isEmpty() ? ImageData : FImage ? FImage->AsBytes() : QByteArray();
    W.WriteU32(quint32(Data.size()));
    W.WriteBytes(Data);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaImageRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    const TRectF Source = R.ReadRect();
    const TRectF Dest = R.ReadRect();
    const float Opacity = R.ReadFloat();
    // Read outside the try block, so that a stream error still reaches the caller; only a failure
    // to decode is swallowed below.
    const QByteArray Data = R.ReadBytes(R.ReadCount(1));
    std::unique_ptr<THtImage> Image;
    try {
        Image = THtImage::CreateFromBytes(C.CanvasClass->ImageClass(), Data);
    } catch (const std::exception&) {
        // An undecodable image keeps its bytes and draws nothing.
    }
    auto Rec = std::make_unique<THtMetaImageRec>(std::move(Image), Source, Dest, Opacity);
    Rec->ImageData = Data;
    return Rec;
}

void THtMetaMatrixRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkMatrix);
    W.WriteMatrix(M);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaMatrixRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext&)
{
    return std::make_unique<THtMetaMatrixRec>(R.ReadMatrix());
}

void THtMetaStateRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkState);
    W.WriteBool(Save);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaStateRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext&)
{
    return std::make_unique<THtMetaStateRec>(R.ReadBool());
}

void THtMetaClipRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkClip);
    W.WriteRect(Clip);
    // The rectangle is written in both cases, so the flag alone tells the loader whether a path
    // follows it.
    W.WriteBool(Path != nullptr);
    if (Path)
        WritePath(W, *Path);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaClipRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    const TRectF Clip = R.ReadRect();
    std::unique_ptr<THtPath> Path;
    if (R.ReadBool())
        Path = ReadPath(R, C);
    return std::make_unique<THtMetaClipRec>(Clip, std::move(Path));
}

void THtMetaEllipseRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkEllipse);
    for (const float F : {X, Y, w, h})
        W.WriteFloat(F);
    // One flag picks the object that follows and with it the way the ellipse is drawn: true for a
    // brush (filled), false for a pen (stroked).
    W.WriteBool(Brush != nullptr);
    if (Brush)
        W.WriteBrush(*Brush);
    else
        W.WritePen(*Pen);
}

std::unique_ptr<THtMetaCanvasRec> THtMetaEllipseRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    float P[4];
    for (float& F : P)
        F = R.ReadFloat();
    // Made without brush and pen; the flag read next decides which of the two is set.
    auto Rec = std::make_unique<THtMetaEllipseRec>(P[0], P[1], P[2], P[3], nullptr, nullptr);
    if (R.ReadBool())
        Rec->Brush = R.ReadBrush(C.CanvasClass);
    else
        Rec->Pen = R.ReadPen(C.CanvasClass);
    return Rec;
}

void THtMetaRectRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkRect);
    // The radii are written for square corners too, so the six floats have a fixed place ahead of
    // the flags.
    for (const float F : {X, Y, w, h, Rx, Ry})
        W.WriteFloat(F);
    W.WriteBool(Rounded);
    W.WriteBool(Fill);
    if (Fill) {
        // The flag separates a whole brush from a plain colour. A solid fill, which the record
        // keeps as BrushColor, costs four bytes after it.
        W.WriteBool(Brush != nullptr);
        if (Brush)
            W.WriteBrush(*Brush);
        else
            W.WriteU32(BrushColor);
        return;
    }
    W.WriteBool(Pen != nullptr);
    if (Pen)
        W.WritePen(*Pen);
    else {
        W.WriteU32(PenColor);
        W.WriteFloat(PenWidth);
    }
}

std::unique_ptr<THtMetaCanvasRec> THtMetaRectRec::LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C)
{
    float P[6];
    for (float& F : P)
        F = R.ReadFloat();
    // With a null brush and pen the constructor leaves Fill and Stroke false, so both are set from
    // the stream below.
    auto Rec = std::make_unique<THtMetaRectRec>(P[0], P[1], P[2], P[3], nullptr, nullptr);
    Rec->Rx = P[4];
    Rec->Ry = P[5];
    Rec->Rounded = R.ReadBool();
    Rec->Fill = R.ReadBool();
    Rec->Stroke = !Rec->Fill;
    // Read once for both cases, because the writer puts this flag right after Fill whether a brush
    // or a pen is meant.
    const bool HasObject = R.ReadBool();
    if (Rec->Fill) {
        if (HasObject)
            Rec->Brush = R.ReadBrush(C.CanvasClass);
        else
            Rec->BrushColor = R.ReadU32();
    } else if (HasObject)
        Rec->Pen = R.ReadPen(C.CanvasClass);
    else {
        Rec->PenColor = R.ReadU32();
        Rec->PenWidth = R.ReadFloat();
    }
    return Rec;
}
