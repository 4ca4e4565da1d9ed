// String lists, settings files, object lists and path helpers.

#include "platform/core/errors.h"
#include "platform/rtl/file_helpers.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/object_lists.h"
#include "platform/strings/string_list.h"

#include "common/full_disk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Rtl, StringListTextForms)
{
    TStringList L;
    // Both kinds of line end are accepted in one text, and the empty line between them stays an
    // item of its own, giving four.
    L.SetText(QStringLiteral("a\r\nb c\n\nd"));
    EXPECT_EQ(L.Count(), 4);
    EXPECT_EQ(L.CommaText(), u"a,\"b c\",\"\",d");
    // Inside quotes a doubled quote stands for one, so the second item is y "z".
    L.SetCommaText(QStringLiteral("x,\"y \"\"z\"\"\",w"));
    EXPECT_EQ(L.Items(), QStringList({QStringLiteral("x"), QStringLiteral("y \"z\""), QStringLiteral("w")}));
    L.SetValues(QStringLiteral("k"), QStringLiteral("v"));
    // The name is looked up without regard to case.
    EXPECT_EQ(L.Values(QStringLiteral("K")), u"v");
    EXPECT_THROW(L.Get(9), EListError);
    EXPECT_THROW(L.Insert(-1, QString()), EListError);
    L.SetSorted(true);
    // Sorting reorders the items already present: k=v was appended last and now comes before w and
    // x.
    EXPECT_EQ(L.Get(0), u"k=v");
}

TEST(Rtl, IniFileRoundTripAndOddLines)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("a.ini"));
    {
        // The inner block ends this object before Again opens the same file, so the values read
        // below have been through the disk.
        TIniFile Ini(Name);
        Ini.WriteString(QStringLiteral("S"), QStringLiteral("Key"), QStringLiteral("v=1"));
        Ini.WriteBool(QStringLiteral("S"), QStringLiteral("Flag"), true);
    }
    TIniFile Again(Name);
    EXPECT_EQ(Again.ReadString(QStringLiteral("s"), QStringLiteral("KEY"), QString()), u"v=1");
    EXPECT_TRUE(Again.ReadBool(QStringLiteral("S"), QStringLiteral("Flag"), false));
    // An entry before the first section, an unclosed bracket, a line without "=", an empty key and
    // a note must all be passed over without an error. The new text also replaces section S.
    Again.LoadFromText(QStringLiteral("orphan=1\n[\n[A]\nno equals\n=empty\n; note\nk = v \n"));
    EXPECT_EQ(Again.ReadSections(), QStringList({QStringLiteral("A")}));
    // The key loses its blanks, but the value keeps the one after "=" and loses the trailing one.
    EXPECT_EQ(Again.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), u" v");
    EXPECT_FALSE(Again.ValueExists(QStringLiteral("A"), QString()));
}

TEST(Rtl, ObjectListsAndBits)
{
    TList L;
    auto* Item = new QObject;
    {
        // The object list owns Item and deletes it at the end of the block, while L merely refers
        // to it and has to notice.
        TObjectList Owner;
        Owner.Add(Item);
        L.Add(Item);
        EXPECT_EQ(L.Get(0), Item);
    }
    EXPECT_EQ(L.Get(0), nullptr);  // freed by its owner
    TBits B;
    B.Put(5, true);
    // Setting bit 5 grows the set to hold bits 0 to 5. The first clear bit is then 0.
    EXPECT_EQ(B.Size(), 6);
    EXPECT_EQ(B.OpenBit(), 0);
    EXPECT_THROW(B.SetSize(TBits::MaxBits + 1), EListError);
    EXPECT_THROW(B.Get(-1), EListError);
}

TEST(Rtl, StacksAndQueues)
{
    QObject A;
    QObject B;
    TObjectStack S;
    TObjectQueue Q;
    // Both get A and then B: the stack gives back B first, the queue A.
    for (QObject* O : {&A, &B}) {
        S.Push(O);
        Q.Push(O);
    }
    EXPECT_EQ(S.Pop(), &B);
    EXPECT_EQ(Q.Pop(), &A);
    EXPECT_EQ(S.Peek(), &A);
    S.Pop();
    EXPECT_THROW(S.Pop(), EListError);
}

TEST(Rtl, PathHelpers)
{
    EXPECT_EQ(TPath::Combine(QStringLiteral("/a"), QStringLiteral("b.txt")), u"/a/b.txt");
    // An absolute second part replaces the first instead of being appended.
    EXPECT_EQ(TPath::Combine(QStringLiteral("/a"), QStringLiteral("/b")), u"/b");
    // The dot belongs to the folder, so the name has no extension.
    EXPECT_EQ(TPath::GetExtension(QStringLiteral("/x.y/name")), u"");
    EXPECT_EQ(TPath::ChangeExtension(QStringLiteral("/d/n.txt"), QStringLiteral("md")), u"/d/n.md");
    EXPECT_EQ(TPath::GetFileNameWithoutExtension(QStringLiteral("/d/n.tar.gz")), u"n.tar");
    EXPECT_THROW(TFile::Encrypt(QStringLiteral("/tmp/x")), EInOutError);
    EXPECT_THROW(TDirectory::GetFiles(QStringLiteral("/nonexistent-folder"), QString()), EInOutError);
}

// A whole-file write that fails (past a file-size limit, as on a full
// disk) names the file and the reason and keeps the older file.
TEST(Rtl, FailedWriteKeepsTheOlderFile)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("out.txt"));
    TFile::WriteAllText(Path, QStringLiteral("older"));
    try {
        // Lives inside the try block, so the limit is lifted by unwinding before the handler runs
        // and the file is read back. Writing 5000 bytes crosses the limit of 1000 partway.
        const TFileSizeLimit Limit(1000);
        TFile::WriteAllBytes(Path, QByteArray(5000, 'n'));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("cannot write %1: File too large").arg(Path));
    }
    EXPECT_EQ(TFile::ReadAllText(Path), QStringLiteral("older"));
}

}  // namespace
