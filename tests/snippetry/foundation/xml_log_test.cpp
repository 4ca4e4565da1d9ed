/*
 * Drives TXMLLog through its calls and compares the bytes of the file it writes with an expected
 * text. Order matters: AddSource sets the current source, and SetConvertResult, AddDestination and
 * AddInfo then work on that one. StartCombine and EndCombine switch where sources and destinations
 * are recorded. The file is written by Close, or by the destructor if Close was not called, so the
 * tests read it back after one of the two. Each test has its own temporary directory, which keeps
 * logs of different tests apart.
 */
#include "snippetry/foundation/xml_log.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

class XmlLog : public ::testing::Test
{
protected:
    // Builds a name without creating anything, so a path through missing folders stays unwritable,
    // which the write failure test relies on.
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // A file that cannot be opened reads as empty, like an empty file. A comparison with Expected
    // still fails then, because Expected returns at least the two header lines.
    static QByteArray ReadAll(const QString& FileName)
    {
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            return QByteArray();
        return File.readAll();
    }

    // The writer's layout: declaration, default comment, CR LF after each line.
    static QByteArray Expected(const QStringList& Lines)
    {
        // The header comes first whatever is passed, so Expected({}) stands for a log closed
        // without any source: two lines and no files element.
        QByteArray Result = "<?xml version=\"1.0\"?>\r\n<!-- created by Quillmark XML package -->\r\n";
        for (const QString& Line : Lines)
            Result += Line.toUtf8() + "\r\n";
        return Result;
    }

    // Deleted with its contents together with the fixture, after the test body has ended. Logs
    // local to a test are gone by then, so a write from their destructor still finds the
    // directory.
    QTemporaryDir FDir;
};

namespace {

// At file scope because a Qt message handler is a plain function pointer and cannot carry a list
// of its own. The test that uses it clears it first.
QStringList Warnings;

// Other message types are dropped, so debug output does not change the number of warnings that is
// checked.
void RecordWarning(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtWarningMsg)
        Warnings << Message;
}

}  // namespace

TEST_F(XmlLog, ResultTexts)
{
    EXPECT_EQ(LogConvertResultText(lcrOK), "success");
    EXPECT_EQ(LogConvertResultText(lcrCancel), "cancel");
    EXPECT_EQ(LogConvertResultText(lcrSkip), "skip");
    // A retry has no text, and a source added with this result is written without a result
    // attribute.
    EXPECT_EQ(LogConvertResultText(lcrRetry), "");
}

TEST_F(XmlLog, OpenedLogWritesOneFileElementPerSource)
{
    QObject Owner;
    // Owner is declared first so that the log, destroyed in reverse order, goes away while its
    // owner still exists.
    TXMLLog Log(&Owner);
    EXPECT_EQ(Log.Owner(), &Owner);
    EXPECT_FALSE(Log.IsOpen());
    Log.Open(Path("run.xml"), lmAppend);
    EXPECT_TRUE(Log.IsOpen());
    EXPECT_EQ(Log.FileName(), Path("run.xml"));

    // The type passed in wins over the extension: the element says word, not doc.
    TxmlNode* First = Log.AddSource("/in/Tom & Jerry.DOC", "word", lcrOK);
    EXPECT_EQ(Log.CurrentSource(), First);
    Log.SetConvertResult(lcrOK, "ignored for success");
    // Outside a combine the destination is an attribute of the source element itself, hence the
    // same node comes back.
    EXPECT_EQ(Log.AddDestination("/out/Tom & Jerry.pdf"), First);
    TxmlNode* Info = Log.AddInfo("pages");
    Info->SetValueInt("count", 3);

    // With the path alone, the type is the extension in lower case, Doc giving doc, and no result
    // is set yet.
    TxmlNode* Second = Log.AddSource("/in/b.Doc");
    EXPECT_NE(Second, First);
    EXPECT_EQ(Log.CurrentSource(), Second);
    EXPECT_EQ(Second->GetValues("type"), "doc");
    EXPECT_FALSE(Second->ValueExists("destination"));
    Log.SetConvertResult(lcrSkip, "locked \"by\" <user>");

    Log.AddSource("/in/c", "", lcrRetry);  // no extension: no type, no result
    // A type passed as empty is not replaced by the extension: unlike b.Doc, the element for d.txt
    // has no type. The empty reason set next is left out as well.
    Log.AddSource("/in/d.txt", "", lcrCancel);
    Log.SetConvertResult(lcrCancel, "");
    Log.Close();

    EXPECT_EQ(ReadAll(Path("run.xml")),
              Expected({
                  "  <files>",
                  "    <file path=\"/in/Tom &amp; Jerry.DOC\" type=\"word\" result=\"success\" "
                  "destination=\"/out/Tom &amp; Jerry.pdf\" >",
                  "      <pages count=\"3\" />",
                  "    </file>",
                  "    <file path=\"/in/b.Doc\" type=\"doc\" result=\"skip\" "
                  "reason=\"locked &quot;by&quot; &lt;user&gt;\" />",
                  "    <file path=\"/in/c\" />",
                  "    <file path=\"/in/d.txt\" result=\"cancel\" />",
                  "  </files>",
              }));
}

