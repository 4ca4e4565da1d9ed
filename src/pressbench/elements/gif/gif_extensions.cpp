/*
 * Reads, writes and registers the GIF blocks that start with "!" and a label byte. While loading,
 * FindExtension peeks at the label and returns a factory from a registry searched newest first;
 * application blocks go on to a second registry keyed by their 11 identifying bytes. The object
 * built then reads the block again from the "!", base class first, then its own fields and
 * sub-blocks. Saving runs through the same layers in the same order, which lets Assign copy by
 * writing to memory and reading back.
 */
#include "pressbench/elements/gif/gif_extensions.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtEndian>

void ReadGifExact(QIODevice& Stream, void* Buffer, qint64 Count)
{
    if (Stream.read(static_cast<char*>(Buffer), Count) != Count)
        throw EHtGIFException(QStringLiteral("Premature end of data"));
}

namespace {

quint8 ReadGifByte(QIODevice& Stream)
{
    quint8 Value = 0;
    ReadGifExact(Stream, &Value, 1);
    return Value;
}

void WriteGifByte(QIODevice& Stream, quint8 Value)
{
    Stream.putChar(char(Value));
}

// Moves by Offset, never past either end of the stream.
void SeekGifBy(QIODevice& Stream, qint64 Offset)
{
    Stream.seek(std::clamp<qint64>(Stream.pos() + Offset, 0, Stream.size()));
}

struct TExtensionEntry
{
    quint8 Label;
    TGIFExtensionClass Create;
    TGIFExtension::TGIFSubFinder SubClass;
};

template <class T>
TGIFExtensionClass ClassOf()
{
    return [](THtGIFFrame* Frame) -> TGIFExtension* { return new T(Frame); };
}

std::vector<TExtensionEntry>& ExtensionList()
{
    // Built on first use, so a registration made during static initialisation elsewhere finds the
    // built-in entries already in place and lands after them.
    static std::vector<TExtensionEntry> List{
        {0x01, ClassOf<TGIFTextExtension>(), nullptr},
        {0xF9, ClassOf<TGIFGraphicControlExtension>(), nullptr},
        {0xFE, ClassOf<TGIFCommentExtension>(), nullptr},
        {0xFF, ClassOf<TGIFUnknownAppExtension>(), &TGIFApplicationExtension::FindSubExtension},
    };
    return List;
}

struct TAppExtensionEntry
{
    TGIFApplicationRec Ident;
    TGIFExtensionClass Create;
};

TGIFApplicationRec IdentOf(const char (&Text)[12])
{
    TGIFApplicationRec Ident{};
    std::copy(Text, Text + 11, Ident.begin());
    return Ident;
}

std::vector<TAppExtensionEntry>& AppExtensionList()
{
    static std::vector<TAppExtensionEntry> List{
        {IdentOf("NETSCAPE2.0"), ClassOf<TGIFAppExtNSLoop>()},
        {IdentOf("ANIMEXTS1.0"), ClassOf<TGIFAppExtNSLoop>()},
    };
    return List;
}

QString BytesToText(const quint8* Bytes, int Count)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(Bytes), Count);
}

void TextToBytes(const QString& Text, quint8* Bytes, int Count)
{
    for (int I = 0; I < Count; ++I)
        Bytes[I] = I < Text.size() ? quint8(Text[I].unicode()) : quint8(' ');
}

}  // namespace

// ---- base ----

TGIFExtension::TGIFExtension(THtGIFFrame* AFrame) : THtGIFPart(AFrame->Image()), FFrame(AFrame)
{
    // AFrame must not be null and must outlive this object, since the destructor calls back into
    // its list.
    FFrame->Extensions().Add(this);
}

TGIFExtension::~TGIFExtension()
{
    FFrame->Extensions().Remove(this);
}

void TGIFExtension::SaveToStream(QIODevice& Stream)
{
    WriteGifByte(Stream, '!');
    WriteGifByte(Stream, ExtensionType());
}

void TGIFExtension::LoadFromStream(QIODevice& Stream)
{
    // Both the "!" and the label are read here, so the stream must stand on the "!";
    // FindExtension, by contrast, starts one byte later.
    quint8 Head[2];
    ReadGifExact(Stream, Head, 2);
    if (Head[0] != '!')
        throw EHtGIFException(QStringLiteral("Bad extension introducer"));
    if (Head[1] != ExtensionType())
        throw EHtGIFException(QStringLiteral("Internal error: Extension Instance does not match Extension Label"));
}

void TGIFExtension::Assign(TGIFExtension& Source)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    Source.SaveToStream(Buffer);
    Buffer.seek(0);
    LoadFromStream(Buffer);
}

