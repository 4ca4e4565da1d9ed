// Pictures: bitmaps as img elements (data URIs or numbered images) and
// metafiles as inline SVG through the metafile hook.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/office/metafile/metafile_html.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

namespace {

// Collects what the picture words and the shape around them say until WritePicture turns it into
// markup. Goals and edges are in twips and the scales in per cent; a zero extent or scale counts
// as not given.
struct TPicture
{
    int GoalWidth = 0;
    int GoalHeight = 0;
    int Width = 0;
    int Height = 0;
    int ScaleX = 0;
    int ScaleY = 0;
    // -1 stands for an edge that was not given, because 0 is a valid position; PictureHtml uses an
    // edge only when it is 0 or more.
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
    // Set only by the two metafile words. Bitmaps leave it empty, and PictureHtml then writes an
    // img element.
    QString Kind;
    bool Behind = false;
    QByteArray Data;
};

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Decodes one text token and appends it, so a hex dump spread over several tokens builds up in
// order: "4d5A" adds the bytes 0x4D and 0x5A.
void AppendHex(QByteArray& Data, const QString& Run)
{
    const QString T = Run.trimmed();
    const qsizetype Pairs = T.size() / 2;
    const qsizetype Base = Data.size();
    Data.resize(Base + Pairs, '\0');
    for (qsizetype i = 0; i < Pairs; ++i) {
        const int Hi = HexDigit(T.at(2 * i));
        const int Lo = HexDigit(T.at(2 * i + 1));
        if (Hi < 0 || Lo < 0)
            break;
        Data[Base + i] = char((Hi << 4) | Lo);
    }
}

int Param(const TRTFToken& Token)
{
    // Bounded before the cast, so that a huge parameter cannot wrap around in int and a later
    // difference such as Right - Left stays within 800000.
    return int(ClampTwips400000(Token.Param));
}

// The picture group and the shape around it both feed their words here, so sizes and edges meet in
// one TPicture. A word that occurs again overwrites the earlier value.
bool SetPictureWord(TPicture& Pic, const TRTFToken& Token)
{
    const QString& W = Token.Text;
    if (W == u"picwgoal")
        Pic.GoalWidth = Param(Token);
    else if (W == u"pichgoal")
        Pic.GoalHeight = Param(Token);
    else if (W == u"picw")
        Pic.Width = Param(Token);
    else if (W == u"pich")
        Pic.Height = Param(Token);
    else if (W == u"picscalex")
        Pic.ScaleX = Param(Token);
    else if (W == u"picscaley")
        Pic.ScaleY = Param(Token);
    else if (W == u"emfblip")
        Pic.Kind = QStringLiteral(".emf");
    else if (W == u"wmetafile")
        Pic.Kind = QStringLiteral(".wmf");
    else if (W == u"shpleft")
        Pic.Left = Param(Token);
    else if (W == u"shptop")
        Pic.Top = Param(Token);
    else if (W == u"shpright")
        Pic.Right = Param(Token);
    else if (W == u"shpbottom")
        Pic.Bottom = Param(Token);
    else
        return false;
    return true;
}

}  // namespace

// Reads the picture group at its first token; stops at its closing brace.
static void ReadPictureGroup(TRTFProcessor& P, TPicture& Pic)
{
    TRTFTokenizer& T = P.Tokenizer;
    TRTFToken& Token = T.Token;
    while (!T.Eof && Token.Kind != rtkGroupEnd) {
        // Text of a nested group must not reach AppendHex, or its characters would be decoded as
        // image bytes; only a bin payload right at the group's start is taken. An empty group
        // works too, because SkipToGroupEnd stops at once on its closing brace.
        if (Token.Kind == rtkGroupStart) {
            T.Next();
            if (Token.Kind == rtkControlWord && Token.Text == u"bin") {
                qsizetype Start = 0, Count = 0;
                if (T.SkipBinaryData(Start, Count))
                    Pic.Data = T.Bytes().mid(Start, Count);
                T.Next();
            }
            P.SkipToGroupEnd();
            T.Next();
            continue;
        }
        if (Token.Kind == rtkControlWord) {
            if (Token.Text == u"bin") {
                // The payload is raw bytes, not hex, so it is cut straight from the tokenizer's
                // input. It replaces what Data held, whereas hex text is appended.
                qsizetype Start = 0, Count = 0;
                if (T.SkipBinaryData(Start, Count))
                    Pic.Data = T.Bytes().mid(Start, Count);
            } else
                SetPictureWord(Pic, Token);
        } else if (Token.Kind == rtkText)
            AppendHex(Pic.Data, Token.Text);
        T.Next();
    }
}

