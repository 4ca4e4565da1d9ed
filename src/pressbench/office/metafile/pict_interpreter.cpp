/*
 * Walks the opcodes of a QuickDraw picture and turns the drawing ones into svg. Run reads the
 * frame, then loops: it aligns the cursor, fetches an opcode and passes it to Dispatch, which
 * reads its data and draws, changes the drawing state or skips. The drawing methods share Points,
 * the last rectangle and polygon, the colours, the pen and the font. Line opcodes gather in one
 * open path element, which has to be closed before other markup is written. Finish completes the
 * markup and puts the svg tag, whose view box can depend on a header met on the way, in front of
 * it.
 */
#include "pressbench/office/metafile/pict_interpreter.h"

#include "platform/core/errors.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/metafile/pict_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bytes 0x80-0xFF of Mac OS Roman.
constexpr char16_t MacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// The font families of the classic font numbers.
QByteArray FamilyOfFontNumber(qint16 Number)
{
    if (Number >= 2 && Number <= 12)
        return QByteArrayLiteral("Tahoma");
    if (Number >= 13 && Number <= 20)
        return QByteArrayLiteral("Times New Roman");
    if (Number == 22)
        return QByteArrayLiteral("Segoe UI");
    return QByteArrayLiteral("Arial");
}

// Decides which font names may go between the single quotes of a font-family list; a quote, a
// semicolon or a byte above 0x7F rules a name out.
bool IsFontNameChar(uchar C)
{
    return C == ' ' || C == '-' || C == '.' || C == '_' || (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z')
           || (C >= 'a' && C <= 'z');
}

QString DecodeText(const QByteArray& Raw, bool Symbol, bool Wingdings)
{
    QString Text;
    Text.reserve(Raw.size());
    for (const char Ch : Raw) {
        const uchar B = uchar(Ch);
        // Symbol and Wingdings bytes move to the private-use range at U+F000, where symbol fonts
        // keep their glyphs: Symbol 0x61 becomes U+F061. Bytes outside the ranges, such as a
        // space, are read as Mac Roman.
        if ((Symbol && ((B >= 0x21 && B <= 0x7E) || (B >= 0xA0 && B <= 0xFE))) || (Wingdings && B >= 0x21 && B != 0x7F))
            Text += QChar(char16_t(0xF000 + B));
        else
            Text += QChar(B < 0x80 ? char16_t(B) : MacRomanHigh[B - 0x80]);
    }
    return Text;
}

quint32 OpaqueRGB(quint16 R, quint16 G, quint16 B)
{
    // Picture channels have 16 bits, of which the high byte is kept: 0xFFFF, 0x8000 and 0 give
    // 0xFFFF8000.
    return 0xFF000000u | (quint32(R >> 8) << 16) | (quint32(G >> 8) << 8) | quint32(B >> 8);
}

// Minimum data length of an opcode; the picture ends when less is left.
qint64 MinimumData(quint16 Op)
{
    if (Op == 0x20 || (Op >= 0x30 && Op <= 0x34) || (Op >= 0x40 && Op <= 0x44) || (Op >= 0x50 && Op <= 0x54))
        return 8;
    if (Op == 0x21 || (Op >= 0x68 && Op <= 0x6C))
        return 4;
    if (Op == 0x22)
        return 6;
    if (Op == 0x23 || Op == 0x29 || Op == 0x2A || (Op >= 0x70 && Op <= 0x74))
        return 2;
    // A point and the length byte; whether the text itself is complete is checked in DrawText.
    if (Op == 0x28)
        return 5;
    if (Op == 0x2B)
        return 3;
    // Eight bytes of rectangle and two angle words. 0x68 to 0x6C reuse the last rectangle and need
    // the angles only.
    if (Op >= 0x60 && Op <= 0x64)
        return 12;
    return 0;
}

bool IsDrawingOpcode(quint16 Op)
{
    if (Op >= 0x20 && Op <= 0x23)
        return true;
    if (Op >= 0x28 && Op <= 0x2B)
        return true;
    if (Op >= 0x30 && Op <= 0x7F) {
        // Erasing, inverting and the verbs above 4 don't count as drawing, so they don't set
        // DrawingSeen and an unknown opcode after nothing else still raises.
        const int Verb = Op & 7;
        return Verb == 0 || Verb == 1 || Verb == 4;
    }
    return Op == 0x90 || Op == 0x91 || (Op >= 0x98 && Op <= 0x9B);
}

QString Dec2(double Value)
{
    return FloatToStrDec(2, Value);
}

double Fixed(const QByteArray& Bytes, int Offset)
{
    // Signed 16.16 fixed point, high byte first: 00 01 80 00 gives 1.5. Four bytes must exist at
    // Offset; Finish tests for a 24-byte header before it calls this.
    const auto* B = reinterpret_cast<const uchar*>(Bytes.constData()) + Offset;
    const qint32 V = qint32((quint32(B[0]) << 24) | (quint32(B[1]) << 16) | (quint32(B[2]) << 8) | B[3]);
    return V / 65536.0;
}

qint16 Word(const QByteArray& Bytes, int Offset)
{
    const auto* B = reinterpret_cast<const uchar*>(Bytes.constData()) + Offset;
    return qint16((B[0] << 8) | B[1]);
}

}  // namespace

