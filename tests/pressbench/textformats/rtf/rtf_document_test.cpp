#include "pressbench/textformats/docx/docx_nodes.h"

#include "rtf_test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rtftest::Html;

QByteArray Fixture(const QString& Name)
{
    QFile F(QStringLiteral(RTF_FIXTURES_DIR "/") + Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
    return F.readAll();
}

// The words of a text in sorted order: reference tools lay tables and
// lists out differently, so only the words themselves are compared.
QStringList Words(const QString& Text)
{
    QStringList W;
    static const QRegularExpression Word(QStringLiteral("[\\p{L}\\p{N}]+"));
    for (auto It = Word.globalMatch(Text); It.hasNext();)
        W << It.next().captured(0);
    std::sort(W.begin(), W.end());
    return W;
}

TEST(RtfDocument, TextOnlyGivesOneLinePerParagraph)
{
    EXPECT_EQ(rtftest::Text("{\\rtf1 a\\par b\\par}"), QStringLiteral("a\r\nb\r\n"));
}

TEST(RtfDocument, HeaderFarIntoTheFileIsNotRtf)
{
    const QByteArray Late = QByteArray(260, ' ') + "{\\rtf1 x}";
    auto Doc = rtftest::Load(Late);
    EXPECT_TRUE(Doc->NotRTF);
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_TRUE(Css.startsWith(QStringLiteral("@page {margin:")));
    EXPECT_FALSE(rtftest::Load(QByteArray(251, ' ') + "{\\rtf1 x}")->NotRTF);
}

TEST(RtfDocument, EmbeddedConversionIsAFragment)
{
    ++AltChunkDepth;
    auto Doc = rtftest::Load("{\\rtf1 a\\sect\\sectd\\pgwsxn15840\\pghsxn12240 b}");
    --AltChunkDepth;
    EXPECT_TRUE(Doc->FragmentMode);
    QString Out;
    Doc->GetHTML(Out);
    EXPECT_FALSE(Out.contains(QStringLiteral("doc-section")));
}

TEST(RtfDocument, FirstPageHeaderDiv)
{
    EXPECT_TRUE(Html("{\\rtf1\\titlepg{\\headerf first}body}")
                    .startsWith(QStringLiteral("<div id=\"header0\" class=\"pageheader\"")));
}

struct TFixtureCase
{
    const char* Rtf;
    const char* Text;
};

class RtfDocumentFixtures : public ::testing::TestWithParam<TFixtureCase>
{};

TEST_P(RtfDocumentFixtures, TextMatchesReferenceTools)
{
    const QByteArray Rtf = Fixture(QString::fromUtf8(GetParam().Rtf));
    const QString Ours = rtftest::Text(Rtf);
    EXPECT_EQ(Words(Ours), Words(QString::fromUtf8(Fixture(QString::fromUtf8(GetParam().Text)))));
    QString Body;
    rtftest::Load(Rtf)->GetHTML(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("<table")));
    const QString Unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (Unrtf.isEmpty())
        return;
    QProcess P;
    P.start(Unrtf,
            {QStringLiteral("--text"), QStringLiteral(RTF_FIXTURES_DIR "/") + QString::fromUtf8(GetParam().Rtf)});
    ASSERT_TRUE(P.waitForFinished(60000));
    // Its header block is not document text; every word it finds is ours.
    QString Live = QString::fromLatin1(P.readAllStandardOutput());
    Live = Live.mid(Live.indexOf(QStringLiteral("-----------------")) + 17);
    // It also prints link targets, which are not text.
    Live.remove(QRegularExpression(QStringLiteral("HYPERLINK|\\S+://\\S+")));
    const QStringList Mine = Words(Ours);
    for (const QString& W : Words(Live))
        EXPECT_TRUE(Mine.contains(W) || W.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))))
            << W.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RtfDocumentFixtures,
                         ::testing::Values(TFixtureCase{"lo_letter.rtf", "lo_letter.txt"},
                                           TFixtureCase{"pandoc_notes.rtf", "pandoc_notes.txt"}));

}  // namespace
