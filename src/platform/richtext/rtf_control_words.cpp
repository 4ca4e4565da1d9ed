// The control words the reader knows, by kind: destinations, character,
// paragraph, document, colour-table and picture words, special characters.

#include "platform/richtext/rtf_parser.h"

#include <algorithm>

namespace richtext {

// Switches the group state to where the group's text belongs and, for content that is collected,
// empties its buffer first so that nothing from an earlier group carries over. False means the
// word is no destination known here.
bool TRtfParser::Destination(const QByteArray& Word)
{
    // Groups whose content is kept out of the document, headers, footnotes and the style sheet
    // among them.
    static const QList<QByteArray> Skipped = {"stylesheet",
                                              "info",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "nonshppict",
                                              "object",
                                              "objdata",
                                              "xe",
                                              "tc",
                                              "listtable",
                                              "listoverridetable",
                                              "revtbl",
                                              "rsidtbl",
                                              "generator",
                                              "themedata",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "xmlnstbl",
                                              "filetbl",
                                              "template",
                                              "pn",
                                              "annotation",
                                              "atnid",
                                              "atnauthor"};
    if (Word == "fonttbl") {
        Cur.Dest = TDest::FontTable;
    } else if (Word == "colortbl") {
        Cur.Dest = TDest::ColorTable;
        Colors.clear();
        // Invalid until a red, green or blue word arrives; see ColorFormat.
        ColorEntry = QColor();
    } else if (Word == "pict") {
        Cur.Dest = TDest::Picture;
        // Back to no size and 100 percent scale, so the words of a previous picture do not affect
        // this one.
        Picture = {};
    } else if (Word == "fldinst") {
        Cur.Dest = TDest::FieldInst;
        FieldInst.clear();
    } else if (Word == "fldrslt") {
        StartFieldResult();
    } else if (Word == "bkmkstart") {
        Cur.Dest = TDest::Bookmark;
        BookmarkName.clear();
    } else if (Word == "shppict" || Word == "field" || Word == "result") {
        // containers whose content is read as it comes
    } else if (Skipped.contains(Word)) {
        Cur.Dest = TDest::Skip;
    } else {
        return false;
    }
    return true;
}

bool TRtfParser::CharacterFormat(const QByteArray& Word, bool HasParam, int Param)
{
    // A bare word and a non-zero parameter both switch on: \b and \b1 mean bold, \b0 does not.
    const bool On = !HasParam || Param != 0;
    TFontInfo& F = Cur.Font;
    // Sizes come in half points: \fs21 gives 10.5, and a missing or non-positive value gives 12.
    // Colour numbers index the colour table as read so far; 0 and numbers past its end give an
    // invalid colour, which stands for the default.
    if (Word == "b")
        F.Bold = On;
    else if (Word == "i")
        F.Italic = On;
    else if (Word == "ul")
        F.Underline = On;
    else if (Word == "ulnone")
        F.Underline = false;
    else if (Word == "strike")
        F.StrikeOut = On;
    else if (Word == "fs")
        F.SizePt = HasParam && Param > 0 ? std::min(Param, 3276) / 2.0 : 12;
    else if (Word == "cf")
        F.Color = Param > 0 && Param < int(Colors.size()) ? Colors[Param] : QColor();
    else if (Word == "cb" || Word == "highlight" || Word == "chcbpat")
        F.BackColor = Param > 0 && Param < int(Colors.size()) ? Colors[Param] : QColor();
    else if (Word == "plain") {
        // The reset also covers font name and code page, so the default font has to be selected
        // after it.
        F = TFontInfo();
        SelectFont(DefaultFont);
    } else if (Word == "f" && Cur.Dest == TDest::FontTable) {
        // In the font table this word opens a new entry. CommitFont has to run first, while
        // FontEntryNo still holds the number of the entry before.
        CommitFont();
        FontEntryNo = Param;
    } else if (Word == "f") {
        SelectFont(Param);
    } else if (Word == "fcharset" && Cur.Dest == TDest::FontTable)
        FontEntryCharset = Param;
    else
        return false;
    return true;
}

bool TRtfParser::ParagraphFormat(const QByteArray& Word, int Param)
{
    TParaInfo& P = Cur.Para;
    constexpr int MaxTwips = 31680;  // 22 inches
    // Negative distances stay possible, as a hanging indent needs them: \fi-360 is kept, while
    // 50000 becomes 31680.
    const int Twips = std::clamp(Param, -MaxTwips, MaxTwips);
    if (Word == "pard")
        P = {};
    else if (Word == "ql")
        P.Alignment = rvaLeft;
    else if (Word == "qc")
        P.Alignment = rvaCenter;
    else if (Word == "qr")
        P.Alignment = rvaRight;
    else if (Word == "qj")
        P.Alignment = rvaJustify;
    else if (Word == "li")
        P.LeftIndent = Twips;
    else if (Word == "ri")
        P.RightIndent = Twips;
    else if (Word == "fi")
        P.FirstIndent = Twips;
    else if (Word == "sb")
        P.SpaceBefore = Twips;
    else if (Word == "sa")
        P.SpaceAfter = Twips;
    else
        return false;
    return true;
}

bool TRtfParser::DocumentFormat(const QByteArray& Word, int Param)
{
    TRVDocParameters& D = FDoc.DocParameters;
    // Set just for the layout words, so that the store below applies the option and the lower
    // bound in one place.
    int* Target = nullptr;
    if (Word == "ansicpg")
        DefaultCodePage = Param > 0 ? Param : DefaultCodePage;
    else if (Word == "ansi")
        DefaultCodePage = 1252;
    else if (Word == "mac")
        DefaultCodePage = 10000;
    else if (Word == "pc")
        DefaultCodePage = 437;
    else if (Word == "pca")
        DefaultCodePage = 850;
    else if (Word == "deff")
        DefaultFont = Param;
    else if (Word == "paperw")
        Target = &D.PageWidth;
    else if (Word == "paperh")
        Target = &D.PageHeight;
    else if (Word == "margl")
        Target = &D.LeftMargin;
    else if (Word == "margr")
        Target = &D.RightMargin;
    else if (Word == "margt")
        Target = &D.TopMargin;
    else if (Word == "margb")
        Target = &D.BottomMargin;
    else
        return false;
    // Layout words count as known even with the option off; their values are then dropped. A
    // negative size becomes 0, which reads as not given.
    if (Target && FProps.ReadDocParameters)
        *Target = std::max(Param, 0);
    // The font in force carries its own code page and does not follow DefaultCodePage by itself;
    // after \ansicpg1251 both are 1251.
    if (Word == "ansicpg" || Word == "ansi" || Word == "mac" || Word == "pc" || Word == "pca")
        Cur.Font.CodePage = DefaultCodePage;
    return true;
}

bool TRtfParser::ColorFormat(const QByteArray& Word, int Param)
{
    if (Cur.Dest != TDest::ColorTable || (Word != "red" && Word != "green" && Word != "blue"))
        return false;
    // The first component makes the entry valid, starting from black: \red255 alone gives 255, 0,
    // 0. An entry without components stays invalid and so means the default colour.
    if (!ColorEntry.isValid())
        ColorEntry.setRgb(0, 0, 0);
    const int Value = std::clamp(Param, 0, 255);
    if (Word == "red")
        ColorEntry.setRed(Value);
    else if (Word == "green")
        ColorEntry.setGreen(Value);
    else
        ColorEntry.setBlue(Value);
    return true;
}

bool TRtfParser::PictureFormat(const QByteArray& Word, int Param)
{
    // Outside a picture the word is left to others; inside one, the result is true for any word,
    // known or not.
    if (Cur.Dest != TDest::Picture)
        return false;
    // Scales are percentages held between 1 and 1000, so that a size multiplied by one cannot turn
    // zero or negative through it.
    if (Word == "pngblip")
        Picture.Ext = QStringLiteral(".png");
    else if (Word == "jpegblip")
        Picture.Ext = QStringLiteral(".jpg");
    else if (Word == "picwgoal")
        Picture.WidthGoal = std::max(Param, 0);
    else if (Word == "pichgoal")
        Picture.HeightGoal = std::max(Param, 0);
    else if (Word == "picscalex")
        Picture.ScaleX = std::clamp(Param, 1, 1000);
    else if (Word == "picscaley")
        Picture.ScaleY = std::clamp(Param, 1, 1000);
    return true;  // other picture words describe formats that are not shown
}

bool TRtfParser::SpecialCharacter(const QByteArray& Word)
{
    static const QHash<QByteArray, char16_t> Chars = {
        {"emdash", 0x2014},    {"endash", 0x2013}, {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}};
    // Tables are flattened: a cell ends in a tab and a row ends the paragraph, so a row of A and B
    // becomes one paragraph with A, tab, B, tab. Section and page breaks end the paragraph as
    // well.
    if (Word == "par" || Word == "sect" || Word == "page" || Word == "row" || Word == "nestrow")
        EndParagraph();
    else if (Word == "line")
        AddItem(MakeItem(rvikLineBreak));
    else if (Word == "tab" || Word == "cell" || Word == "nestcell")
        AddItem(MakeItem(rvikTab));
    else if (const auto Found = Chars.constFind(Word); Found != Chars.constEnd())
        Symbol(*Found);
    else
        return false;
    return true;
}

}  // namespace richtext
