// Character words, code pages, the style sheet and the list override table.

#include "pressbench/dom/ht_text.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <algorithm>

bool RTFRunControlWord(TRTFProcessor& Processor, const QString& Word);

namespace {

struct TLangPages
{
    int CodePage;
    std::initializer_list<int> Languages;
};

const TLangPages LangPages[] = {
    {1250, {1052, 1050, 1029, 1038, 1045, 1048, 2074, 1051, 1060}},
    {1251, {2092, 1059, 1026, 1071, 1087, 1088, 1104, 1049, 3098, 1092, 1058, 2115}},
    {1252,
     {1078,  1069, 1027,  1030, 2067,  1043, 3081,  10249, 4105,  9225, 2057,  16393, 6153,  8201, 5129, 13321, 7177,
      11273, 1033, 12297, 1080, 1035,  2060, 3084,  1036,  5132,  6156, 4108,  1110,  3079,  5127, 1031, 4103,  2055,
      1039,  1057, 1040,  2064, 2110,  1086, 1044,  2068,  1046,  2070, 11274, 16394, 13322, 9226, 5130, 7178,  12298,
      17418, 4106, 18442, 2058, 19466, 6154, 15370, 10250, 20490, 1034, 14346, 8202,  1089,  2077, 1053}},
    {1253, {1032}},
    {1254, {1068, 1055, 1091}},
    {1255, {1037}},
    {1256,
     {5121, 15361, 3073, 2049, 11265, 13313, 12289, 4097, 6145, 8193, 16385, 1025, 10241, 7169, 14337, 9217, 1065,
      1056}},
    {1257, {1061, 1062, 1063}},
    {1258, {1066}},
    {932, {1041}},
    {949, {1042}},
    {950, {1028}},
    {20936, {2052}},
};

// Languages without an ANSI code page: their id's hex digits read as a
// decimal number, which no converter opens, so their text decodes as 1252.
const int PseudoPageLanguages[] = {2117, 1093, 1109, 5124, 4100, 1125, 1126, 1124, 1122, 1079, 1140, 1095, 1081, 1136,
                                   1120, 1107, 1111, 1108, 1142, 1112, 1153, 2128, 1121, 1096, 1094, 1047, 2072, 2073,
                                   1072, 1074, 1113, 1143, 1064, 1097, 1105, 1073, 1090, 1075, 1106, 1076, 1077};

}  // namespace

int LangCodePage(int Language, int Current)
{
    for (const TLangPages& Row : LangPages)
        if (std::find(Row.Languages.begin(), Row.Languages.end(), Language) != Row.Languages.end())
            return Row.CodePage;
    if (std::find(std::begin(PseudoPageLanguages), std::end(PseudoPageLanguages), Language)
        != std::end(PseudoPageLanguages))
        return QString::number(Language, 16).toInt();
    return Current;
}

void TRTFProcessor::SetCodePage(int CodePage)
{
    State->CodePage = CodePage;
    Tokenizer.CodePage = CodePage;
}

void TRTFProcessor::ResetCharacter()
{
    FlushText();
    SetCodePage(DocumentCodePage);
    State->CharStyle.Clear();
}

void TRTFProcessor::SetDirection()
{
    SetCharStyle(QStringLiteral("direction"), Tokenizer.Token.Text == u"rtlch" ? QStringLiteral("rtl") : QString());
}

void TRTFProcessor::SetDecoration()
{
    const QString& W = Tokenizer.Token.Text;
    QString Value;
    if (W != u"ulnone" && Tokenizer.Token.Param != 0)
        Value = W == u"strike" ? QStringLiteral("line-through") : QStringLiteral("underline");
    SetCharStyle(QStringLiteral("text-decoration"), Value);
}

void TRTFProcessor::RaiseText()
{
    FlushText();
    State->CharStyle.SetValue(QStringLiteral("position"), QStringLiteral("relative"));
    State->CharStyle.SetValue(QStringLiteral("top"),
                              FormatFloatDot(QStringLiteral("0.#"), -double(Tokenizer.Token.Param) / 2)
                                  + QStringLiteral("pt;"));
}

void TRTFProcessor::SetSubSuper()
{
    const QString& W = Tokenizer.Token.Text;
    if (State->CharStyle.GetValue(u"vertical-align") == W)
        return;
    FlushText();
    SavedVerticalAlign = State->CharStyle.GetValue(u"vertical-align");
    SavedFontSize = State->CharStyle.GetValue(u"font-size");
    State->CharStyle.SetValue(QStringLiteral("vertical-align"), W);
    State->CharStyle.SetValue(QStringLiteral("font-size"), QStringLiteral(".83em"));
}