TGIFExtensionClass TGIFExtension::FindExtension(QIODevice& Stream)
{
    const qint64 Start = Stream.pos();
    TGIFExtensionClass Found;
    char Label = 0;
    if (Stream.getChar(&Label)) {
        const auto& List = ExtensionList();
        // Backwards, so the latest registration of a label is met first. The label is compared as
        // quint8 because a signed char would turn 0xF9 into -7 and match nothing.
        for (auto It = List.rbegin(); It != List.rend(); ++It) {
            if (It->Label != quint8(Label))
                continue;
            Found = It->SubClass != nullptr ? It->SubClass(Stream) : It->Create;
            break;
        }
    }
    // Sub-finders read past the label, so the position is put back whatever was found.
    Stream.seek(Start);
    return Found;
}

void TGIFExtension::RegisterExtension(quint8 ELabel, TGIFExtensionClass EClass, TGIFSubFinder SubClass)
{
    ExtensionList().push_back({ELabel, std::move(EClass), SubClass});
}

// ---- graphic control ----

TGIFGraphicControlExtension::TGIFGraphicControlExtension(THtGIFFrame* AFrame) : TGIFExtension(AFrame)
{
    // Only the first graphic control block of a frame becomes FGCE, the one the frame takes its
    // delay and transparency from.
    if (AFrame->FGCE == nullptr)
        AFrame->FGCE = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    if (FFrame->FGCE == this)
        FFrame->FGCE = nullptr;
}

void TGIFGraphicControlExtension::SaveToStream(QIODevice& Stream)
{
    TGIFExtension::SaveToStream(Stream);
    // The byte order is changed in a copy, so FGCExtension stays in host order. The six bytes
    // include the size byte and the terminator, so this one write completes the block.
    TGIFGCERec Rec = FGCExtension;
    Rec.DelayTime = qToLittleEndian(Rec.DelayTime);
    Stream.write(reinterpret_cast<const char*>(&Rec), sizeof(Rec));
}

void TGIFGraphicControlExtension::LoadFromStream(QIODevice& Stream)
{
    TGIFExtension::LoadFromStream(Stream);
    // Taken as it comes: a short block is not an error.
    TGIFGCERec Rec{};
    Stream.read(reinterpret_cast<char*>(&Rec), sizeof(Rec));
    Rec.DelayTime = qFromLittleEndian(Rec.DelayTime);
    FGCExtension = Rec;
}

