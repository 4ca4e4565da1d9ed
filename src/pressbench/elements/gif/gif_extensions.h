#pragma once
// GIF extension blocks ("!" label data), owned by the frame they precede,
// and the registries that pick a class for a block while reading.

#include "pressbench/elements/gif/gif_image.h"

#include <QStringList>
#include <array>
#include <functional>

class TGIFExtension;
using TGIFExtensionClass = std::function<TGIFExtension*(THtGIFFrame* Frame)>;

class TGIFExtension : public THtGIFPart
{
public:
    // Registers with AFrame's extension list.
    explicit TGIFExtension(THtGIFFrame* AFrame);
    ~TGIFExtension() override;

    THtGIFVersion Version() const override { return gv89a; }
    virtual quint8 ExtensionType() const = 0;
    THtGIFFrame* Frame() const { return FFrame; }
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;
    // Saved to memory and read back into this instance.
    void Assign(TGIFExtension& Source);

    // The class that reads the block after a "!" at the stream position
    // (position unchanged); empty when none claims it.
    static TGIFExtensionClass FindExtension(QIODevice& Stream);
    // Later registrations of a label win. SubClass, when given, refines the
    // class from the bytes after the label.
    using TGIFSubFinder = TGIFExtensionClass (*)(QIODevice& Stream);
    static void RegisterExtension(quint8 ELabel, TGIFExtensionClass EClass, TGIFSubFinder SubClass = nullptr);

protected:
    THtGIFFrame* FFrame;
};

#pragma pack(push, 1)
struct TGIFGCERec
{
    quint8 BlockSize;
    quint8 PackedFields;
    quint16 DelayTime;
    quint8 TransparentColorIndex;
    quint8 Terminator;
};
struct TGIFPlainTextExtensionRec
{
    quint8 BlockSize;
    quint16 Left;
    quint16 Top;
    quint16 Width;
    quint16 Height;
    quint8 CellWidth;
    quint8 CellHeight;
    quint8 TextFGColorIndex;
    quint8 TextBGColorIndex;
};
#pragma pack(pop)
static_assert(sizeof(TGIFGCERec) == 6 && sizeof(TGIFPlainTextExtensionRec) == 13);

class TGIFGraphicControlExtension : public TGIFExtension
{
public:
    explicit TGIFGraphicControlExtension(THtGIFFrame* AFrame);
    ~TGIFGraphicControlExtension() override;

    quint8 ExtensionType() const override { return 0xF9; }
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;

    int Delay() const { return FGCExtension.DelayTime; }
    void SetDelay(int Value) { FGCExtension.DelayTime = quint16(Value); }
    bool Transparent() const { return (FGCExtension.PackedFields & 0x01) != 0; }
    void SetTransparent(bool Value);
    int TransparentColorIndex() const { return FGCExtension.TransparentColorIndex; }
    void SetTransparentColorIndex(int Value);
    quint32 TransparentColor() const;
    void SetTransparentColor(quint32 Color);
    bool UserInput() const { return (FGCExtension.PackedFields & 0x02) != 0; }
    void SetUserInput(bool Value);
    // Values 4 to 7 are reserved: they read as unspecified, the bits stay as stored.
    TFrameDisposalMethod Disposal() const
    {
        const int Value = (FGCExtension.PackedFields >> 2) & 7;
        return Value <= fdmPreviousFrame ? TFrameDisposalMethod(Value) : fdmUnspecified;
    }
    void SetDisposal(int Value);

private:
    TGIFGCERec FGCExtension{4, 0, 0, 0, 0};
};

// Comment and plain-text data: characters as bytes in sub-blocks.
void WriteGifTextBlocks(QIODevice& Stream, const QStringList& Text);
void ReadGifTextBlocks(QIODevice& Stream, QStringList& Text);

class TGIFTextExtension : public TGIFExtension
{
public:
    explicit TGIFTextExtension(THtGIFFrame* AFrame);

    quint8 ExtensionType() const override { return 0x01; }
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;

    int Left() const { return FPlainTextExtension.Left; }
    int Top() const { return FPlainTextExtension.Top; }
    int GridWidth() const { return FPlainTextExtension.Width; }
    int GridHeight() const { return FPlainTextExtension.Height; }
    int CharWidth() const { return FPlainTextExtension.CellWidth; }
    int CharHeight() const { return FPlainTextExtension.CellHeight; }
    int ForegroundColorIndex() const { return FPlainTextExtension.TextFGColorIndex; }
    int BackgroundColorIndex() const { return FPlainTextExtension.TextBGColorIndex; }
    quint32 ForegroundColor() const;
    quint32 BackgroundColor() const;
    QStringList& Text() { return FText; }

private:
    QStringList FText;
    TGIFPlainTextExtensionRec FPlainTextExtension{12, 0, 0, 0, 0, 0, 0, 0, 0};
};

class TGIFCommentExtension : public TGIFExtension
{
public:
    using TGIFExtension::TGIFExtension;

    quint8 ExtensionType() const override { return 0xFE; }
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;
    QStringList& Text() { return FText; }

private:
    QStringList FText;
};

using TGIFApplicationRec = std::array<quint8, 11>;

class TGIFApplicationExtension : public TGIFExtension
{
public:
    using TGIFExtension::TGIFExtension;

    quint8 ExtensionType() const override { return 0xFF; }
    void SaveToStream(QIODevice& Stream) override;
    void LoadFromStream(QIODevice& Stream) override;

    QString Identifier() const;
    void SetIdentifier(const QString& Value);
    QString Authentication() const;
    void SetAuthentication(const QString& Value);

    static void RegisterExtension(const TGIFApplicationRec& EIdent, TGIFExtensionClass EClass);
    // The class for the application block at the stream position: the
    // registered one, else the keeper of unknown blocks; none when a
    // 10-byte block is cut short.
    static TGIFExtensionClass FindSubExtension(QIODevice& Stream);

protected:
    virtual void SaveData(QIODevice& Stream) = 0;
    virtual void LoadData(QIODevice& Stream) = 0;

    TGIFApplicationRec FIdent{};
};

class TGIFAppExtNSLoop : public TGIFApplicationExtension
{
public:
    explicit TGIFAppExtNSLoop(THtGIFFrame* AFrame);

    int Loops() const { return FLoops; }
    void SetLoops(int Value) { FLoops = quint16(Value); }
    quint32 BufferSize() const { return FBufferSize; }
    void SetBufferSize(quint32 Value) { FBufferSize = Value; }

protected:
    void SaveData(QIODevice& Stream) override;
    void LoadData(QIODevice& Stream) override;

private:
    quint16 FLoops = 0;
    quint32 FBufferSize = 0;
};

struct TGIFBlock
{
    explicit TGIFBlock(int ASize) : Data(size_t(ASize), 0) {}
    int Size() const { return int(Data.size()); }
    std::vector<quint8> Data;
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension
{
public:
    using TGIFApplicationExtension::TGIFApplicationExtension;
    std::vector<TGIFBlock>& Blocks() { return FBlocks; }

protected:
    void SaveData(QIODevice& Stream) override;
    void LoadData(QIODevice& Stream) override;

private:
    std::vector<TGIFBlock> FBlocks;
};

// Exact reads of the GIF reader: "Premature end of data" when cut short.
void ReadGifExact(QIODevice& Stream, void* Buffer, qint64 Count);
