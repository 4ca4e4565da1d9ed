#include "pdf_font_fixture.h"

#include "pressbench/pdfexport/pdf_cff.h"

#include "platform/fontsubset/font_package.h"

#include <QFile>

namespace {

// The font file fontconfig picks for Family; empty when none.
QByteArray InstalledFontFile(const char* Family)
{
    const TToolRun Match = RunTool("fc-match", {"-f", "%{file}", Family});
    QFile File(QString::fromUtf8(Match.Output));
    return Match.ExitCode == 0 && File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// "True" when every glyph but .notdef has the CID of its glyph id, after
// fontTools has verified the table checksums and the whole-file sum.
QByteArray CharsetIsIdentity(const QTemporaryDir& Dir, const QByteArray& Font)
{
    const QString Path = Dir.filePath(QStringLiteral("font.otf"));
    if (!WriteFileBytes(Path, Font))
        return "unwritable";
    return RunFontTools(Path, QByteArray(WholeFileSumCheck)
                                  + "c=f['CFF '].cff.topDictIndex[0].charset\n"
                                    "print(all(n == 'cid%05d' % i for i, n in enumerate(c) if i))\n")
        .Output.trimmed();
}

// Font with its glyphs renamed by fontTools to the CIDs Expression gives
// for glyph id i, which it writes in the charset format it finds smallest.
QByteArray WithCids(const QTemporaryDir& Dir, const QByteArray& Font, const char* Expression)
{
    const QString In = Dir.filePath(QStringLiteral("in.otf"));
    const QString Out = Dir.filePath(QStringLiteral("out.otf"));
    if (!WriteFileBytes(In, Font))
        return QByteArray();
    const TToolRun Run = RunTool("/usr/bin/python3", {"-c",
                                                      QByteArray("import sys\n"
                                                                 "from fontTools.ttLib import TTFont\n"
                                                                 "f=TTFont(sys.argv[1])\n"
                                                                 "t=f['CFF '].cff.topDictIndex[0]\n"
                                                                 "old=list(t.charset)\n"
                                                                 "new=['.notdef']+['cid%05d'%(")
                                                          + Expression
                                                          + ") for i in range(1,len(old))]\n"
                                                            "m=dict(zip(old,new))\n"
                                                            "t.CharStrings.charStrings={m[k]:v for k,v in "
                                                            "t.CharStrings.charStrings.items()}\n"
                                                            "t.charset=new\n"
                                                            "f.setGlyphOrder(new)\n"
                                                            "f.save(sys.argv[2])\n",
                                                      In, Out});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    QFile File(Out);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

}  // namespace

TEST(PdfExportCff, CidKeyedFontsGetGlyphIdsAsCids)
{
    const QByteArray Collection = InstalledFontFile("Noto Sans CJK JP");
    if (!Collection.startsWith("ttcf"))
        GTEST_SKIP() << "Noto Sans CJK is not installed";
    QTemporaryDir Dir;
    // The subset keeps glyph ids in place; this face's CIDs are its glyph
    // ids already, which the rewrite leaves as they are.
    const QByteArray Subset = CreateFontPackage(
        Collection, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_TTC | TTFCFP_FLAGS_GLYPHLIST, 0, {0, 100, 5000, 20000});
    ASSERT_TRUE(HasCffOutlines(Subset));
    EXPECT_EQ(CharsetIsIdentity(Dir, Subset), "True");
    // Other CIDs, in a ranged charset (shifted) and a listed one (spread).
    for (const char* Cids : {"i + 7", "2 * i + (i % 3)"}) {
        const QByteArray Shifted = WithCids(Dir, Subset, Cids);
        ASSERT_TRUE(HasCffOutlines(Shifted)) << Cids;
        EXPECT_EQ(CharsetIsIdentity(Dir, Shifted), "False") << Cids;
        const QByteArray Rewritten = CffCidsAsGlyphIds(Shifted);
        EXPECT_EQ(Rewritten.size(), Shifted.size()) << Cids;
        EXPECT_EQ(CharsetIsIdentity(Dir, Rewritten), "True") << Cids;
        EXPECT_EQ(CffCidsAsGlyphIds(Rewritten), Rewritten) << "a second pass changes nothing";
    }
}

TEST(PdfExportCff, OtherFontsComeBackUnchanged)
{
    const QByteArray NameKeyed = InstalledFontFile("Nimbus Sans");
    ASSERT_TRUE(NameKeyed.startsWith("OTTO")) << "fonts-urw-base35 is installed by the package script";
    EXPECT_TRUE(HasCffOutlines(NameKeyed));
    EXPECT_EQ(CffCidsAsGlyphIds(NameKeyed), NameKeyed);
    const QByteArray TrueType = InstalledFontFile("DejaVu Sans");
    EXPECT_FALSE(HasCffOutlines(TrueType));
    EXPECT_EQ(CffCidsAsGlyphIds(TrueType), TrueType);
    // Truncated and broken tables.
    QByteArray Broken = NameKeyed.left(2000);
    EXPECT_EQ(CffCidsAsGlyphIds(Broken), Broken);
    for (const QByteArray& Junk : {QByteArray(), QByteArray("OTTO"), QByteArray(64, '\xFF')})
        EXPECT_EQ(CffCidsAsGlyphIds(Junk), Junk);
}

TEST(PdfExportFontPackage, KeepsTheAskedGlyphsAndNoLayoutRules)
{
    const QByteArray Font = InstalledFontFile("DejaVu Sans");
    ASSERT_FALSE(Font.isEmpty()) << "fonts-dejavu is installed by the package script";
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("subset.ttf"));
    // "f" and "i" make the "fi" ligature through GSUB: its glyph stays out.
    ASSERT_TRUE(WriteFileBytes(Path, CreateFontPackage(Font, TTFCFP_FLAGS_SUBSET, 0, {u'f', u'i'})));
    const TToolRun Run = RunFontTools(Path, "g=f['glyf']\n"
                                            "drawn=sorted(n for n in f.getGlyphOrder() if g[n].numberOfContours)\n"
                                            "print(','.join(drawn), 'GSUB' in f or 'GPOS' in f or 'GDEF' in f)\n");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    EXPECT_EQ(Run.Output.trimmed(), "f,i False");
}
