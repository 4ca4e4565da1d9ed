/*
 * Declares the classes that hold a GIF in memory. THtGifImage owns a header and a frame list; each
 * frame owns its colour table, extension list and pixel indices, and every part points back to its
 * image. Bitmaps and palettes are built from that data and kept as caches, which have to be
 * dropped when the data beneath them changes. Parts load and save themselves through the shared
 * THtGIFPart interface, in the order the blocks have in the file.
 */
#pragma once
// The engine's own GIF object model: an image of a header (logical screen,
// global colour table) and frames (descriptor, local table, extensions,
// 8-bit pixel indices), read and written by the engine's own codec.

#include "pressbench/elements/gif/gif_types.h"

#include <QByteArray>
#include <QIODevice>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class THtGifImage;
class THtGIFFrame;
class TGIFExtension;
class TGIFGraphicControlExtension;
// Only declared here, though frames and images hold it in a unique_ptr. Their constructors and
// destructors must therefore be defined in a source file that includes gif_bitmap.h.
class TGifBitmap;

// Base of header, frames and extensions.
class THtGIFPart
{
public:
    explicit THtGIFPart(THtGifImage* AImage) : FImage(AImage) {}
    virtual ~THtGIFPart() = default;
    // Lists hold parts by address, so a copy made behind a list's back would be in no list.
    THtGIFPart(const THtGIFPart&) = delete;
    THtGIFPart& operator=(const THtGIFPart&) = delete;

    // The oldest version is the default; a part that needs a newer one overrides this, and
    // THtGifImage::Version takes the highest.
    virtual THtGIFVersion Version() const { return gv87a; }
    virtual void SaveToStream(QIODevice& Stream) = 0;
    virtual void LoadFromStream(QIODevice& Stream) = 0;
    THtGifImage* Image() const { return FImage; }

protected:
    // Plain back pointer: a part doesn't own its image and mustn't outlive it.
    THtGifImage* FImage;
};

// Frames and extensions register themselves here when created and leave
// when destroyed; Delete and Clear free them.
class THtGIFPartList
{
public:
    // Doesn't free the items, so a derived list has to call Clear in its own destructor, as
    // TGIFImageList does.
    virtual ~THtGIFPartList() = default;

    int Count() const { return int(FItems.size()); }
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // throws as well.
    THtGIFPart* Items(int Index) const { return FItems.at(size_t(Index)); }
    int Add(THtGIFPart* Item);
    void Delete(int Index);
    void Clear();
    int IndexOf(const THtGIFPart* Item) const;
    void Insert(int Index, THtGIFPart* Item);
    // Takes the item out without freeing it.
    void Remove(const THtGIFPart* Item);
    void SaveToStream(QIODevice& Stream) const;
    virtual void LoadFromStream(QIODevice& Stream) = 0;

protected:
    // Raw pointers: letting the vector go frees nothing, which is why Delete and Clear exist next
    // to Remove.
    std::vector<THtGIFPart*> FItems;
};

// Colours shared by the global and the local table. What differs is whom a change concerns, so
// derived classes supply Changed and UsingFrames.
class TGIFColorTable
{
public:
    virtual ~TGIFColorTable() = default;

    int Count() const { return FCount; }
    TGIFColor Colors(int Index) const;
    void SetColors(int Index, const TGIFColor& Color);
    // Hands out the stored vector as it is; go by Count for the number of colours, as
    // THtGifImage::Palette does when it resizes its copy.
    const TGIFPalette& Data() const { return FPalette; }
    bool Optimized() const { return FOptimized; }
    void SetOptimized(bool Value) { FOptimized = Value; }
    int BitsPerPixel() const;

    int Add(const TGIFColor& Color);
    int IndexOf(const TGIFColor& Color) const;
    int AddUnique(const TGIFColor& Color);
    void Delete(int Index);
    void Clear();
    void ImportPalette(const TGIFPalette& Palette);
    void Assign(const TGIFColorTable& Source);
    void LoadFromStream(QIODevice& Stream, int ACount);
    // Count colours, then black up to 2^BitsPerPixel entries.
    void SaveToStream(QIODevice& Stream) const;
    // Reorders the colours by use; answers whether it did anything.
    virtual bool Optimize();
    virtual void Changed() = 0;

protected:
    // The frames whose pixels this table colours.
    virtual std::vector<THtGIFFrame*> UsingFrames() const = 0;
    void RemapIndices(const std::vector<int>& Map);

private:
    TGIFPalette FPalette;
    // Kept apart from FPalette's size, so the two must be updated together.
    int FCount = 0;
    bool FOptimized = false;
};

class TGIFHeader;