TEST_F(XmlLog, CombineRecordsSourcesAndDistinctDestinations)
{
    TXMLLog Log;
    Log.Open(Path("combine.xml"));
    // Sources before and after the combine end up in two separate files elements, so the file
    // keeps the order of the calls.
    Log.AddSource("/in/before.doc", "doc", lcrOK);
    Log.StartCombine();
    for (const char* Name : {"/in/1.pdf", "/in/2.pdf", "/in/3.pdf"})
        Log.AddSource(Name, "pdf", lcrOK);
    // In a combine a destination is a file element of its own, and the current source gets no
    // destination attribute. Paths compare without case, so /OUT/all.PDF returns this same node
    // and is written once.
    TxmlNode* Dest = Log.AddDestination("/out/All.pdf");
    ASSERT_NE(Dest, nullptr);
    EXPECT_EQ(Log.AddDestination("/OUT/all.PDF"), Dest);
    // "&" is part of a file name, not a menu accelerator.
    TxmlNode* Amp = Log.AddDestination("/out/a&b.pdf");
    // If "&" were dropped here, as the attribute searches of the tree do, ab.pdf would match
    // a&b.pdf and its entry would be lost.
    EXPECT_NE(Log.AddDestination("/out/ab.pdf"), Amp);
    EXPECT_EQ(Log.CurrentSource()->GetValues("path"), "/in/3.pdf");
    EXPECT_FALSE(Log.CurrentSource()->ValueExists("destination"));
    Log.EndCombine();

    // Ending the outermost combine leaves no current source. A destination then has no place and
    // gives null, and AddInfo falls back to the top node.
    EXPECT_EQ(Log.AddDestination("/out/late.pdf"), nullptr);
    EXPECT_EQ(Log.CurrentSource(), nullptr);
    EXPECT_EQ(Log.AddInfo("x"), Log.XML());
    Log.AddSource("/in/after.doc", "doc", lcrOK);
    Log.EndCombine();  // more ends than starts change nothing
    Log.Close();

    EXPECT_EQ(ReadAll(Path("combine.xml")), Expected({
                                                "  <files>",
                                                "    <file path=\"/in/before.doc\" type=\"doc\" result=\"success\" />",
                                                "  </files>",
                                                "  <combine>",
                                                "    <source>",
                                                "      <file path=\"/in/1.pdf\" type=\"pdf\" result=\"success\" />",
                                                "      <file path=\"/in/2.pdf\" type=\"pdf\" result=\"success\" />",
                                                "      <file path=\"/in/3.pdf\" type=\"pdf\" result=\"success\" />",
                                                "    </source>",
                                                "    <destination>",
                                                "      <file path=\"/out/All.pdf\" />",
                                                "      <file path=\"/out/a&amp;b.pdf\" />",
                                                "      <file path=\"/out/ab.pdf\" />",
                                                "    </destination>",
                                                "  </combine>",
                                                "  <files>",
                                                "    <file path=\"/in/after.doc\" type=\"doc\" result=\"success\" />",
                                                "  </files>",
                                            }));
}