// --- TPictCursor

quint8 TPictCursor::U8()
{
    // At the end a read gives 0 and leaves Pos alone, so a value that is cut short is filled up
    // with zeros.
    if (Pos >= Size())
        return 0;
    return Bytes()[Pos++];
}

quint16 TPictCursor::U16()
{
    // The high byte needs a statement of its own, as C++ leaves the evaluation order of the
    // operands of | open.
    const quint16 Hi = U8();
    return quint16((Hi << 8) | U8());
}

quint32 TPictCursor::U32()
{
    const quint32 Hi = U16();
    return (Hi << 16) | U16();
}

void TPictCursor::Skip(qint64 Count)
{
    // Negative counts move nothing. Callers rely on this when they subtract bytes already read
    // from a stored size: a size of 0 gives -2 and the cursor stays.
    Pos = std::min(Size(), Pos + std::max<qint64>(Count, 0));
}

qint64 TPictCursor::Read(uchar* Dest, qint64 Count)
{
    // Near the end fewer bytes are copied and the rest of Dest keeps its content, so callers that
    // can't rule this out must use the result.
    const qint64 N = std::clamp<qint64>(Count, 0, Left());
    if (N > 0)
        std::memcpy(Dest, Bytes() + Pos, std::size_t(N));
    Pos += N;
    return N;
}

QByteArray TPictCursor::Slice(qint64 Position, qint64 Count) const
{
    // Leaves Pos alone and cuts the range at the end of the data, so the result can be shorter
    // than Count.
    if (Position < 0 || Position >= Size() || Count <= 0)
        return {};
    return FData.mid(Position, std::min(Count, Size() - Position));
}

// --- TPictInterpreter

TPictInterpreter::TPictInterpreter(TPictImage& ADoc, THtSVGWriter& ABody, const QByteArray& AData)
    : Doc(ADoc), Body(ABody), In(AData)
{}

void TPictInterpreter::Run()
{
    In.U16();  // picture size: not used
    // The edges come as top, left, bottom, right; Finish relies on this order.
    for (qint16& Edge : Frame)
        Edge = In.S16();
    for (int Count = 0;; ++Count) {
        // Opcodes sit at even offsets from the picture start.
        if (In.Pos & 1)
            In.Skip(1);
        if (In.Left() < 2)
            break;
        const quint16 Op = In.U16();
        if (In.Left() < MinimumData(Op))
            break;
        if (Op == 0x0011) {
            const quint16 Version = In.U16();
            // Set only if the version opcode comes first and carries 0x02FF. Dispatch consults it
            // when it meets an opcode it doesn't know.
            Version2 = Count == 0 && Version == 0x02FF;
            continue;
        }
        // Each break leads to Finish, so what was drawn so far is kept. An exception passes Finish
        // by and the svg element isn't added.
        if (!Dispatch(Op) || Stop)
            break;
        if (IsDrawingOpcode(Op))
            DrawingSeen = true;
    }
    Finish();
}

void TPictInterpreter::CloseLinePath()
{
    // Ends the d attribute and the element that BeginLinePath left open. With no open path it
    // writes nothing, so callers needn't test.
    if (LineOpen)
        Body.s(u"\"/>");
    LineOpen = false;
}

