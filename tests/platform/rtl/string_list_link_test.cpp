// One program linking the run-time helpers and the platform's string list:
// a list written through one interface reads back through the other.

#include "platform/rtl/file_helpers.h"
#include "platform/strings/string_list.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StringListLink, OneListServesScriptHostsAndLineReaders)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Name = Dir.filePath(QStringLiteral("lines.txt"));

    TStringList List;
    List.SetCommaText(QStringLiteral("b,\"a c\",C"));
    List.SetSorted(true);
    List.Add(QStringLiteral("B2"));
    EXPECT_EQ(List.ToStringList(), QStringList({"a c", "b", "B2", "C"}));
    List.SaveToFile(Name);
    EXPECT_EQ(TFile::ReadAllLines(Name), List.Items());

    QBuffer Utf16;
    Utf16.setData(QByteArrayLiteral("\xFF\xFE"
                                    "x\0,\0y\0\n\0"));
    ASSERT_TRUE(Utf16.open(QIODevice::ReadOnly));
    TStringList Read;
    Read.LoadFromStream(Utf16);
    EXPECT_EQ(Read.Encoding(), TStringsEncoding::UTF16LE);
    Read.AddStrings(List);
    EXPECT_EQ(Read.DelimitedText(), QStringLiteral("\"x,y\",\"a c\",b,B2,C"));
    EXPECT_EQ(Read.CommaText(), QStringLiteral("\"x,y\",\"a c\",b,B2,C"));
}