// The image-wide table. It reaches the image and its frames through the header that contains it.
class TGIFGlobalColorTable : public TGIFColorTable
{
public:
    explicit TGIFGlobalColorTable(TGIFHeader* AHeader) : FHeader(AHeader) {}
    ~TGIFGlobalColorTable() override;
    bool Optimize() override;
    void Changed() override;

protected:
    std::vector<THtGIFFrame*> UsingFrames() const override;

private:
    TGIFHeader* FHeader;
};

// One frame's own table; FFrame is the frame that contains it, so the pointer stays valid as long
// as the table does.
class TGIFLocalColorTable : public TGIFColorTable
{
public:
    explicit TGIFLocalColorTable(THtGIFFrame* AFrame) : FFrame(AFrame) {}
    ~TGIFLocalColorTable() override;
    void Changed() override;

protected:
    std::vector<THtGIFFrame*> UsingFrames() const override;

private:
    THtGIFFrame* FFrame;
};

#pragma pack(push, 1)
// Laid out byte for byte as in the file, after the signature. Multi-byte fields are little-endian
// there.
struct TGIFScreenDescriptor
{
    quint16 ScreenWidth;
    quint16 ScreenHeight;
    quint8 PackedFields;
    quint8 BackgroundColorIndex;
    quint8 AspectRatio;
};
struct TGIFImageDescriptor
{
    // A ',' in the file, the byte TGIFImageList::LoadFromStream looks for.
    quint8 Separator;
    quint16 Left;
    quint16 Top;
    quint16 Width;
    quint16 Height;
    // Bit 0x40 marks an interlaced frame; see Interlaced.
    quint8 PackedFields;
};
#pragma pack(pop)
// Without the packing, alignment of the 16-bit fields would pad these to 8 and 12 bytes, and
// reading or writing them whole would shift every later field.
static_assert(sizeof(TGIFScreenDescriptor) == 7 && sizeof(TGIFImageDescriptor) == 10);

// Owns the logical screen's fields and the global colour table. Its setters store values directly;
// range checks and cache handling belong to the THtGifImage methods that call them.
class TGIFHeader : public THtGIFPart
{
public:
    explicit TGIFHeader(THtGifImage* AImage);
    ~TGIFHeader() override;

    THtGIFVersion Version() const override;
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;
    void Clear();
    void Prepare();
    void Assign(const TGIFHeader& Source);
    void Assign(const TGIFColorTable& Source);

    int Width() const { return FScreenDescriptor.ScreenWidth; }
    int Height() const { return FScreenDescriptor.ScreenHeight; }
    // Keeps only the low 16 bits, so 65536 would be stored as 0. THtGifImage::SetWidth brings its
    // argument into 0..65535 before it gets here.
    void SetWidth(int Value) { FScreenDescriptor.ScreenWidth = quint16(Value); }
    void SetHeight(int Value) { FScreenDescriptor.ScreenHeight = quint16(Value); }
    int BackgroundColorIndex() const { return FScreenDescriptor.BackgroundColorIndex; }
    void SetBackgroundColorIndex(int Value);
    quint32 BackgroundColor() const;
    void SetBackgroundColor(quint32 Color);
    int AspectRatio() const { return FScreenDescriptor.AspectRatio; }
    void SetAspectRatio(int Value) { FScreenDescriptor.AspectRatio = quint8(Value); }
    int PackedFields() const { return FScreenDescriptor.PackedFields; }
    TGIFColorTable& ColorTable() { return FColorTable; }
    const TGIFColorTable& ColorTable() const { return FColorTable; }
    int BitsPerPixel() const { return FColorTable.BitsPerPixel(); }

private:
    // The braces zero every field, so a new header starts with a 0 by 0 screen.
    TGIFScreenDescriptor FScreenDescriptor{};
    TGIFGlobalColorTable FColorTable;
};

// The extensions that belong to one frame; a frame may exist just to carry them, with no pixels of
// its own.
class TGIFExtensionList : public THtGIFPartList
{
public:
    explicit TGIFExtensionList(THtGIFFrame* AFrame) : FFrame(AFrame) {}
    ~TGIFExtensionList() override;

    TGIFExtension* Extensions(int Index) const;
    THtGIFFrame* Frame() const { return FFrame; }
    void LoadFromStream(QIODevice& Stream) override;
    // New copies of Source's extensions, owned by this list's frame.
    void Assign(const TGIFExtensionList& Source);

private:
    THtGIFFrame* FFrame;
};

// One image of the animation, placed on the logical screen by Left and Top. The pixels live in
// FData as palette indices; FBitmap and FLocalPalette are derived from the frame and released by
// FreeCaches.
class THtGIFFrame : public THtGIFPart
{
public:
    explicit THtGIFFrame(THtGifImage* GIFImage);
    ~THtGIFFrame() override;

    THtGIFVersion Version() const override;
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;
    void Clear();
    bool Empty() const;