TEST_F(XmlLog, NestedCombinesReturnToTheOuterSource)
{
    TXMLLog Log;
    Log.Open(Path("nested.xml"));
    Log.StartCombine();
    Log.AddSource("/in/outer1", "x", lcrOK);
    // The inner combine becomes an element next to the outer one, not inside it, and follows it in
    // the file because it was started later.
    Log.StartCombine();
    Log.AddSource("/in/inner", "x", lcrOK);
    Log.AddDestination("/out/inner");
    Log.EndCombine();
    // EndCombine restores the source that was current before the inner combine, so outer2 and its
    // destination join the outer element again.
    EXPECT_EQ(Log.CurrentSource()->GetValues("path"), "/in/outer1");
    Log.AddSource("/in/outer2", "x", lcrOK);
    Log.AddDestination("/out/outer");
    Log.EndCombine();
    Log.Close();

    EXPECT_EQ(ReadAll(Path("nested.xml")), Expected({
                                               "  <combine>",
                                               "    <source>",
                                               "      <file path=\"/in/outer1\" type=\"x\" result=\"success\" />",
                                               "      <file path=\"/in/outer2\" type=\"x\" result=\"success\" />",
                                               "    </source>",
                                               "    <destination>",
                                               "      <file path=\"/out/outer\" />",
                                               "    </destination>",
                                               "  </combine>",
                                               "  <combine>",
                                               "    <source>",
                                               "      <file path=\"/in/inner\" type=\"x\" result=\"success\" />",
                                               "    </source>",
                                               "    <destination>",
                                               "      <file path=\"/out/inner\" />",
                                               "    </destination>",
                                               "  </combine>",
                                           }));
}

TEST_F(XmlLog, UnopenedLogRecordsOnTheFilesElementAndWritesNothing)
{
    {
        TXMLLog Log;
        EXPECT_EQ(Log.CurrentSource(), nullptr);
        EXPECT_EQ(Log.AddDestination("/out/x"), nullptr);
        Log.EndCombine();  // no combine ever started: nothing

        // Without a file name no file elements are made. Both calls write to the one files
        // element, so the second path replaces the first and the skip result is gone.
        TxmlNode* A = Log.AddSource("/in/a.doc", "doc", lcrSkip);
        TxmlNode* B = Log.AddSource("/in/b.xls");
        EXPECT_EQ(A, B);
        EXPECT_TRUE(A->IsName("files"));
        EXPECT_EQ(A->GetValues("path"), "/in/b.xls");
        EXPECT_EQ(A->GetValues("type"), "xls");
        EXPECT_EQ(A->GetValues("result"), "");
        // The current source stays null even after AddSource, which is why the reason below is not
        // stored.
        EXPECT_EQ(Log.CurrentSource(), nullptr);
        Log.SetConvertResult(lcrSkip, "why");
        EXPECT_FALSE(A->ValueExists("reason"));
        EXPECT_EQ(Log.AddInfo("info"), Log.XML());
        EXPECT_EQ(A->Count(), 0);
        EXPECT_EQ(Log.XML()->Count(), 1);
        Log.Close();  // no file name: nothing to write, no failure
    }
    // Checked after the block, so that the destructor has run too and must not have written
    // anything.
    EXPECT_TRUE(QDir(FDir.path()).isEmpty());
}

TEST_F(XmlLog, OpenedWithoutNameBehavesAsUnnamed)
{
    TXMLLog Log;
    Log.Open("");
    // Being open depends on the call to Open, not on having a name.
    EXPECT_TRUE(Log.IsOpen());
    EXPECT_EQ(Log.AddSource("/in/a", "x", lcrOK), Log.AddSource("/in/b", "x", lcrOK));
    EXPECT_NO_THROW(Log.Close());
}

TEST_F(XmlLog, TopNodeAttributesAreNeverWritten)
{
    TXMLLog Log;
    Log.Open(Path("top.xml"));
    // There is no source yet, so the top node itself is returned and no element named ignored is
    // made.
    TxmlNode* Top = Log.AddInfo("ignored");
    ASSERT_EQ(Top, Log.XML());
    Top->SetValues("secret", "x");
    Log.AddSource("/in/a", "x", lcrOK);
    Log.Close();
    EXPECT_EQ(ReadAll(Path("top.xml")), Expected({
                                            "  <files>",
                                            "    <file path=\"/in/a\" type=\"x\" result=\"success\" />",
                                            "  </files>",
                                        }));
}