void TPictInterpreter::BeginLinePath(bool Filled)
{
    // Colour and pen width are written once, here; a later change of them shows only in the next
    // path.
    Body.s(u"\r\n<path fill=\"");
    if (Filled)
        Body.s(ARGBToHexColor(Fore)).s(u"\" stroke=\"none\" d=\"");
    else
        Body.s(u"none\" stroke=\"")
            .s(ARGBToHexColor(Fore))
            .s(u"\" stroke-width=\"")
            .s(QString::number(PenV))
            .s(u"\" d=\"");
    LineOpen = true;
}

void TPictInterpreter::AddClipPath(double Left, double Top, double Right, double Bottom)
{
    // The definition waits in ClipDefs until Finish writes it. The group opened below is closed by
    // the next clip or by Finish.
    const QString Id = QStringLiteral("cl") + QString::number(++ClipCount);
    ClipDefs += QStringLiteral("<clipPath id=\"") + Id + QStringLiteral("\"><path d=\"M") + Dec2(Left) + u' '
                + Dec2(Top) + u'L' + Dec2(Right) + u' ' + Dec2(Top) + u'L' + Dec2(Right) + u' ' + Dec2(Bottom) + u'L'
                + Dec2(Left) + u' ' + Dec2(Bottom) + QStringLiteral("z\"/></clipPath>");
    Body.s(u"<g clip-path=\"url(#").s(Id).s(u")\">");
}

void TPictInterpreter::ReadPoints(int Count)
{
    // Points are stored vertical first, so Points[0] is a y and Points[1] an x. The caller must
    // keep Count within the size of Points.
    for (int i = 0; i < Count; ++i)
        Points[std::size_t(i)] = In.S16();
}

void TPictInterpreter::SetLastRectFromPoints()
{
    // Kept apart from Points because the same-shape opcodes need the rectangle after other opcodes
    // have overwritten Points.
    LastTop = Points[0];
    LastLeft = Points[1];
    LastBottom = Points[2];
    LastRight = Points[3];
}

void TPictInterpreter::DrawLineOp(quint16 Op)
{
    if (!LineOpen)
        BeginLinePath(false);
    switch (Op) {
    case 0x20:
        ReadPoints(4);
        Body.Move(Points[1], Points[0]).LineTo(Points[3], Points[2]);
        break;
    case 0x21:
        ReadPoints(2);
        Body.LineTo(Points[1], Points[0]);
        break;
    case 0x22: {
        ReadPoints(2);
        // Short lines store their offset as signed bytes, horizontal first: 0xFE means 2 units to
        // the left.
        const auto DH = qint8(In.U8());
        const auto DV = qint8(In.U8());
        Body.Move(Points[1], Points[0]).LineRel(DH, DV);
        break;
    }
    default: {
        const auto DH = qint8(In.U8());
        const auto DV = qint8(In.U8());
        Body.LineRel(DH, DV);
    }
    }
}

quint32 TPictInterpreter::VerbFill(int Verb) const
{
    // Erasing paints the background: the colour behind text a picture
    // clears before it writes.
    return Verb == 0 ? 0 : Verb == 1 ? Fore : Back;
}

void TPictInterpreter::DrawRect(int Verb, bool Rounded)
{
    CloseLinePath();
    // Verb 3 is QuickDraw's invert; nothing is drawn for it, here or in the other shapes.
    if (Verb == 3)
        return;
    float RX = 0, RY = 0;
    // The oval size is a full width and height, while svg wants radii: 20 by 10 gives 10 and 5.
    // Unless both are positive the corners stay square.
    if (Rounded && OvalW / 2.0f > 0 && OvalH / 2.0f > 0) {
        RX = OvalW / 2.0f;
        RY = OvalH / 2.0f;
    }
    const quint32 Fill = VerbFill(Verb);
    const quint32 Stroke = Verb == 0 ? Fore : 0;
    Body.Rect(LastLeft, LastTop, LastRight - LastLeft, LastBottom - LastTop, Fill, Stroke, Verb == 0 ? PenV : 0,
              QString(), RX, RY, QString());
}

void TPictInterpreter::DrawOval(int Verb)
{
    CloseLinePath();
    if (Verb == 3)
        return;
    const quint32 Fill = VerbFill(Verb);
    const quint32 Stroke = Verb == 0 ? Fore : 0;
    // Centre and radii come from the edges: left 10 and right 30 give centre 20 and radius 10.
    Body.Ellipse((LastLeft + LastRight) / 2.0f, (LastTop + LastBottom) / 2.0f, (LastRight - LastLeft) / 2.0f,
                 (LastBottom - LastTop) / 2.0f, Fill, Stroke, Verb == 0 ? PenV : 0);
}