    int Left() const { return FImageDescriptor.Left; }
    int Top() const { return FImageDescriptor.Top; }
    int Width() const { return FImageDescriptor.Width; }
    int Height() const { return FImageDescriptor.Height; }
    // The single-value setters all go through SetBounds with the other three values unchanged, so
    // a change of geometry has one place to be handled.
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    QRect BoundsRect() const;
    void SetBoundsRect(const QRect& Rect);
    // The frame's size with its origin at 0,0, unlike BoundsRect, which takes in the frame's
    // position on the screen.
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }
    bool Interlaced() const { return (FImageDescriptor.PackedFields & 0x40) != 0; }
    void SetInterlaced(bool Value);

    TGIFColorTable& ColorTable() { return FColorTable; }
    const TGIFColorTable& ColorTable() const { return FColorTable; }
    TGIFColorTable& ActiveColorTable();
    const TGIFColorTable& ActiveColorTable() const;
    // Returns an explicit null for no pixels, because data() of an empty vector may be non-null.
    // TGIFEncoder::Compress relies on a null test to skip such input.
    const quint8* Data() const { return FData.empty() ? nullptr : FData.data(); }
    quint8* Data() { return FData.empty() ? nullptr : FData.data(); }
    qint64 DataSize() const { return qint64(FData.size()); }
    TGIFExtensionList& Extensions() { return FExtensions; }
    const TGIFExtensionList& Extensions() const { return FExtensions; }
    // One less than the bit count, the form the GIF format stores: 8 bits give 7.
    int ColorResolution() const { return FColorTable.BitsPerPixel() - 1; }
    int BitsPerPixel() const { return FColorTable.BitsPerPixel(); }

    quint8 Pixels(int X, int Y);
    void SetPixels(int X, int Y, int Value);
    quint8* Scanline(int Y);

    // Null when the frame has no such extension, so check before use, as ReadGifFrames does for
    // the disposal.
    TGIFGraphicControlExtension* GraphicControlExtension() const { return FGCE; }
    bool Transparent() const;
    int Delay() const;
    void SetDelay(int Value);
    void MakeTransparent(int ColorIndex);

    TGIFPalette Palette() const;
    void SetPalette(const TGIFPalette& Value);
    // The frame's indices as an 8-bit bitmap (built and cached on demand).
    TGifBitmap* Bitmap();
    void SetBitmap(const TGifBitmap* Value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    void SetHasBitmap(bool Value);
    void FreeCaches();

    void Assign(const THtGIFFrame* Source);
    void Assign(const TGifBitmap& Source);

    // Writes the minimum code size and the LZW data of the pixels.
    void Compress(QIODevice& Stream) const;
    // Reads the minimum code size and the LZW data into the pixels.
    void Decompress(QIODevice& Stream);
    // Trims transparent borders (transparent frames only).
    void Crop();
    // Makes pixels transparent where they repeat Previous.
    void Merge(THtGIFFrame* Previous);

private:
    friend class TGIFGraphicControlExtension;
    friend class TGIFLocalColorTable;
    friend class TGIFExtensionList;

    int BackgroundIndex() const;
    void AllocateData();
    void ImportBitmap(const TGifBitmap& Source);

    TGIFImageDescriptor FImageDescriptor{};
    TGIFLocalColorTable FColorTable;
    TGIFExtensionList FExtensions;
    // Not an owning pointer, unlike the smart pointer used for FBitmap below.
    TGIFGraphicControlExtension* FGCE = nullptr;
    // One palette index per byte; empty while the frame has no pixels.
    std::vector<quint8> FData;
    std::unique_ptr<TGifBitmap> FBitmap;
    TGIFPalette FLocalPalette;
};

class TGIFImageList : public THtGIFPartList
{
public:
    explicit TGIFImageList(THtGifImage* AImage) : FImage(AImage) {}
    ~TGIFImageList() override;

    // The cast is unchecked, so nothing but THtGIFFrame objects may be put in this list. Items
    // throws on a bad index before the cast happens.
    THtGIFFrame* Frames(int Index) const { return static_cast<THtGIFFrame*>(Items(Index)); }
    void LoadFromStream(QIODevice& Stream) override;

private:
    THtGifImage* FImage;
};

// The whole GIF, and the entry point for loading, saving and editing. Code that changes frames or
// the screen directly, through Frames or Header, must call FreeBitmap itself, while the setters
// here do so where needed.
class THtGifImage
{
public:
    THtGifImage();
    ~THtGifImage();
    THtGifImage(const THtGifImage&) = delete;
    THtGifImage& operator=(const THtGifImage&) = delete;

    void Clear();
    void LoadFromStream(QIODevice& Stream);
    void LoadfromFile(const QString& FileName);
    void SaveToStream(QIODevice& Stream);
    void SaveToFile(const QString& FileName);
    QByteArray SaveToBytes();

