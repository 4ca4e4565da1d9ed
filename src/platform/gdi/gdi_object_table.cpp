/*
 * Keeps GDI objects behind numbers and turns pens and brushes into their Qt counterparts. Insert,
 * Find and Erase work on one map guarded by one mutex, while stock objects sit in a separate
 * array, built on first use and told apart by the top bit of their number. Find answers borrowed
 * pointers: the mutex covers only the lookup, so a pointer is good until Erase frees its object.
 * ToQPen and ToQBrush take the colour from the caller, which lets a DC put its own in place of the
 * stored one.
 */
#include "platform/gdi/gdi_object_table.h"

#include "platform/gdi/gdi_surface.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Ids with this bit carry a stock index in the low bits; Insert stays below it, so the two ranges
// cannot meet.
constexpr quint32 StockBit = 0x80000000u;
// Index 20 holds no stock object.
constexpr int StockUnused = DC_PEN + 1;
// Two private entries past the public indices: GetStockObject refuses them, and DefaultBitmap and
// ScreenDC hand them out.
constexpr int StockBitmap = DC_PEN + 2;
constexpr int StockScreen = StockBitmap + 1;
constexpr int StockCount = StockScreen + 1;

struct TTable
{
    QMutex Lock;
    std::unordered_map<quint32, std::unique_ptr<TGdiObject>> Objects;
    quint32 Next = 1;
};

// Never destroyed, like the stock objects: objects freed during static
// destruction still find their table.
TTable& Table()
{
    static TTable* T = new TTable;
    return *T;
}

std::unique_ptr<TGdiObject> MakeStock(int Index)
{
    auto SolidBrush = [](COLORREF C, quint32 Style = BS_SOLID) {
        auto B = std::make_unique<TGdiBrushObject>();
        B->Style = Style;
        B->Color = C;
        return B;
    };
    auto Pen = [](COLORREF C, quint32 Style = PS_SOLID) {
        auto P = std::make_unique<TGdiPenObject>();
        P->Style = Style;
        P->Width = 1;
        P->Color = C;
        return P;
    };
    switch (Index) {
    case WHITE_BRUSH: return SolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return SolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return SolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return SolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return SolidBrush(0);
    case NULL_BRUSH: return SolidBrush(0, BS_NULL);
    case WHITE_PEN: return Pen(RGB(255, 255, 255));
    case BLACK_PEN: return Pen(0);
    case NULL_PEN: return Pen(0, PS_NULL);
    // The DC objects take their colour from the DC when drawn.
    case DC_BRUSH: return SolidBrush(RGB(255, 255, 255));
    case DC_PEN: return Pen(0);
    case StockBitmap: return std::make_unique<TGdiBitmapObject>(QImage());
    // The screen: measures, draws nothing.
    case StockScreen: return std::make_unique<TGdiDC>(OBJ_DC, std::make_unique<TGdiImageSurface>(nullptr, true));
    default: return nullptr;
    }
}

const std::array<std::unique_ptr<TGdiObject>, StockCount>& StockObjects()
{
    // Never destroyed: font collections that outlive it in static
    // destruction still free their objects through the device contexts.
    static const auto* Objects = [] {
        auto* A = new std::array<std::unique_ptr<TGdiObject>, StockCount>;
        for (int I = 0; I < StockCount; ++I)
            (*A)[size_t(I)] = MakeStock(I);
        return A;
    }();
    return *Objects;
}

// Painter dash patterns want positive entries: a zero gap joins the dashes
// around it, a zero dash the gaps around it (the pattern's phase may
// move). Answers the pattern, empty for a solid line; Invisible when only
// an empty dash is left.
QList<qreal> JoinZeroEntries(QList<qreal> P, bool& Invisible)
{
    // Each round folds one zero and its two neighbours into a single entry, so the count drops by
    // two and dashes stay at even places. {3, 0, 1, 2} becomes {4, 2}: the gap of 0 lets the
    // dashes 3 and 1 touch. When the zero is last, as in {3, 1, 2, 0}, the sum lands at the end as
    // {1, 5} and is moved to the front, giving {5, 1}.
    Invisible = false;
    for (qsizetype I = P.indexOf(0.0); I >= 0 && P.size() > 2; I = P.indexOf(0.0)) {
        const qsizetype N = P.size(), Prev = (I + N - 1) % N, Next = (I + 1) % N;
        P[Prev] += P[Next];
        P.remove(std::max(I, Next));
        P.remove(std::min(I, Next));
        // Joined entries that wrapped around go first again, so that the
        // pattern keeps starting with a dash.
        if (Next == 0)
            P.move(P.size() - 1, 0);
    }
    // {0, 5} draws nothing, whereas {5, 0} has no gap and is a solid line; both answer an empty
    // pattern, so the caller must look at Invisible first.
    if (P.size() == 2 && P[0] == 0)
        Invisible = true;
    if (P.size() == 2 && (P[0] == 0 || P[1] == 0))
        return {};
    return P;
}

}  // namespace