void TPictInterpreter::DrawArc(int Verb, qint16 StartAngle, qint16 ArcAngle)
{
    CloseLinePath();
    if (Verb == 3)
        return;
    float From = StartAngle;
    float Sweep = ArcAngle;
    // A negative sweep is turned round to start at its other end: start 90 with sweep -30 becomes
    // start 60 with sweep 30.
    if (Sweep < 0) {
        From += Sweep;
        Sweep = -Sweep;
    }
    THtCustomPath Path;
    Path.AddArc(LastLeft, LastTop, LastRight - LastLeft, LastBottom - LastTop, From, Sweep, 0);
    const quint32 Fill = VerbFill(Verb);
    const quint32 Stroke = Verb == 0 ? Fore : 0;
    Body.BeginPath(Fill, Stroke, PenV, QString(), false, QString()).s(Path.AsString()).EndPath();
}

bool TPictInterpreter::ReadPolygon()
{
    // The size counts its own two bytes, eight bytes of bounding box and four for each point: 26
    // gives a Count of 12, four box words and four points. A size that doesn't fit is refused
    // before any point is read, and Dispatch then ends the picture.
    const quint16 Size = In.U16();
    if (Size < 10 || (Size - 2) % 4 != 0 || In.Left() < Size - 2)
        return false;
    const int Count = (Size - 2) / 2;
    ReadPoints(Count);
    LastPolygon.assign(Points.begin(), Points.begin() + Count);
    return true;
}

void TPictInterpreter::DrawPolygon(int Verb)
{
    CloseLinePath();
    // Four box words and two points make eight, the least that gives a line.
    if (Verb == 3 || LastPolygon.size() < 8)
        return;
    const bool Filled = Verb != 0;
    BeginLinePath(Filled);
    // The box takes indices 0 to 3, so the first point has its y at 4 and its x at 5.
    Body.Move(LastPolygon[5], LastPolygon[4]);
    for (std::size_t i = 6; i + 1 < LastPolygon.size(); i += 2)
        Body.LineTo(LastPolygon[i + 1], LastPolygon[i]);
    if (Filled)
        Body.s(u"z");
    CloseLinePath();
}

bool TPictInterpreter::DrawText(quint16 Op)
{
    CloseLinePath();
    if (Op == 0x28) {
        ReadPoints(2);
    } else {
        // Relative text moves the position held in Points by unsigned bytes. 0x2B has both, the
        // horizontal one first, so these two tests must keep their order.
        if (Op == 0x29 || Op == 0x2B)
            Points[1] = qint16(Points[1] + In.U8());
        if (Op == 0x2A || Op == 0x2B)
            Points[0] = qint16(Points[0] + In.U8());
    }
    const int Count = In.U8();
    if (Count > In.Left())
        return false;
    QByteArray Raw(Count, Qt::Uninitialized);
    In.Read(reinterpret_cast<uchar*>(Raw.data()), Count);

    QString FamilyText;
    if (SymbolFont) {
        FamilyText = QStringLiteral("Symbol");
    } else if (WingdingsFont) {
        FamilyText = QStringLiteral("Wingdings");
    } else {
        FamilyText = QString::fromLatin1(Family);
        const auto Name = FontNames.find(FontNumber);
        // A name given by the picture goes first and the current family stays behind it as
        // fallback. The outer quotes are added below, so Charter and Arial end up as
        // 'Charter','Arial'.
        if (Name != FontNames.end() && !Name->second.isEmpty()
            && Name->second.compare(FamilyText, Qt::CaseInsensitive) != 0)
            FamilyText = Name->second + QStringLiteral("','") + FamilyText;
    }
    QString Style = QStringLiteral("font-family: '") + FamilyText + QStringLiteral("';font-size:")
                    + QString::number(FontSize) + QStringLiteral("px;fill:") + ARGBToHexColor(Fore) + u';';
    if (Face & 1)
        Style += QStringLiteral("font-weight:bold;");
    if (Face & 2)
        Style += QStringLiteral("font-style:italic;");
    if (Face & 4)
        Style += QStringLiteral("text-decoration:underline;");
    Body.Text(Points[1], Points[0], QStringLiteral("start"), DecodeText(Raw, SymbolFont, WingdingsFont), Style,
              QString(), QString());
    return true;
}

