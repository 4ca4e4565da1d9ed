// The text of the committed LibreOffice- and pandoc-made files against the
// plain text pandoc reads from them.

#include "pressbench/office/docx/docx_test_package.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFixture(const QString& Name)
{
    QFile F(QStringLiteral(DOCX_FIXTURES_DIR "/") + Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
    return F.readAll();
}

// The words of a text: runs of letters and digits, list markers, table rules
// and footnote marks of the plain-text writer left out.
QStringList Words(const QString& Text)
{
    QStringList Result;
    static const QRegularExpression Word(QStringLiteral("[\\p{L}\\p{N}%]+(?:[.,'-][\\p{L}\\p{N}%]+)*"));
    for (auto It = Word.globalMatch(Text); It.hasNext();)
        Result << It.next().captured();
    return Result;
}

}  // namespace

TEST(DocxDocument, FixturesTextMatchesPandoc)
{
    for (const char* Name : {"lo_sections", "pandoc_report", "lo_lists", "pandoc_lists"}) {
        const auto Doc = LoadDocx(ReadFixture(QString::fromLatin1(Name) + QStringLiteral(".docx")), true);
        QString Text;
        Doc->GetText(Text, {});
        QString Reference = QString::fromUtf8(ReadFixture(QString::fromLatin1(Name) + QStringLiteral(".txt")));
        // List labels and note marks are the plain-text writer's own; the
        // notes' text follows the body in both.
        Reference.remove(QRegularExpression(QStringLiteral("(?m)^\\s*(?:\\d+|[a-z]|[ivxlc]+|[IVXLC]+)[.)]\\s")));
        Reference.remove(QRegularExpression(QStringLiteral("\\[\\d+\\]")));
        const QStringList Expected = Words(Reference);
        EXPECT_EQ(Words(Text), Expected) << Name;
    }
}
