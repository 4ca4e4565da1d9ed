/*
 * Checks how text set in symbol fonts becomes ordinary Unicode. A family name selects a font kind,
 * the kind selects the mapping from codes to characters, and MapMissingSymbolFont applies it only
 * if the family itself is not there. The plain tests call the lookups directly. The fixture
 * replaces the shared font resolution with a small fake, so the result does not depend on the
 * fonts of the machine.
 */
#include "pressbench/canvas/symbol_encodings.h"

#include "pressbench/canvas/ladder/family_resolution.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The resolution system answers "installed" for the names in the set and
// for "Symbol", which lands on the stand-in "Standard Symbols PS".
class SymbolFontsInstalled : public ::testing::Test
{
protected:
    void Install(std::initializer_list<const char*> Names)
    {
        QSet<QString> Set;
        for (const char* N : Names)
            Set.insert(QString::fromLatin1(N).toLower());
        // The set is captured by value, since the lambda is still called after Install has
        // returned.
        const auto Face = [Set](const QString& Name) {
            if (Set.contains(Name.toLower()))
                return Name;
            return Name.compare(u"Symbol", Qt::CaseInsensitive) == 0 ? QStringLiteral("Standard Symbols PS")
                                                                     : QString();
        };
        SetFamilyResolutionSystem({[Face](const QString& Name) { return !Face(Name).isEmpty(); }, Face});
    }
    // The resolution system is shared state; without this reset the fake would go on answering in
    // later tests.
    void TearDown() override { SetFamilyResolutionSystem({}); }
};

}  // namespace

TEST(SymbolEncodings, FamiliesByWholeNameIgnoringCase)
{
    const std::pair<const char16_t*, TSymbolFontKind> Cases[] = {
        {u"Symbol", sfkSymbol},
        {u"SYMBOL", sfkSymbol},
        {u"wingdings", sfkWingdings},
        {u"Wingdings 2", sfkWingdings2},
        {u"Wingdings 3", sfkWingdings3},
        {u"Monotype Sorts", sfkZapfDingbats},
        {u"ZapfDingbats", sfkZapfDingbats},
        {u"Symbol MT", sfkNone},
        {u"Webdings", sfkNone},
        {u"Arial", sfkNone},
        {u"", sfkNone},
    };
    for (const auto& [Family, Kind] : Cases)
        EXPECT_EQ(SymbolFontKind(QStringView(Family)), Kind) << QString::fromUtf16(Family).toStdString();
}

// Rows of the published encodings, in the private-use and the plain form.
TEST(SymbolEncodings, CodesMapToTheirCharacters)
{
    struct TCase
    {
        TSymbolFontKind Kind;
        char16_t From;
        char32_t To;
    };
    const TCase Cases[] = {
        {sfkSymbol, 0xF0B7, 0x2022},       {sfkSymbol, 0x00B7, 0x2022},     {sfkSymbol, 0x0061, 0x03B1},
        {sfkSymbol, 0xF066, 0x03C6},       {sfkSymbol, 0xF06A, 0x03D5},     {sfkSymbol, 0xF0A7, 0x2663},
        {sfkSymbol, 0xF0A5, 0x221E},       {sfkSymbol, 0xF0AE, 0x2192},     {sfkSymbol, 0xF0D8, 0x00AC},
        {sfkSymbol, 0xF0E5, 0x2211},       {sfkSymbol, 0xF0F2, 0x222B},     {sfkSymbol, 0xF020, 0x0020},
        {sfkWingdings, 0xF0A7, 0x25AA},    {sfkWingdings, 0xF076, 0x2756},  {sfkWingdings, 0xF0D8, 0x2B9A},
        {sfkWingdings, 0xF0FC, 0x2714},    {sfkWingdings, 0xF0A8, 0x25FB},  {sfkWingdings, 0xF06C, 0x25CF},
        {sfkWingdings, 0xF09F, 0x2022},    {sfkWingdings, 0x0021, 0x1F589}, {sfkWingdings2, 0xF021, 0x1F58A},
        {sfkWingdings2, 0xF0A1, 0x25FE},   {sfkWingdings3, 0xF022, 0x2B62}, {sfkZapfDingbats, 0x0025, 0x260E},
        {sfkZapfDingbats, 0xF0A8, 0x2663},
    };
    for (const TCase& C : Cases) {
        // fromUcs4 takes a pointer and a length. The 32-bit type is needed for characters such as
        // 0x1F589, which lie above 0xFFFF and become a surrogate pair in the string.
        const char32_t To[] = {C.To};
        EXPECT_EQ(MapSymbolFontText(C.Kind, QString(QChar(C.From))), QString::fromUcs4(To, 1))
            << int(C.Kind) << " " << std::hex << int(C.From);
    }
}

// Codes without a character, blanks, other characters and other families
// stay; text without a mapped code is the same string.
TEST(SymbolEncodings, UnmappedCharactersStay)
{
    EXPECT_EQ(MapSymbolFontText(sfkSymbol, QStringLiteral("\uF0F0 \u00A0\u0410\uF080")),
              QStringLiteral("\uF0F0 \u00A0\u0410\uF080"));
    EXPECT_EQ(MapSymbolFontText(sfkNone, QStringLiteral("\uF0B7")), QStringLiteral("\uF0B7"));
    const QString Text = QStringLiteral(" \u0410 ");
    // Equal data pointers prove that the result shares the buffer of the argument instead of being
    // a copy.
    EXPECT_EQ(MapSymbolFontText(sfkWingdings, Text).constData(), Text.constData());
    // 0 stands for no character, here for one code below 0x20 and one above 0xFF.
    EXPECT_EQ(SymbolFontCodeChar(sfkSymbol, 0x1F), 0u);
    EXPECT_EQ(SymbolFontCodeChar(sfkSymbol, 0x100), 0u);
    // A plain blank is no code and gives -1, while the private-use form loses its 0xF000: 0xF0FF
    // gives 0xFF.
    EXPECT_EQ(SymbolFontCode(0x0020), -1);
    EXPECT_EQ(SymbolFontCode(0xF0FF), 0xFF);
}

TEST_F(SymbolFontsInstalled, OnlyMissingFamiliesAreMapped)
{
    Install({"Wingdings"});
    QString Text = QStringLiteral("\uF0B7 a");
    // The text is changed in place and both forms are mapped: 0xF0B7 becomes the bullet and the
    // plain a, code 0x61, becomes alpha. The blank between them stays.
    EXPECT_TRUE(MapMissingSymbolFont(QStringLiteral("Symbol"), Text)) << "a stand-in lacks the codes";
    EXPECT_EQ(Text, QStringLiteral("\u2022 \u03B1"));
    Text = QStringLiteral("\uF0B7");
    EXPECT_TRUE(MapMissingSymbolFont(QStringLiteral("Wingdings 2"), Text));
    EXPECT_EQ(Text, QStringLiteral("\u2B27"));
    Text = QStringLiteral("\uF0A7");
    EXPECT_FALSE(MapMissingSymbolFont(QStringLiteral("Wingdings"), Text));
    EXPECT_EQ(Text, QStringLiteral("\uF0A7"));
    // Arial is not installed in the fake either, but it is no symbol font, so the text is left
    // alone.
    EXPECT_FALSE(MapMissingSymbolFont(QStringLiteral("Arial"), Text));
    EXPECT_EQ(Text, QStringLiteral("\uF0A7"));
}