void TPictInterpreter::SetTextFont(qint16 Number)
{
    FontNumber = Number;
    Family = FamilyOfFontNumber(Number);
    const auto Flags = FontFlags.find(Number);
    // Flags taken from a name in the picture outrank the number: 23 means Symbol only while no
    // name has been read for it.
    SymbolFont = Flags != FontFlags.end() ? Flags->second.Symbol : Number == 23;
    WingdingsFont = Flags != FontFlags.end() && Flags->second.Wingdings;
}

void TPictInterpreter::ReadFontName()
{
    In.U16();  // data length: not used
    const qint16 Number = In.S16();
    const int Length = In.U8();
    QByteArray Raw(Length, '\0');
    // A name cut off by the end of the data is shortened to the bytes that came, so no padding
    // zeros stay in it.
    Raw.truncate(int(In.Read(reinterpret_cast<uchar*>(Raw.data()), Length)));

    const QByteArray Previous = Family;
    Family = Raw;
    const bool Plain = std::all_of(Raw.begin(), Raw.end(), [](char C) { return IsFontNameChar(uchar(C)); });
    const QString Name = QString::fromLatin1(Raw).trimmed();
    // An empty entry makes DrawText use the family alone. Symbol fonts get one because the flags
    // below handle them, and names with other characters because the name ends up inside quotes in
    // a style.
    FontNames[Number] = Name.isEmpty() || IsSymbolFontName(Name.trimmed()) || !Plain ? QString() : Name;
    FontFlags[Number] = {Name.compare(u"Symbol", Qt::CaseInsensitive) == 0,
                         Name.compare(u"Wingdings", Qt::CaseInsensitive) == 0};
    if (!Plain)
        Family = Previous;
}

void TPictInterpreter::ReadClip()
{
    CloseLinePath();
    const quint16 Size = In.U16();
    ReadPoints(4);
    // Ten bytes are read by now, the size word and the bounding box. The rest of the region is
    // skipped, so the clip is that box even for other shapes.
    In.Skip(qint64(Size) - 10);
    // Clips replace one another and don't nest, so the previous group ends before the new one
    // opens.
    if (ClipOpen)
        Body.s(u"</g>");
    AddClipPath(Points[1], Points[0], Points[3], Points[2]);
    ClipOpen = true;
}

void TPictInterpreter::PixelPattern()
{
    const quint16 Type = In.U16();
    In.Skip(8);
    if (Type == 2) {
        const quint16 R = In.U16();
        const quint16 G = In.U16();
        const quint16 B = In.U16();
        Fore = OpaqueRGB(R, G, B);
        return;
    }
    ReadPixelImage(true, true, false, false, false);
}