// Walks a shape group from its opening word to past its closing brace:
// words of the group itself, each shape property (\sn name, \sv value) and,
// when Pic is given, nested pictures.
template <class TOnWord, class TOnProperty>
static void ScanShapeGroup(TRTFProcessor& P, TPicture* Pic, TOnWord OnWord, TOnProperty OnProperty)
{
    TRTFTokenizer& T = P.Tokenizer;
    TRTFToken& Token = T.Token;
    T.Next();
    // Depth counts the open braces, 1 being the shape group itself. In
    // {\shpinst\shpleft100{\sp{\sn fLine}{\sv 1}}} the word shpleft is at depth 1 and goes to
    // OnWord, while sn and sv are at depth 3 and reach OnProperty as "fLine" and "1".
    int Depth = 1;
    QString Group, Name;
    while (!T.Eof) {
        if (Token.Kind == rtkGroupStart) {
            ++Depth;
            T.Next();
            if (Token.Kind == rtkControlSymbol && Token.Text == u"*")
                T.Next();
            // Forgetting the previous kind keeps the text of an unrelated group from being taken
            // for a name or a value.
            Group.clear();
            if (Token.Kind == rtkControlWord && (Token.Text == u"sn" || Token.Text == u"sv")) {
                Group = Token.Text;
                T.Next();
            } else if (Pic && Token.Kind == rtkControlWord && Token.Text == u"pict") {
                // ReadPictureGroup stops on the picture's closing brace, which this loop then
                // reads itself, so Depth goes down exactly once for it.
                T.Next();
                ReadPictureGroup(P, *Pic);
            }
            continue;
        }
        if (Token.Kind == rtkGroupEnd) {
            --Depth;
            T.Next();
            if (Depth == 0)
                break;
            continue;
        }
        if (Token.Kind == rtkControlWord && Depth == 1)
            OnWord(Token);
        else if (Token.Kind == rtkText && Group == u"sn")
            Name = Token.Text.trimmed();
        else if (Token.Kind == rtkText && Group == u"sv")
            OnProperty(Name, Token.Text.trimmed());
        T.Next();
    }
}

// A shape instance around a picture: its edges and whether it lies behind
// the text.
static void ReadPictureShape(TRTFProcessor& P, TPicture& Pic)
{
    ScanShapeGroup(
        P, &Pic, [&](const TRTFToken& Token) { SetPictureWord(Pic, Token); },
        [&](const QString& Name, const QString& Value) {
            // The flag is kept apart from the other properties because WritePicture drops such a
            // picture altogether.
            if (Name == u"fBehindDocument" && Value == u"1")
                Pic.Behind = true;
            else if (!Name.isEmpty())
                P.ShapeSet.SetValue(Name, Value);
        });
}

// The shown extent in pixels: the goal (twips) when there is one, else the
// picture's own extent (0.01 mm for metafiles, pixels for bitmaps), scaled
// by the per-cent factor.
static int PictureExtent(int Goal, int Own, int Scale, bool Metafile)
{
    // A goal of 1440 twips gives 96 pixels, and so does a metafile extent of 2540 without a goal;
    // a scale of 50 makes either 48. The value stays a double until the end, so it is rounded only
    // once.
    double Px = Goal > 0 ? Goal / 15.0 : Metafile ? Own * 96.0 / 2540.0 : double(Own);
    if (Scale > 0)
        Px = Px * Scale / 100;
    return qRound(Px);
}