    // All three Add overloads copy their source into new frames owned by this image; the returned
    // pointer is for access only and mustn't be deleted while it is still expected in the list.
    THtGIFFrame* Add(const THtGifImage& Source);
    THtGIFFrame* Add(const THtGIFFrame& Source);
    THtGIFFrame* Add(const TGifBitmap& Source);
    void Assign(const THtGifImage* Source);
    void Assign(const TGifBitmap& Source);

    TGIFImageList& Frames() { return FFrames; }
    const TGIFImageList& Frames() const { return FFrames; }
    TGIFHeader& Header() { return FHeader; }
    const TGIFHeader& Header() const { return FHeader; }
    TGIFColorTable& GlobalColorTable() { return FHeader.ColorTable(); }
    const TGIFColorTable& GlobalColorTable() const { return FHeader.ColorTable(); }

    THtGIFVersion Version() const;
    int ColorResolution() const;
    int BitsPerPixel() const;
    int BackgroundColorIndex() const { return FHeader.BackgroundColorIndex(); }
    void SetBackgroundColorIndex(int Value);
    quint32 BackgroundColor() const { return FHeader.BackgroundColor(); }
    void SetBackgroundColor(quint32 Value);
    int AspectRatio() const { return FHeader.AspectRatio(); }
    void SetAspectRatio(int Value);
    bool IsTransparent() const;
    bool Empty() const { return FFrames.Count() == 0; }
    int Width() const { return FHeader.Width(); }
    int Height() const { return FHeader.Height(); }
    void SetWidth(int Value);
    void SetHeight(int Value);
    int LoopCount() const;

    quint32 DrawBackgroundColor() const { return FDrawBackgroundColor; }
    void SetDrawBackgroundColor(quint32 Value) { FDrawBackgroundColor = Value; }
    quint32 EffectiveBackgroundColor() const;
    TColorReduction ColorReduction() const { return FColorReduction; }
    void SetColorReduction(TColorReduction Value) { FColorReduction = Value; }
    int ReductionBits() const { return FReductionBits; }
    void SetReductionBits(int Value);
    TDitherMode DitherMode() const { return FDitherMode; }
    void SetDitherMode(TDitherMode Value) { FDitherMode = Value; }
    // A setting of the image, true by default; IsTransparent instead asks the frames whether one
    // of them has transparency.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    bool Modified() const { return FModified; }

    TGIFPalette Palette() const;
    // Replaces just the cached palette. The global colour table, and so the saved file, stays as
    // it was, and Pack or Clear drops the value again.
    void SetPalette(const TGIFPalette& Value) { FGlobalPalette = Value; }

    // The animation composed up to FrameIndex in one screen-sized bitmap.
    TGifBitmap* Bitmap();
    int FrameIndex() const { return FFrameIndex; }
    void SetFrameIndex(int Value);

    // With the default arguments no colour reduction is requested.
    void Optimize(TGIFOptimizeOptions Options, TColorReduction ColorReduction = rmNone,
                  TDitherMode DitherMode = dmNearest, int ReductionBits = 8);
    void OptimizeColorTable();
    void Pack();

    // Turns the DIB at ST's position into the bytes of a GIF file in Data.
    static void ConvertDIB(QIODevice& ST, QByteArray& Data, bool Flip, bool Transparent);

    // Drops the composed bitmap (after frames or the screen change).
    void FreeBitmap();
    void ClearPaletteCache() { FGlobalPalette.clear(); }
    // Counts decoded pixels against the per-image limit.
    void ChargePixels(qint64 Pixels);

private:
    void ApplyCleanupFirst();
    void ApplyMerge();
    void ApplyCleanupSecond();
    void ApplyCrop();
    void ApplyCleanupThird();

    // Mutable because Palette is const but has to mark that it is running.
    mutable bool IsInsideGetPalette = false;
    // Declared before FHeader and so destroyed after it; the destructor empties the list early for
    // that reason.
    TGIFImageList FFrames;
    TGIFHeader FHeader;
    // Cache filled by Palette from the global table; empty means not built yet, so it must be
    // cleared whenever that table changes.
    TGIFPalette FGlobalPalette;
    TColorReduction FColorReduction = rmQuantize;
    int FReductionBits = 8;
    // Composed from the frames on demand; null means it has to be built again.
    std::unique_ptr<TGifBitmap> FBitmap;
    // This initial value means not set: EffectiveBackgroundColor then falls back to the file's
    // background colour.
    quint32 FDrawBackgroundColor = 0x1FFFFFFF;
    TDitherMode FDitherMode = dmFloydSteinberg;
    bool FTransparent = true;
    // -1 stands for no frame, since an empty image has no valid index; Clear restores it.
    int FFrameIndex = -1;
    bool FModified = false;
    // Running total for ChargePixels, 64 bits wide so that the sum over many large frames doesn't
    // overflow.
    qint64 FDecodedPixels = 0;
};