// False when the picture ends here.
bool TPictInterpreter::Dispatch(quint16 Op)
{
    // The length word is read as the argument, before Skip moves, so the length doesn't include
    // it. Sizes that count themselves are handled with a subtraction of 2 instead.
    const auto SkipLength16 = [this] { In.Skip(In.U16()); };
    const auto SkipLength32 = [this] { In.Skip(In.U32()); };
    const int Verb = Op & 7;
    switch (Op) {
    case 0x00: return true;
    case 0x01: ReadClip(); return true;
    case 0x02:
    case 0x09:
    case 0x0A:
    case 0x10: In.Skip(8); return true;
    case 0x03: SetTextFont(In.S16()); return true;
    case 0x04: Face = In.U8() & 7; return true;
    case 0x05:
    case 0x08:
    case 0x15:
    case 0x16: In.Skip(2); return true;
    case 0x06: In.Skip(4); return true;
    case 0x07:
        PenV = In.S16();
        In.Skip(2);  // horizontal size: strokes take the vertical one
        CloseLinePath();
        return true;
    case 0x0B:
        OvalH = In.S16();
        // The vertical size comes first, as in points.
        OvalW = In.S16();
        return true;
    case 0x0C: ReadPoints(2); return true;
    case 0x0D: FontSize = In.S16(); return true;
    case 0x0E:
    case 0x0F: {
        const quint32 Color = In.U32();
        (Op == 0x0E ? Fore : Back) = Color;
        CloseLinePath();
        return true;
    }
    case 0x12:
    case 0x13:
    case 0x14: PixelPattern(); return true;
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1C:
    case 0x1E: return true;
    case 0x1A:
    case 0x1B: {
        const quint16 R = In.U16();
        const quint16 G = In.U16();
        const quint16 B = In.U16();
        (Op == 0x1A ? Fore : Back) = OpaqueRGB(R, G, B);
        CloseLinePath();
        return true;
    }
    case 0x1D:
    case 0x1F: In.Skip(6); return true;
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23: DrawLineOp(Op); return true;
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x2E:
    case 0x2F: SkipLength16(); return true;
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B: return DrawText(Op);
    case 0x2C: ReadFontName(); return true;
    case 0x2D: In.Skip(10); return true;
    case 0x00A0: In.Skip(2); return true;
    case 0x00A1:
        In.Skip(2);
        SkipLength16();
        return true;
    case 0x90: ReadPixelImage(true, false, true, true, false); return true;
    case 0x91: ReadPixelImage(true, false, true, true, true); return true;
    case 0x98: ReadPixelImage(true, false, true, true, false); return true;
    case 0x99: ReadPixelImage(true, false, true, true, true); return true;
    case 0x9A: ReadPixelImage(false, true, true, true, false); return true;
    case 0x9B: ReadPixelImage(false, true, true, true, true); return true;
    case 0xFF: return false;
    case 0x01FF: In.Skip(2); return true;
    case 0x02FF:
    case 0x80FF: return true;
    case 0x0BFE: In.Skip(4); return true;
    case 0x0BFF: In.Skip(22); return true;
    case 0x0C00:
        // Kept raw for Finish, which uses it only if all 24 bytes were there.
        Header = In.Slice(In.Pos, 24);
        In.Skip(24);
        return true;
    case 0x7EFF: In.Skip(24); return true;
    case 0x7FFF: In.Skip(254); return true;
    case 0x8200:
        // 33280 is 0x8200 in decimal. DrawingSeen is set here because IsDrawingOpcode doesn't
        // include this opcode.
        if (!ReadQuickTime())
            throw Exception(QStringLiteral("Opcode 33280"));
        DrawingSeen = true;
        return true;
    case 0xFFFF: SkipLength32(); return true;
    default: break;
    }
    if (Op >= 0x30 && Op <= 0x6F) {
        // The opcode splits into shape, kind and verb: 0x59 gives shape 2, kind 1 and verb 1,
        // which paints an oval in the last rectangle.
        const int Shape = (Op - 0x30) >> 4;  // rectangle, rounded, oval, arc
        const int Kind = (Op & 0x0F) >> 3;   // 0: with data, 1: same shape
        // These verbs draw nothing, but their data must still be passed over or the next opcode
        // would be read from the middle of it.
        if (Verb > 4) {
            if (Kind == 0)
                In.Skip(Shape == 3 ? 12 : 8);
            else if (Shape == 3)
                In.Skip(4);
            return true;
        }
        if (Kind == 0) {
            ReadPoints(Shape == 3 ? 6 : 4);
            SetLastRectFromPoints();
        } else if (Shape == 3) {
            ReadPoints(2);
        }
        // After a rectangle the angles are words 4 and 5, on their own words 0 and 1. For shapes
        // other than arcs the two values are leftovers and go unused.
        const int At = Kind == 0 ? 4 : 0;
        const qint16 StartAngle = Points[std::size_t(At)];
        const qint16 ArcAngle = Points[std::size_t(At + 1)];
        switch (Shape) {
        case 0: DrawRect(Verb, false); break;
        case 1: DrawRect(Verb, true); break;
        case 2: DrawOval(Verb); break;
        default: DrawArc(Verb, StartAngle, ArcAngle);
        }
        return true;
    }
    if (Op >= 0x70 && Op <= 0x7F) {
        if (Verb > 4) {
            if (Op < 0x78)
                In.Skip(qint64(In.U16()) - 2);
            return true;
        }
        // From 0x78 on there is no data: the polygon of the last successful ReadPolygon is drawn
        // again.
        if (Op < 0x78 && !ReadPolygon())
            return false;
        DrawPolygon(Verb);
        return true;
    }
    if (Op >= 0x80 && Op <= 0x87) {
        In.Skip(qint64(In.U16()) - 2);
        return true;
    }
    if ((Op >= 0x88 && Op <= 0x8F) || (Op >= 0xB0 && Op <= 0xCF))
        return true;
    if ((Op >= 0x92 && Op <= 0x97) || (Op >= 0x9C && Op <= 0x9F) || (Op >= 0xA2 && Op <= 0xAF)) {
        SkipLength16();
        return true;
    }
    if (Op >= 0xD0 && Op <= 0xFE) {
        SkipLength32();
        return true;
    }
    // The data length of an unknown opcode can't be told, so the walk can't go on. A version 2
    // picture that has drawn something ends here and keeps its result; otherwise, and for 0x8201
    // in either case, an exception is raised.
    if (Version2 && DrawingSeen && Op != 0x8201)
        return false;
    throw Exception(QStringLiteral("Opcode ") + QString::number(Op));
}