TEST_F(XmlLog, MergeLogCopiesTheOtherFirstSource)
{
    {
        TXMLLog Other;
        Other.Open(Path("other.xml"));
        Other.AddSource("/tmp/inner/a.eml", "eml", lcrSkip);
        Other.SetConvertResult(lcrSkip, "filtered");
        Other.AddDestination("/tmp/inner/a.pdf");
        Other.AddInfo("attachment")->SetValues("name", "x.doc");
        Other.AddInfo("attachment")->SetValues("name", "y.doc");
        Other.AddSource("/tmp/inner/b.eml", "eml", lcrOK);  // not the first: ignored
        // MergeLog reads a file by its name, so the other log has to be written before it can be
        // merged.
        Other.Close();
    }

    TXMLLog Log;
    Log.Open(Path("main.xml"));
    Log.MergeLog(Path("other.xml"));  // no current source: nothing
    TxmlNode* Source = Log.AddSource("/in/a.msg", "msg", lcrOK);
    Log.AddInfo("own");
    // A missing file raises nothing and leaves the source as it was.
    Log.MergeLog(Path("missing.xml"));
    EXPECT_EQ(Source->GetValues("result"), "success");
    // The other source overwrites type and result and adds reason and destination, but the path
    // stays /in/a.msg. Its infos go behind the existing one, and the two that share a name both
    // arrive.
    Log.MergeLog(Path("other.xml"));
    Log.Close();

    EXPECT_EQ(ReadAll(Path("main.xml")),
              Expected({
                  "  <files>",
                  "    <file path=\"/in/a.msg\" type=\"eml\" result=\"skip\" reason=\"filtered\" "
                  "destination=\"/tmp/inner/a.pdf\" >",
                  "      <own />",
                  "      <attachment name=\"x.doc\" />",
                  "      <attachment name=\"y.doc\" />",
                  "    </file>",
                  "  </files>",
              }));
}

TEST_F(XmlLog, DestructorWritesWhenNotClosed)
{
    const QString FileName = Path("dtor.xml");
    {
        TXMLLog Log;
        Log.Open(FileName);
        Log.AddSource("/in/a", "x", lcrOK);
    }
    EXPECT_EQ(ReadAll(FileName), Expected({
                                     "  <files>",
                                     "    <file path=\"/in/a\" type=\"x\" result=\"success\" />",
                                     "  </files>",
                                 }));

    // After Close the destructor leaves the file alone.
    {
        TXMLLog Log;
        Log.Open(FileName);
        Log.Close();
        // Added after Close, so it reaches no file. Close itself had already replaced the earlier
        // content with the bare header.
        Log.AddSource("/in/late", "x", lcrOK);
    }
    EXPECT_EQ(ReadAll(FileName), Expected({}));
}

TEST_F(XmlLog, WriteFailureRaisesFromCloseAndWarnsFromDestructor)
{
    const QString Unwritable = Path("no/such/folder/log.xml");
    Warnings.clear();
    // The handler applies to the whole process, so the previous one is kept to be put back.
    const QtMessageHandler Previous = qInstallMessageHandler(RecordWarning);
    {
        TXMLLog Log;
        Log.Open(Unwritable);
        Log.AddSource("/in/a", "x", lcrOK);
        // A failed Close still counts as closing: the destructor that follows does not try again,
        // which the empty warning list confirms.
        EXPECT_THROW(Log.Close(), EFCreateError);
    }
    EXPECT_TRUE(Warnings.isEmpty()) << "reported twice";
    {
        TXMLLog Log;
        Log.Open(Unwritable);
        // Here the destructor does the writing. It reports the failure as a single warning that
        // names the file, instead of an exception.
        Log.AddSource("/in/a", "x", lcrOK);
    }
    // Restored before the ASSERT below, which leaves the test at once on failure and would keep
    // the handler installed for later tests.
    qInstallMessageHandler(Previous);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains("log.xml"));
}