static QString PictureHtml(TRTFProcessor& P, TPicture& Pic)
{
    const bool IsMetafile = Pic.Kind == u".emf" || Pic.Kind == u".wmf";
    int Width = PictureExtent(Pic.GoalWidth, Pic.Width, Pic.ScaleX, IsMetafile);
    int Height = PictureExtent(Pic.GoalHeight, Pic.Height, Pic.ScaleY, IsMetafile);
    // Without any size the shape's edges give it.
    if (Width == 0 && Pic.Left >= 0 && Pic.Right >= 0)
        Width = (Pic.Right - Pic.Left) / 15;
    // Edges are twips, 15 to the pixel: a top of 300 and a bottom of 1800 give a height of 100.
    if (Height == 0 && Pic.Top >= 0 && Pic.Bottom >= 0)
        Height = (Pic.Bottom - Pic.Top) / 15;
    // Both edges are needed for an absolute position; otherwise the picture gets no position style
    // and stays in the text flow.
    const bool Placed = Pic.Left >= 0 && Pic.Top >= 0;
    const int L = Pic.Left / 15 - Width / 2;
    const int T = Pic.Top / 15 - Height / 2;
    if (IsMetafile) {
        const QString Style =
            Placed ? QStringLiteral("position:absolute;left: %1px; top: %2px;").arg(L).arg(T) : QString();
        return MetafileToHTML(Pic.Data, QRectF(0, 0, Width, Height), Style, !P.Document->ImagesEnabled);
    }
    QString Html = QStringLiteral("<img alt=\"\"");
    // The media type is the same for each bitmap, since TPicture does not record which bitmap
    // format it holds.
    if (P.Document->EmbedImages)
        Html += QStringLiteral(" src=\"data:image/bitmap;base64,") + Base64EncodeRaw(Pic.Data) + QStringLiteral("\" ");
    else {
        // Stored first, so that size() - 1 is this picture's own index: the first one is numbered
        // 0. The number in the src must keep matching the position in Images.
        P.Document->Images.push_back(Pic.Data);
        Html +=
            QStringLiteral(" src=\"") + P.Document->ImagePath + QString::number(P.Document->Images.size() - 1) + u'"';
    }
    // Written only as a pair; without them a browser shows the image at its natural size.
    if (Width != 0 && Height != 0)
        Html += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(Width).arg(Height);
    if (Placed)
        Html += QStringLiteral(" style=\"position: absolute; left: %1px; top: %2px;\"").arg(L).arg(T);
    return Html + QStringLiteral("/>");
}

static void WritePicture(TRTFProcessor& P, TPicture& Pic)
{
    // Tested before PictureHtml runs, because that call may already add the data to
    // Document->Images.
    if (Pic.Data.isEmpty() || Pic.Behind)
        return;
    const QString Html = PictureHtml(P, Pic);
    // Text read before the picture is flushed first, so that it stays ahead of it in the
    // paragraph.
    P.FlushText();
    TRTFPara* Para = P.CurrentPara();
    Para->Text += Html;
    Para->Raw = true;
}

void TRTFProcessor::PictureWord()
{
    if (!Document->ImagesEnabled || TextOnly()) {
        SkipWholeGroup();
        return;
    }
    TPicture Pic;
    Tokenizer.Next();
    // Needs the first token after the pict word, hence the step before it, and stops on the
    // closing brace that EndConsumedGroup steps over.
    ReadPictureGroup(*this, Pic);
    WritePicture(*this, Pic);
    EndConsumedGroup();
}

void TRTFProcessor::ShapePictureWord()
{
    if (!Document->ImagesEnabled || TextOnly()) {
        SkipWholeGroup();
        return;
    }
    TPicture Pic;
    TRTFToken& Token = Tokenizer.Token;
    // A picture inside a shape keeps the shape's declarations.
    const bool InShape = dynamic_cast<TRTFShapeDestination*>(Destination) != nullptr;
    // ReadPictureShape writes the picture's own properties into ShapeSet. Inside a shape they must
    // not leak into the declarations of that outer shape, so these are put back at the end.
    const TCSSStyleSet Saved = ShapeSet;
    if (!InShape)
        ShapeSet.Clear();
    Tokenizer.Next();
    bool Done = false;
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind != rtkGroupStart || Done) {
            // SkipGroup counts from inside a group, so the opening brace has to be passed first.
            // Once a pict group has been read, the remaining groups are passed over here.
            if (Token.Kind == rtkGroupStart) {
                Tokenizer.Next();
                SkipGroup();
            } else
                Tokenizer.Next();
            continue;
        }
        Tokenizer.Next();
        if (Token.Kind == rtkControlSymbol && Token.Text == u"*")
            Tokenizer.Next();
        // The two branches end alike, past the child's closing brace: ReadPictureGroup stops on it
        // and needs the extra step, ReadPictureShape has already passed it.
        if (Token.Kind == rtkControlWord && Token.Text == u"pict") {
            Tokenizer.Next();
            ReadPictureGroup(*this, Pic);
            Tokenizer.Next();
            Done = true;
        } else if (Token.Kind == rtkControlWord && Token.Text == u"shpinst")
            ReadPictureShape(*this, Pic);
        else
            SkipGroup();
    }
    WritePicture(*this, Pic);
    if (InShape)
        ShapeSet = Saved;
    EndConsumedGroup();
}

