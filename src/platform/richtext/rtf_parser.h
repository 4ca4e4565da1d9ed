/*
 * Holds the state that one RTF parse works on. Cur describes the group being read, while the font
 * and colour tables are shared by all groups and looked up by number. The word handlers return
 * whether they knew the word. Tables take effect in reading order: a colour word looks into Colors
 * at once, so the table has to come before its use.
 */
#pragma once
// The RTF parser behind ReadRTF, shared by the units of the reader: the
// scanner with its group states and the control-word tables.

#include "platform/richtext/rtf_reader.h"

#include <QHash>

#include <vector>

namespace richtext {

// More styles than this reuse the first one: formats built from hostile
// input cannot make every lookup slow.
constexpr int MaxRtfStyles = 256;

// What the text of a group is taken for; Destination sets it through Cur.Dest.
enum class TDest
{
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    FieldInst,
    Bookmark
};

struct TGroupState
{
    TFontInfo Font;
    TParaInfo Para;
    int UC = 1;
    TDest Dest = TDest::Text;
    bool IsLink = false;
    QString LinkTag;
};

// One picture while it is read. Goal sizes of 0 mean that none was given; scales are percentages.
struct TPicture
{
    QByteArray Data;
    QString Ext;
    int WidthGoal = 0;
    int HeightGoal = 0;
    int ScaleX = 100;
    int ScaleY = 100;
};

inline TRVItem MakeItem(TRVItemKind Kind, const QString& Text = {})
{
    TRVItem Item;
    Item.Kind = Kind;
    Item.Text = Text;
    return Item;
}

class TRtfParser
{
public:
    // Keeps references to all five arguments, so they have to outlive the parser; a temporary
    // would be left dangling.
    TRtfParser(const QByteArray& Source, const TRVRTFReaderProperties& Properties, TRVStyle& Style, TRVDocument& Doc,
               const TRVReadHyperlinkEvent& OnReadHyperlink)
        : S(Source), FProps(Properties), FStyle(Style), FDoc(Doc), FOnReadHyperlink(OnReadHyperlink)
    {}

    void Run();

private:
    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    void ControlWord(const QByteArray& Word, bool HasParam, int Param);
    bool Destination(const QByteArray& Word);
    bool CharacterFormat(const QByteArray& Word, bool HasParam, int Param);
    bool ParagraphFormat(const QByteArray& Word, int Param);
    bool DocumentFormat(const QByteArray& Word, int Param);
    bool ColorFormat(const QByteArray& Word, int Param);
    bool PictureFormat(const QByteArray& Word, int Param);
    bool SpecialCharacter(const QByteArray& Word);
    void TextByte(char C);
    void EscapedByte(char C);
    void UnicodeChar(int Code);
    void Symbol(char16_t Code);
    bool SkipFallback();
    void FlushBytes();
    void AddChars(const QString& Text);
    void AddItem(TRVItem Item);
    void EndParagraph();
    void CommitFont();
    void SelectFont(int FontNo);
    void StartFieldResult();
    void FinishPicture();
    int TextStyleNo();
    int ParaStyleNo();
    int FontCodePage(int FontNo) const;

    const QByteArray& S;
    int Pos = 0;
    const TRVRTFReaderProperties& FProps;
    TRVStyle& FStyle;
    TRVDocument& FDoc;
    const TRVReadHyperlinkEvent& FOnReadHyperlink;

    TGroupState Cur;
    std::vector<TGroupState> Stack;
    TFontInfo FLastFont;
    int FLastTextStyle = -1;
    int OverflowDepth = 0;
    bool StarPending = false;
    int FallbackLeft = 0;
    QByteArray PendingBytes;
    int DefaultCodePage = 1252;
    // Stays -1 until a \deff word names a font; \plain selects this font again.
    int DefaultFont = -1;

    QHash<int, int> FontCodePages;  // font number -> code page
    QHash<int, QString> FontNames;
    QString FontEntryName;
    int FontEntryNo = -1;
    int FontEntryCharset = -1;
    std::vector<QColor> Colors;
    // The colour table entry being built; it turns valid with its first component.
    QColor ColorEntry;
    QString FieldInst;
    QString BookmarkName;
    QString PendingCheckpoint;
    TPicture Picture;
    TRVParagraph Para;
};

}  // namespace richtext
