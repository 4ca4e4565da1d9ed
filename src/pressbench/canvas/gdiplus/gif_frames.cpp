#include "pressbench/canvas/gdiplus/gif_frames.h"

namespace {

constexpr quint8 ExtensionIntroducer = 0x21;
constexpr quint8 ImageSeparator = 0x2C;
constexpr quint8 GraphicControlLabel = 0xF9;
constexpr qsizetype HeaderSize = 13;  // signature, version and logical screen descriptor
constexpr qsizetype ImageDescriptorSize = 10;

class TGifCursor
{
public:
    explicit TGifCursor(const QByteArray& AData) : Data(AData) {}

    bool Has(qsizetype Count) const { return Pos + Count <= Data.size(); }
    quint8 Byte(qsizetype Offset) const { return quint8(Data[Pos + Offset]); }
    void Skip(qsizetype Count) { Pos += Count; }
    // Skips a colour table announced by Flags; false when it is cut off.
    bool SkipColorTable(quint8 Flags)
    {
        if (!(Flags & 0x80))
            return true;
        const qsizetype Size = 3 * (qsizetype(1) << ((Flags & 7) + 1));
        Skip(Size);
        return Pos <= Data.size();
    }
    // Skips data sub-blocks up to and including the terminator; false when
    // the data ends first.
    bool SkipSubBlocks()
    {
        while (Has(1)) {
            const quint8 Size = Byte(0);
            Skip(1 + Size);
            if (Size == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray& Data;
    qsizetype Pos = 0;
};

}  // namespace

std::vector<qint32> GifFrameDelays(const QByteArray& Data)
{
    std::vector<qint32> Delays;
    if (Data.size() < HeaderSize || !(Data.startsWith("GIF87a") || Data.startsWith("GIF89a")))
        return Delays;
    TGifCursor Cursor(Data);
    const quint8 ScreenFlags = Cursor.Byte(10);
    Cursor.Skip(HeaderSize);
    if (!Cursor.SkipColorTable(ScreenFlags))
        return Delays;
    qint32 PendingDelay = 0;
    while (Cursor.Has(1)) {
        const quint8 Introducer = Cursor.Byte(0);
        if (Introducer == ExtensionIntroducer && Cursor.Has(2)) {
            if (Cursor.Byte(1) == GraphicControlLabel && Cursor.Has(7) && Cursor.Byte(2) >= 4)
                PendingDelay = Cursor.Byte(4) | (Cursor.Byte(5) << 8);
            Cursor.Skip(2);
            if (!Cursor.SkipSubBlocks())
                break;
        } else if (Introducer == ImageSeparator && Cursor.Has(ImageDescriptorSize + 1)) {
            const quint8 Flags = Cursor.Byte(9);
            Cursor.Skip(ImageDescriptorSize);
            if (!Cursor.SkipColorTable(Flags) || !Cursor.Has(1))
                break;
            Cursor.Skip(1);  // LZW minimum code size
            if (!Cursor.SkipSubBlocks())
                break;
            Delays.push_back(PendingDelay);
            PendingDelay = 0;
        } else {
            break;  // the trailer, or a block this reader does not know
        }
    }
    return Delays;
}