namespace gdi {

quint32 Insert(std::unique_ptr<TGdiObject> Object)
{
    TTable& T = Table();
    QMutexLocker Guard(&T.Lock);
    // Numbers run up to the stock range and are not reused before that.
    const quint32 Id = T.Next;
    // Wraps to 1, not 0, because Find takes 0 as no object.
    T.Next = T.Next + 1 >= StockBit ? 1 : T.Next + 1;
    T.Objects[Id] = std::move(Object);
    return Id;
}

TGdiObject* Find(quint32 Id, quint32 Kind)
{
    TGdiObject* O = nullptr;
    if (IsStock(Id))
        O = StockObjects()[Id & ~StockBit].get();
    else if (Id) {
        TTable& T = Table();
        QMutexLocker Guard(&T.Lock);
        const auto It = T.Objects.find(Id);
        O = It == T.Objects.end() ? nullptr : It->second.get();
    }
    return O && (Kind == 0 || O->Kind == Kind) ? O : nullptr;
}

bool Erase(quint32 Id)
{
    // Declared outside the locked block so that the object is destroyed after the mutex is
    // released; a destructor that came back to the table would otherwise deadlock, as a QMutex is
    // not recursive.
    std::unique_ptr<TGdiObject> Gone;
    {
        TTable& T = Table();
        QMutexLocker Guard(&T.Lock);
        const auto It = T.Objects.find(Id);
        if (It == T.Objects.end())
            return false;
        Gone = std::move(It->second);
        T.Objects.erase(It);
    }
    return true;
}

bool IsStock(quint32 Id)
{
    return (Id & StockBit) && (Id & ~StockBit) < quint32(StockCount) && (Id & ~StockBit) != quint32(StockUnused);
}

quint32 LiveCount()
{
    TTable& T = Table();
    QMutexLocker Guard(&T.Lock);
    return quint32(T.Objects.size());
}

std::vector<TGdiObject*> DeviceContexts()
{
    TTable& T = Table();
    QMutexLocker Guard(&T.Lock);
    // The screen DC is no entry of the map, so it is added by hand.
    std::vector<TGdiObject*> Out{StockObjects()[StockScreen].get()};
    for (const auto& [Id, O] : T.Objects)
        if (O->Kind == OBJ_DC)
            Out.push_back(O.get());
    return Out;
}

}  // namespace gdi

HGDIOBJ gdi::DefaultBitmap()
{
    return HGDIOBJ{StockBit | quint32(StockBitmap)};
}

HDC gdi::ScreenDC()
{
    return HDC{StockBit | quint32(StockScreen)};
}

HGDIOBJ GetStockObject(int Index)
{
    if (Index < 0 || Index >= StockBitmap || Index == StockUnused)
        return {};
    return HGDIOBJ{StockBit | quint32(Index)};
}

QColor GdiColor(COLORREF C)
{
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

QTransform ToQTransform(const XFORM& X)
{
    return QTransform(X.eM11, X.eM12, X.eM21, X.eM22, X.eDx, X.eDy);
}

XFORM FromQTransform(const QTransform& T)
{
    return XFORM{float(T.m11()), float(T.m12()), float(T.m21()), float(T.m22()), float(T.dx()), float(T.dy())};
}

QPen TGdiPenObject::ToQPen(COLORREF AColor) const
{
    if (IsNull())
        return QPen(Qt::NoPen);
    QPen P(GdiColor(AColor));
    const quint32 Line = Style & PS_STYLE_MASK;
    // A geometric pen of width 0 is drawn as a cosmetic one, which also keeps the division by
    // Width below from meeting 0.
    const bool Thick = Geometric() && Width > 0;
    if (Thick) {
        P.setWidthF(Width);
        const quint32 Cap = Style & PS_ENDCAP_MASK, Join = Style & PS_JOIN_MASK;
        P.setCapStyle(Cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        P.setJoinStyle(Join == PS_JOIN_MITER ? Qt::MiterJoin : Join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
    } else {
        P.setCosmetic(true);
        P.setWidthF(1);
        P.setCapStyle(Qt::FlatCap);
        P.setJoinStyle(Qt::MiterJoin);
    }
    // Predefined styles: device pixels for cosmetic pens, pen widths for
    // geometric ones.
    QList<qreal> Dashes;
    switch (Line) {
    case PS_DASH: Dashes = Thick ? QList<qreal>{3, 1} : QList<qreal>{18, 6}; break;
    case PS_DOT: Dashes = Thick ? QList<qreal>{1, 1} : QList<qreal>{3, 3}; break;
    case PS_DASHDOT: Dashes = Thick ? QList<qreal>{3, 1, 1, 1} : QList<qreal>{9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: Dashes = Thick ? QList<qreal>{3, 1, 1, 1, 1, 1} : QList<qreal>{9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: Dashes = {1, 1}; break;
    case PS_USERSTYLE:
        // Qt counts dashes in pen widths, so world lengths are divided by the width: entries 8 and
        // 4 on a pen 4 wide become 2 and 1. A cosmetic pen is 1 wide, so its entries stay pixels.
        for (quint32 E : User)
            Dashes.append(Thick ? E / Width : E);
        // An odd list is doubled, since Qt wants dash and gap in pairs: {5, 2, 1} becomes {5, 2,
        // 1, 5, 2, 1}, where the second 5 is a gap.
        if (Dashes.size() % 2)
            Dashes.append(Dashes);
        break;
    default: return P;
    }
    bool Invisible = false;
    Dashes = JoinZeroEntries(Dashes, Invisible);
    if (Invisible)
        return QPen(Qt::NoPen);
    if (!Dashes.isEmpty())
        P.setDashPattern(Dashes);
    return P;
}

QBrush TGdiBrushObject::ToQBrush(COLORREF AColor, const QTransform& DeviceToWorld, const QPoint& Origin) const
{
    static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    QBrush B;
    switch (Style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: B = QBrush(GdiColor(AColor), Hatches[std::clamp(Hatch, 0, 5)]); break;
    case BS_PATTERN: B = QBrush(Pattern); break;
    default: return QBrush(GdiColor(AColor));
    }
    // The origin is applied first, in device pixels, and then mapped to world space: with an
    // origin of (4, 0) and a device-to-world scale of 0.5, the tile starts at world x 2.
    B.setTransform(QTransform::fromTranslate(Origin.x(), Origin.y()) * DeviceToWorld);
    return B;
}
