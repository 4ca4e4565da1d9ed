#pragma once
// The state of one walk over a QuickDraw picture: a bounded big-endian
// cursor over the picture bytes, the drawing state and the SVG body. Shared
// by the opcode walk and the pixel-image readers; private to the reader.

#include "pressbench/canvas/svg_writer.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <vector>

class TPictImage;

// Reads past the end yield zeros for the missing bytes and leave the cursor
// at the end, so the next opcode read ends the picture.
class TPictCursor
{
public:
    explicit TPictCursor(const QByteArray& AData) : FData(AData) {}

    qint64 Pos = 0;
    qint64 Size() const { return FData.size(); }
    qint64 Left() const { return Size() - Pos; }
    const uchar* Bytes() const { return reinterpret_cast<const uchar*>(FData.constData()); }

    quint8 U8();
    quint16 U16();
    qint16 S16() { return qint16(U16()); }
    quint32 U32();
    qint32 S32() { return qint32(U32()); }
    void Skip(qint64 Count);
    void Seek(qint64 Position) { Pos = qBound<qint64>(0, Position, Size()); }
    // Copies up to Count bytes to Dest; answers how many.
    qint64 Read(uchar* Dest, qint64 Count);
    // The bytes at Position, clipped to the data.
    QByteArray Slice(qint64 Position, qint64 Count) const;

private:
    const QByteArray& FData;
};

class TPictInterpreter
{
public:
    TPictInterpreter(TPictImage& ADoc, THtSVGWriter& ABody, const QByteArray& AData);

    // Walks the picture and appends the svg element to the document's HTML.
    void Run();

private:
    struct TFontFlags
    {
        bool Symbol = false;
        bool Wingdings = false;
    };

    // The opcode walk (pict_interpreter.cpp).
    bool Dispatch(quint16 Op);
    void Finish();
    void CloseLinePath();
    // Begins a path element with the foreground as fill or as stroke.
    void BeginLinePath(bool Filled);
    // Registers a clip path for the box and opens its group.
    void AddClipPath(double Left, double Top, double Right, double Bottom);
    void ReadPoints(int Count);
    void SetLastRectFromPoints();
    void DrawLineOp(quint16 Op);
    // The fill of a shape verb: none for frame, the foreground for paint,
    // the background for erase and fill.
    quint32 VerbFill(int Verb) const;
    void DrawRect(int Verb, bool Rounded);
    void DrawOval(int Verb);
    void DrawArc(int Verb, qint16 StartAngle, qint16 ArcAngle);
    void DrawPolygon(int Verb);
    bool ReadPolygon();
    bool DrawText(quint16 Op);
    void SetTextFont(qint16 Number);
    void ReadFontName();
    void ReadClip();
    void PixelPattern();

    // Pixel images (pict_pixels.cpp).
    void ReadPixelImage(bool HasColorTable, bool HasBaseAddress, bool HasRects, bool HasMode, bool HasMask);
    bool ReadQuickTime();
    void SkipFollowingBitmap();
    // Moves to the next copy of a damaged image's opcode and header and
    // clears the stop flag; stays at From when there is none.
    void Resynchronise(qint64 OpcodeStart, qint64 SignatureLength, qint64 From);

    TPictImage& Doc;
    THtSVGWriter& Body;
    TPictCursor In;

    QString ClipDefs;
    int ClipCount = 0;
    bool LineOpen = false;
    bool ClipOpen = false;
    quint32 Fore = 0;
    quint32 Back = 0;
    qint16 PenV = 0;
    qint16 OvalH = 0;
    qint16 OvalW = 0;
    quint16 Face = 0;
    qint16 FontNumber = 0;
    qint16 FontSize = 0;
    QByteArray Family;
    bool SymbolFont = false;
    bool WingdingsFont = false;
    std::map<qint16, TFontFlags> FontFlags;
    std::map<qint16, QString> FontNames;
    // Every point, rectangle, angle pair and polygon lands here; the first
    // pair (v, h) is the text location. A 16-bit polygon size bounds it.
    std::array<qint16, 32768> Points{};
    int LastLeft = 0, LastTop = 0, LastRight = 0, LastBottom = 0;
    std::vector<qint16> LastPolygon;
    QByteArray Header;
    bool Stop = false;
    bool Version2 = false;
    bool DrawingSeen = false;
    qint16 Frame[4] = {0, 0, 0, 0};  // top, left, bottom, right
};