void TGIFGraphicControlExtension::SetTransparent(bool Value)
{
    if (Value) {
        FGCExtension.PackedFields |= 0x01;
        // Setting the index again fits it to the active table, which may have changed size since
        // it was stored. Clearing the flag leaves the index alone.
        SetTransparentColorIndex(TransparentColorIndex());
    } else
        FGCExtension.PackedFields &= ~0x01;
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(int Value)
{
    TGIFColorTable& Table = FFrame->ActiveColorTable();
    const int N = Table.Count();
    // With 4 colours, index 4 appends a default colour and is kept, while 6 falls back to 0. In a
    // full table of 256, index 256 also becomes 0. With no colours at all the low byte of the
    // value is stored as it is.
    if (Value >= N && N > 0) {
        if (Value == N && N < 256)
            Table.Add(TGIFColor{});
        else
            Value = 0;
    }
    FGCExtension.TransparentColorIndex = quint8(Value);
}

quint32 TGIFGraphicControlExtension::TransparentColor() const
{
    return GIFColorToColor(FFrame->ActiveColorTable().Colors(TransparentColorIndex()));
}

void TGIFGraphicControlExtension::SetTransparentColor(quint32 Color)
{
    SetTransparentColorIndex(FFrame->ActiveColorTable().AddUnique(ColorToGIFColor(Color)));
}

void TGIFGraphicControlExtension::SetUserInput(bool Value)
{
    if (Value)
        FGCExtension.PackedFields |= 0x02;
    else
        FGCExtension.PackedFields &= ~0x02;
}

void TGIFGraphicControlExtension::SetDisposal(int Value)
{
    // 0xE3 clears bits 2 to 4 and 0x1C keeps the new value inside them: 2 becomes 0x08, while 9
    // gives 0x24, masked to 0x04, and so stores 1. The transparency and user input bits are
    // untouched.
    FGCExtension.PackedFields = quint8((FGCExtension.PackedFields & 0xE3) | ((Value * 4) & 0x1C));
}

// ---- text sub-blocks ----

void WriteGifTextBlocks(QIODevice& Stream, const QStringList& Text)
{
    const QString All = Text.join(QStringLiteral("\r\n"));
    // The joined text is cut without regard to lines, so a line break may straddle two blocks; 300
    // characters give blocks of 255 and 45. Empty text writes just the closing zero.
    for (qsizetype Pos = 0; Pos < All.size(); Pos += 255) {
        const qsizetype Size = std::min<qsizetype>(255, All.size() - Pos);
        WriteGifByte(Stream, quint8(Size));
        for (qsizetype I = 0; I < Size; ++I)
            WriteGifByte(Stream, quint8(All[Pos + I].unicode()));
    }
    WriteGifByte(Stream, 0);
}

void ReadGifTextBlocks(QIODevice& Stream, QStringList& Text)
{
    Text.clear();
    QByteArray Collected;
    char Length = 0;
    if (!Stream.getChar(&Length))
        return;
    // A stream that ends where a length byte is due counts as the end of the text, but one that
    // ends inside a block throws. The cast to quint8 keeps lengths of 128 and more from turning
    // negative.
    while (Length != 0) {
        QByteArray Block(quint8(Length), '\0');
        ReadGifExact(Stream, Block.data(), Block.size());
        Collected += Block;
        if (!Stream.getChar(&Length))
            break;
    }
    // Splitting waits until the blocks are joined, so a CR and LF in separate blocks still make
    // one break; \r\n stands first in the pattern for the same reason.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    Text = QString::fromLatin1(Collected).split(LineBreak);
    // For empty data split returns one empty string, and dropping it gives an empty list. A final
    // line break likewise adds no line.
    if (!Text.isEmpty() && Text.last().isEmpty())
        Text.removeLast();
}

// ---- plain text and comment ----

TGIFTextExtension::TGIFTextExtension(THtGIFFrame* AFrame) : TGIFExtension(AFrame)
{}

void TGIFTextExtension::SaveToStream(QIODevice& Stream)
{
    TGIFExtension::SaveToStream(Stream);
    TGIFPlainTextExtensionRec Rec = FPlainTextExtension;
    Rec.Left = qToLittleEndian(quint16(Rec.Left));
    Rec.Top = qToLittleEndian(quint16(Rec.Top));
    Rec.Width = qToLittleEndian(quint16(Rec.Width));
    Rec.Height = qToLittleEndian(quint16(Rec.Height));
    Stream.write(reinterpret_cast<const char*>(&Rec), sizeof(Rec));
    WriteGifTextBlocks(Stream, FText);
}

void TGIFTextExtension::LoadFromStream(QIODevice& Stream)
{
    TGIFExtension::LoadFromStream(Stream);
    TGIFPlainTextExtensionRec Rec{};
    ReadGifExact(Stream, &Rec, sizeof(Rec));
    Rec.Left = qFromLittleEndian(quint16(Rec.Left));
    Rec.Top = qFromLittleEndian(quint16(Rec.Top));
    Rec.Width = qFromLittleEndian(quint16(Rec.Width));
    Rec.Height = qFromLittleEndian(quint16(Rec.Height));
    FPlainTextExtension = Rec;
    ReadGifTextBlocks(Stream, FText);
}

quint32 TGIFTextExtension::ForegroundColor() const
{
    return GIFColorToColor(FFrame->ColorTable().Colors(ForegroundColorIndex()));
}

quint32 TGIFTextExtension::BackgroundColor() const
{
    return GIFColorToColor(FFrame->ActiveColorTable().Colors(BackgroundColorIndex()));
}

void TGIFCommentExtension::SaveToStream(QIODevice& Stream)
{
    TGIFExtension::SaveToStream(Stream);
    WriteGifTextBlocks(Stream, FText);
}

void TGIFCommentExtension::LoadFromStream(QIODevice& Stream)
{
    TGIFExtension::LoadFromStream(Stream);
    ReadGifTextBlocks(Stream, FText);
}

// ---- application ----

void TGIFApplicationExtension::SaveToStream(QIODevice& Stream)
{
    TGIFExtension::SaveToStream(Stream);
    WriteGifByte(Stream, 11);
    Stream.write(reinterpret_cast<const char*>(FIdent.data()), qint64(FIdent.size()));
    SaveData(Stream);
}

void TGIFApplicationExtension::LoadFromStream(QIODevice& Stream)
{
    TGIFExtension::LoadFromStream(Stream);
    const int Size = ReadGifByte(Stream);
    if (Size < 10)
        throw EHtGIFException(QStringLiteral("Unsupported Application Extension block size"));
    // Eleven bytes are read whatever Size says, then the position is corrected by Size - 11: 10
    // steps back one so that LoadData sees that byte again, 11 stays, 14 skips three.
    ReadGifExact(Stream, FIdent.data(), qint64(FIdent.size()));
    // A 10-byte block lends its third authentication byte from what follows.
    SeekGifBy(Stream, Size - 11);
    LoadData(Stream);
}

QString TGIFApplicationExtension::Identifier() const
{
    return BytesToText(FIdent.data(), 8);
}

void TGIFApplicationExtension::SetIdentifier(const QString& Value)
{
    TextToBytes(Value, FIdent.data(), 8);
}

QString TGIFApplicationExtension::Authentication() const
{
    return BytesToText(FIdent.data() + 8, 3);
}

void TGIFApplicationExtension::SetAuthentication(const QString& Value)
{
    TextToBytes(Value, FIdent.data() + 8, 3);
}

void TGIFApplicationExtension::RegisterExtension(const TGIFApplicationRec& EIdent, TGIFExtensionClass EClass)
{
    AppExtensionList().push_back({EIdent, std::move(EClass)});
}

TGIFExtensionClass TGIFApplicationExtension::FindSubExtension(QIODevice& Stream)
{
    const TGIFExtensionClass Unknown = ClassOf<TGIFUnknownAppExtension>();
    char Size = 0;
    if (!Stream.getChar(&Size))
        return Unknown;
    // A 10-byte block has no full 11-byte key to look up, so it goes to the unknown class; if even
    // those bytes are missing, the empty result makes the extension list loader throw.
    if (Size == 10) {
        char Bytes[10];
        return Stream.read(Bytes, 10) == 10 ? Unknown : TGIFExtensionClass();
    }
    TGIFApplicationRec Ident{};
    if (Size == 11 && Stream.read(reinterpret_cast<char*>(Ident.data()), 11) == 11) {
        const auto& List = AppExtensionList();
        for (auto It = List.rbegin(); It != List.rend(); ++It)
            if (It->Ident == Ident)
                return It->Create;
    }
    return Unknown;
}

// ---- NETSCAPE loop ----

TGIFAppExtNSLoop::TGIFAppExtNSLoop(THtGIFFrame* AFrame) : TGIFApplicationExtension(AFrame)
{
    FIdent = IdentOf("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::SaveData(QIODevice& Stream)
{
    const quint16 Loops = qToLittleEndian(FLoops);
    WriteGifByte(Stream, 3);
    WriteGifByte(Stream, 1);
    Stream.write(reinterpret_cast<const char*>(&Loops), 2);
    if (FBufferSize != 0) {
        const quint32 Buffer = qToLittleEndian(FBufferSize);
        WriteGifByte(Stream, 5);
        WriteGifByte(Stream, 2);
        Stream.write(reinterpret_cast<const char*>(&Buffer), 4);
    }
    WriteGifByte(Stream, 0);
}

void TGIFAppExtNSLoop::LoadData(QIODevice& Stream)
{
    int Length = ReadGifByte(Stream);
    while (Length != 0) {
        // End is taken before the id is read, so the seek below lands on the next length byte even
        // when a sub-block is longer than its value or has an unknown id. A loop count of 5
        // arrives as 03 01 05 00: length 3, id 1, then the value in little-endian order.
        const qint64 End = Stream.pos() + Length;
        const int Id = ReadGifByte(Stream) & 7;
        if (Id == 1) {
            if (Length - 1 < 2)
                throw EHtGIFException(QStringLiteral("Invalid GIF data"));
            quint16 Value = 0;
            ReadGifExact(Stream, &Value, 2);
            FLoops = qFromLittleEndian(Value);
        } else if (Id == 2) {
            if (Length - 1 < 4)
                throw EHtGIFException(QStringLiteral("Invalid GIF data"));
            quint32 Value = 0;
            ReadGifExact(Stream, &Value, 4);
            FBufferSize = qFromLittleEndian(Value);
        }
        SeekGifBy(Stream, End - Stream.pos());
        Length = ReadGifByte(Stream);
    }
}

// ---- unknown application blocks ----

void TGIFUnknownAppExtension::SaveData(QIODevice& Stream)
{
    // Each size is written as one byte, so blocks put in through Blocks() must hold 1 to 255
    // bytes; an empty one would write a zero and end the data early.
    for (const TGIFBlock& Block : FBlocks) {
        WriteGifByte(Stream, quint8(Block.Size()));
        Stream.write(reinterpret_cast<const char*>(Block.Data.data()), Block.Size());
    }
    WriteGifByte(Stream, 0);
}

void TGIFUnknownAppExtension::LoadData(QIODevice& Stream)
{
    FBlocks.clear();
    char Size = 0;
    while (Stream.getChar(&Size) && Size != 0) {
        TGIFBlock Block{quint8(Size)};
        ReadGifExact(Stream, Block.Data.data(), Block.Size());
        FBlocks.push_back(std::move(Block));
    }
}