void TRTFProcessor::ClearSubSuper()
{
    FlushText();
    State->CharStyle.SetValue(QStringLiteral("font-size"), SavedFontSize);
    State->CharStyle.SetValue(QStringLiteral("vertical-align"), SavedVerticalAlign);
}

void TRTFProcessor::InsertQuote()
{
    const QString& W = Tokenizer.Token.Text;
    Pending += QChar(W == u"rquote" ? 0x2019 : W == u"ldblquote" ? 0x201C : 0x201D);
}

void TRTFProcessor::SetLanguage()
{
    SetCodePage(LangCodePage(int(ClampTwips400000(Tokenizer.Token.Param)), State->CodePage));
}

void TRTFProcessor::SetUnicodeSkip()
{
    const int N = int(qBound(qint64(0), Tokenizer.Token.Param, qint64(65535)));
    State->UnicodeSkip = N;
    Tokenizer.UnicodeSkip = N;
}

void TRTFProcessor::SetListOverride()
{
    State->ListOverride = int(ClampTwips400000(Tokenizer.Token.Param));
}

void TRTFProcessor::SkipLabelGroup()
{
    SkipWholeGroup();
}

void TRTFProcessor::ReadListOverrideTable()
{
    ReadEntryTable(&TRTFProcessor::ReadListOverride);
}

void TRTFProcessor::ReadListOverride()
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    auto Override = std::make_unique<TRTFListOverride>();
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart) {
            Tokenizer.Next();
            SkipGroup();
            continue;
        }
        if (Token.Kind == rtkControlWord) {
            if (Token.Text == u"listid") {
                const auto It = Lists.find(int(quint32(Token.Param & 0xFFFFFFFF)));
                Override->List = It == Lists.end() ? nullptr : It->second.get();
            } else if (Token.Text == u"ls")
                Override->Id = int(ClampTwips400000(Token.Param));
        }
        Tokenizer.Next();
    }
    Tokenizer.Next();
    const int Id = Override->Id;
    ListOverrides.emplace(Id, std::move(Override));
}

void TRTFProcessor::ReadStyleSheet()
{
    ReadEntryTable(&TRTFProcessor::ReadStyleEntry);
}

void TRTFProcessor::ReadStyleEntry()
{
    TRTFToken& Token = Tokenizer.Token;
    Tokenizer.Next();
    State->ParaStyle.Clear();
    State->CharStyle.Clear();
    State->LineSpacing = 0;
    State->LineMultiple = 0;
    // Each entry has its own borders, not those of the entry before it.
    State->Border = TRTFBorder();
    int NextStyle = -1;
    QString Key;
    while (!Tokenizer.Eof && Token.Kind != rtkGroupEnd) {
        if (Token.Kind == rtkGroupStart) {
            Tokenizer.Next();
            SkipGroup();
            continue;
        }
        if (Token.Kind == rtkControlWord) {
            const QString& W = Token.Text;
            if (W == u"s" || W == u"cs" || W == u"ts")
                Key = W + QString::number(Token.Param);
            else if (W == u"snext")
                NextStyle = int(ClampTwips400000(Token.Param));
            else if (W != u"sqformat") {
                // A handler that reads on must not run past the entry.
                const qsizetype Before = Tokenizer.Position;
                RTFRunControlWord(*this, W);
                if (Tokenizer.Position != Before)
                    continue;
            }
        }
        Tokenizer.Next();
    }
    Tokenizer.Next();
    // Text of the entry is the style's name, not document text.
    Pending.clear();
    if (Key.isEmpty() || Styles.contains(Key))
        return;
    auto Saved = std::make_shared<TRTFState>();
    Saved->Assign(*State);
    Saved->Border = State->Border;
    Saved->NextStyle = NextStyle;
    Styles.insert(Key, Saved);
}

void TRTFProcessor::ApplyParagraphStyle()
{
    const auto It = Styles.constFind(QStringLiteral("s") + QString::number(Tokenizer.Token.Param));
    if (It == Styles.constEnd())
        return;
    const TRTFState& Style = **It;
    State->ParaStyle.Assign(Style.ParaStyle);
    State->LineSpacing = Style.LineSpacing;
    State->LineMultiple = Style.LineMultiple;
    AssignRTFBorders(State->Border, Style.Border);
}