void TPictInterpreter::Finish()
{
    // The path must end before the clip group around it, and both before the svg element, whose
    // opening tag goes to Out further down.
    CloseLinePath();
    if (ClipOpen)
        Body.s(u"</g>");
    if (!ClipDefs.isEmpty())
        Body.s(u"<defs>").s(ClipDefs).s(u"</defs>");
    Body.s(u"</svg>");

    double Top = Frame[0], Left = Frame[1], Bottom = Frame[2], Right = Frame[3];
    const bool Extended = Header.size() == 24 && Word(Header, 0) == -2;
    if (Header.size() == 24) {
        const qint16 Version = Word(Header, 0);
        if (Version == -2) {
            // This header holds resolutions at 4 and 8 and a source rectangle at 12, in whose
            // coordinates the picture is drawn; it replaces the frame as view box.
            Top = Word(Header, 12);
            Left = Word(Header, 14);
            Bottom = Word(Header, 16);
            Right = Word(Header, 18);
        } else if (Version == -1) {
            const double L = Fixed(Header, 4), T = Fixed(Header, 8), R = Fixed(Header, 12), B = Fixed(Header, 16);
            const bool FrameEmpty = Left >= Right || Top >= Bottom;
            // The fixed-point box refines the frame but may not contradict it: a right edge of
            // 100.5 is taken for a frame edge of 100, while 150 makes the frame stand, unless the
            // frame is empty.
            const bool Close = std::abs(L - Left) <= 1 && std::abs(T - Top) <= 1 && std::abs(R - Right) <= 1
                               && std::abs(B - Bottom) <= 1;
            if (R > L && B > T && (FrameEmpty || Close)) {
                Left = L;
                Top = T;
                Right = R;
                Bottom = B;
            }
        }
    }
    const double ViewWidth = Right - Left, ViewHeight = Bottom - Top;
    TFastString& Out = Doc.HTML;
    Out.Add(QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"") + Dec2(Left) + u' ' + Dec2(Top) + u' '
            + Dec2(ViewWidth) + u' ' + Dec2(ViewHeight) + u'"');
    const TPictRect& Target = Doc.TargetRect;
    if (Target.Right - Target.Left == 0) {
        // Without a target width only this header leads to a size of its own, as its source
        // rectangle may be finer than the frame. In other cases the tag carries just the view box.
        if (Extended && ViewWidth > 0 && ViewHeight > 0) {
            double Width = Frame[3] - Frame[1], Height = Frame[2] - Frame[0];
            bool HasSize = true;
            if (Width <= 0 || Height <= 0) {
                const double HRes = Fixed(Header, 4), VRes = Fixed(Header, 8);
                HasSize = HRes > 0 && VRes > 0;
                if (HasSize) {
                    // Units are converted to 72 per inch: a view 600 wide at a resolution of 300
                    // becomes 144.
                    Width = ViewWidth * 72 / HRes;
                    Height = ViewHeight * 72 / VRes;
                }
            }
            if (HasSize && (std::abs(Width - ViewWidth) > 0.001 || std::abs(Height - ViewHeight) > 0.001))
                Out.Add(QStringLiteral(" width=\"") + Dec2(Width) + QStringLiteral("\" height=\"") + Dec2(Height)
                        + u'"');
        }
    } else {
        Out.Add(QStringLiteral(" width=\"") + Dec2(double(Target.Right) - Target.Left) + QStringLiteral("\" height=\"")
                + Dec2(double(Target.Bottom) - Target.Top) + u'"');
    }
    if (!Doc.ExtraStyle.isEmpty()) {
        QString Escaped;
        // The style goes into a double-quoted attribute, so its special characters are escaped
        // first.
        EscapeHTMLText(Doc.ExtraStyle, -1, Escaped);
        Out.Add(QStringLiteral(" style=\"") + Escaped + u'"');
    }
    Out.Add(QStringLiteral(">"));
    Out.Add(Body.AsString());
}