void TRTFProcessor::EmbeddedObjectPlaceholder()
{
    FlushText();
    CurrentPara()->Text += QStringLiteral("<img alt=\"\" src=\"_embedded\"/>");
}

void TRTFProcessor::BackgroundWord()
{
    // The page fill is a shape property (a BGR colour); the shape itself
    // writes nothing.
    ScanShapeGroup(
        *this, nullptr, [](const TRTFToken&) {},
        [&](const QString& Name, const QString& Value) {
            // The value is decimal with red in the low byte, so 255 is pure red. Text that is no
            // unsigned number leaves BackgroundColor as it was.
            bool Ok = false;
            const quint32 Bgr = Value.toUInt(&Ok);
            if (Name == u"fillColor" && Ok)
                BackgroundColor = ARGBToHexColor(ColorToARGB(TColor(Bgr)));
        });
    // The scan has already passed the closing brace. EndConsumedGroup would step once more and
    // lose the token after the group.
    EndGroupState();
    PopGroupName();
}

void TRTFProcessor::ReadShapeProperty()
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    QString Name, Value;
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind != rtkGroupStart) {
            Tokenizer.Next();
            continue;
        }
        Tokenizer.Next();
        if (Token.Kind == rtkControlSymbol && Token.Text == u"*")
            Tokenizer.Next();
        const QString Word = Token.Kind == rtkControlWord ? Token.Text : QString();
        if (Word == u"sn") {
            Tokenizer.Next();
            QString Text;
            while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
                if (Token.Kind == rtkText || Token.Kind == rtkEscapedText)
                    Text += Token.Text;
                Tokenizer.Next();
            }
            Name = Text.trimmed();
            Tokenizer.Next();
        } else if (Word == u"sv") {
            Tokenizer.Next();
            // The name has to come before the value, because it decides whether a nested group is
            // read as a picture.
            if (Name == u"pib" && Token.Kind == rtkGroupStart) {
                Tokenizer.Next();
                if (Token.Kind == rtkControlSymbol && Token.Text == u"*")
                    Tokenizer.Next();
                if (Token.Kind == rtkControlWord && Token.Text == u"pict" && Document->ImagesEnabled && !TextOnly()) {
                    TPicture Pic;
                    Tokenizer.Next();
                    ReadPictureGroup(*this, Pic);
                    Tokenizer.Next();
                    WritePicture(*this, Pic);
                } else
                    SkipGroup();
            } else if (Token.Kind == rtkText)
                Value = Token.Text.trimmed();
            else if (Token.Kind == rtkControlWord)
                Value = Token.Text;
            // Whichever branch ran, the rest of the value is passed over up to its brace, so the
            // step below leaves the sv group exactly once.
            if (Token.Kind != rtkGroupEnd)
                SkipToGroupEnd();
            Tokenizer.Next();
        } else
            SkipGroup();
    }
    // These two are kept as x- declarations in ShapeSet; other names go to the shape destination,
    // if one is current, and pib has been dealt with above.
    if (Name == u"posrelh" || Name == u"posrelv")
        ShapeSet.SetValue(QStringLiteral("x-") + Name, Value);
    else if (Name != u"pib") {
        if (auto* D = dynamic_cast<TRTFShapeDestination*>(Destination))
            D->SetGeometryProp(Name, Value);
        if (Name == u"fLine" && Value == u"1")
            ShapeSet.SetValue(QStringLiteral("border"), QStringLiteral("solid black 1px"));
    }
    EndConsumedGroup();
}
