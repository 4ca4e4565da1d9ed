/*
 * Runs small PostScript programs and compares what they leave behind: the stack as text, the
 * system dictionary, or the exception and its message. Calculator mode, in which a braced program
 * becomes a procedure that the caller runs with its own inputs, is tested separately. The later
 * tests build encrypted sections and whole Type 1 fonts, load them with ReadFont and compare the
 * decrypted charstrings. The last one translates the charstrings of an installed font into words
 * and holds them against the listing of t1disasm, which has to be installed.
 */
#include "ps_test_support.h"

#include "font_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

using pstest::RunProgram;

struct TStackCase
{
    const char* Program;
    // The items as text from the bottom up, so the last string is the top of the stack.
    QStringList Stack;
};

TEST(PsProcessor, ProgramsLeaveTheirResults)
{
    // Some results need working out. The for loops add onto the 0 pushed first: 1+2+3+4 is 10 and
    // 10+7+4+1 is 22. Rolling two items by 4 is two full turns, so nothing moves. The sign of mod
    // follows the dividend. atan takes the numerator first and answers in degrees without a sign,
    // so -1 0 gives 270. A put at index 4 of a two-item array works and can be read back. The
    // number 1 is not a boolean: 1 {5} if pushes nothing.
    const TStackCase Cases[] = {
        {"/sq {dup mul} def 3 sq", {"9"}},
        {"1 2 3 3 1 roll", {"3", "1", "2"}},
        {"1 2 3 3 -1 roll", {"2", "3", "1"}},
        {"1 2 3 2 4 roll", {"1", "2", "3"}},
        {"5 6 2 copy", {"5", "6", "5", "6"}},
        {"(a) (b) copy", {"a", "b", ""}},
        {"0 1 1 4 {add} for", {"10"}},
        {"0 10 -3 1 {add} for", {"22"}},
        {"true {1} {2} ifelse", {"1"}},
        {"false {1} {2} ifelse", {"2"}},
        {"1 2 lt", {"true"}},
        {"1 2 ge 2 2 le", {"false", "true"}},
        {"7 2 idiv -7 2 mod", {"3", "-1"}},
        {"7 2 div 2 3 sub", {"3.5", "-1"}},
        {"2.5 round -2.5 truncate 2.1 ceiling -2.1 floor", {"3", "-2", "3", "-3"}},
        {"-3 abs 4 neg 9 sqrt", {"3", "-4", "3"}},
        {"30 sin 60 cos 100 log", {"0.5", "0.5", "2"}},
        {"0 1 atan 1 0 atan -1 0 atan", {"0", "90", "270"}},
        {"2 3 exp 1 ln", {"8", "0"}},
        {"1 2 eq (a) (a) eq 1 2 ne /x (x) eq", {"false", "true", "true", "true"}},
        {"5 3 and 5 3 or 5 3 xor", {"1", "7", "6"}},
        {"true false or true false and true true xor", {"true", "false", "false"}},
        {"5 not true not", {"-6", "false"}},
        {"1 3 bitshift 8 -3 bitshift", {"8", "1"}},
        {"1 2 exch 3 pop", {"2", "1"}},
        {"1 2 3 2 index", {"1", "2", "3", "1"}},
        {"mark 1 2 cleartomark 3", {"3"}},
        {"(12.6) cvi (12.6) cvr 2.5 cvi", {"13", "12.6", "2"}},
        {"(ab) cvn 3 cvlit", {"ab", "3"}},
        {"2 dict dup /k 5 put /k get", {"5"}},
        {"2 dict dup /k 5 put /k known", {"true"}},
        {"3 array dup 1 7 put 1 get", {"7"}},
        {"2 array dup 4 9 put 4 get", {"9"}},
        {"3 string 1 get", {"0"}},
        {"/F 1 dict definefont pop systemdict /x 1 put", {}},
        {"/x 1 def /x 2 def", {}},
        {"StandardEncoding", {"WinAnsiEncoding"}},
        {"{1 2} exec true {3} if false {4} if 1 {5} if", {"1", "2", "3"}},
        {"<< /A (s) >> obj endobj 5 0 R null", {"A", "s", "5", "0"}},
        {"1 cvx readonly executeonly noaccess", {"1"}},
    };
    for (const TStackCase& C : Cases)
        EXPECT_EQ(RunProgram(C.Program), C.Stack) << C.Program;
}

// add writes its sum into the lower operand and leaves that item on the stack. Whoever still holds
// a pointer to the item sees 7 in place of 3, which is why a procedure's own literals must not be
// used as operands directly.
TEST(PsProcessor, InPlaceArithmeticChangesTheItem)
{
    const auto P = pstest::Processor("4 add");
    P->Stack().SetNumber(psiNumber, 3);
    const PPSStackItem Three = P->Stack().Peek(0);
    P->Execute();
    ASSERT_EQ(P->Stack().Count(), 1);
    EXPECT_EQ(P->Stack().Peek(0), Three);
    EXPECT_EQ(Three->GetNumber(), 7);
}

TEST(PsProcessor, DictionariesAndFonts)
{
    // put uses up the copy made by dup, so definefont still finds the name and the dictionary.
    // findfont then brings the font back, and the final def takes just its own two operands,
    // leaving the font on top.
    const auto P = pstest::Processor("/F 3 dict dup /A 1 put definefont pop /F findfont /lenIV 2 def");
    P->Execute();
    const PPSStackItem Font = P->Stack().Peek(0);
    EXPECT_EQ(Font->GetKind(), psiDictionary);
    ASSERT_NE(Font->ObjectAs<TPSDictionary>(), nullptr);
    EXPECT_EQ(Font->ObjectAs<TPSDictionary>()->NumberOf(u"A", -1), 1);
    // The second argument is returned for a missing name. It differs from the expected number, so
    // an absent entry cannot pass.
    EXPECT_EQ(P->SystemDict().NumberOf(u"lenIV", 4), 2);
    // A name bound to a procedure keeps its kind when a number is put under it.
    const auto Q = pstest::Processor("/p {1} def /p 5 def");
    Q->Execute();
    const PPSStackItem Stored = Q->SystemDict().ValueOf(u"p");
    EXPECT_EQ(Stored->GetKind(), psiProcedure);
    EXPECT_EQ(Stored->GetNumber(), 5);
    // Dictionaries begun below the stack's limit hold their names.
    const auto Nested = pstest::Processor("1 1 100 { pop 1 dict begin } for /n 7 def currentdict /n get");
    // The loop opens 100 dictionaries, and def writes into the innermost, which is the one
    // currentdict returns. Below, 200 of them overflow.
    Nested->Execute();
    EXPECT_EQ(Nested->Stack().Peek(0)->GetNumber(), 7);
}

TEST(PsProcessor, CalculatorModeKeepsTheProcedure)
{
    // With true the braces leave one procedure on the stack and do not run it. The test pops it
    // and calls it through ExecuteProc.
    const auto P = pstest::Processor("{2 dup mul}", true);
    P->Execute();
    const PPSStackItem Proc = P->Stack().Pop();
    ASSERT_EQ(Proc->GetKind(), psiProcedure);
    // Two runs are needed to see damage. If mul worked on the literal itself, the first run would
    // turn the 2 into 4 and the second would give 16.
    for (int Run = 0; Run < 2; ++Run) {
        P->ClearStack();
        P->ExecuteProc(Proc);
        EXPECT_EQ(pstest::StackText(*P), QStringList{"4"});
        EXPECT_EQ(Proc->GetItem(0)->GetNumber(), 2);
    }
    // Inputs pushed by the caller, nested procedures pushed for ifelse.
    const auto F = pstest::Processor("{dup 0 gt {2 mul} {neg} ifelse}", true);
    F->Execute();
    const PPSStackItem Function = F->Stack().Pop();
    // The input goes onto a cleared stack before the call. 3 is above 0 and is doubled to 6, while
    // -2 takes the other branch and is negated to 2.
    for (const auto& [In, Out] : {std::pair{3.0, 6.0}, {-2.0, 2.0}}) {
        F->ClearStack();
        F->Stack().SetNumber(psiNumber, In);
        F->ExecuteProc(Function);
        ASSERT_EQ(F->Stack().Count(), 1);
        EXPECT_EQ(F->Stack().Peek(0)->GetNumber(), Out);
    }
}

TEST(PsProcessor, FailuresCarryTheirMessages)
{
    // The messages are compared letter by letter, so a changed wording in the processor has to be
    // changed here too. A program that raises nothing is reported without ending the loop.
    const std::pair<const char*, const char*> Cases[] = {
        {"]", "Array end without start"},
        {"{ ]", "Array end without start"},
        {"}", "Proc end witjout start"},
        {"foo", "Unknown command foo"},
        {"(x) not", "Not on inorrect type"},
        {"1 (a) copy", "copy: item types mismatch"},
        {"1 1 get", "Get from incorrect type"},
        {"/Foo findfont", "Font Foo not found in FontDict"},
        {"1 exec", "Execution of non-proc"},
        {"/x cvi", "CVI on incorrect type"},
        {"/x cvr", "CVI on incorrect type"},
        {"1 def", "PS stack index out of bounds"},
        {"1 2 3 index", "PS stack index out of bounds"},
        {"1 1 200 { pop 1 dict begin } for", "PS dictionary stack overflow"},
    };
    for (const auto& [Program, Message] : Cases) {
        try {
            RunProgram(Program);
            ADD_FAILURE() << Program << " did not raise";
        } catch (const EPSException& E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(Message)) << Program;
        }
    }
    // Popping an empty stack raises the general font exception, while a missing operand, as in "1
    // def" above, raises EPSException. The narrower handler stands first so that an EPSException
    // is reported and not taken by the wider one.
    try {
        RunProgram("1 pop pop");
        ADD_FAILURE() << "pop on an empty stack did not raise";
    } catch (const EPSException&) {
        ADD_FAILURE() << "an empty stack is a font error, not a PostScript one";
    } catch (const EHtFontException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Pop from empty PS stack"));
    }
    // The item is handed over directly, because the word mark in a program runs the operator that
    // pushes a mark.
    const auto P = pstest::Processor("");
    try {
        P->ExecuteItem(TPSStackItem::New(psiMark));
        ADD_FAILURE() << "a mark was executed";
    } catch (const EPSException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Incorrect item"));
    }
}

TEST(PsProcessor, DivisionByZeroAndDomainErrorsRaise)
{
    // Plain C++ arithmetic would give infinities or NaN for the floating-point cases and undefined
    // behaviour for an integer division by zero, so the processor has to raise before it computes.
    for (const char* Program : {"1 0 div", "1 0 idiv", "1 0 mod", "-1 sqrt", "0 ln", "-1 log", "0 log"})
        EXPECT_THROW(RunProgram(Program), EPSException) << Program;
}

TEST(PsProcessor, EexecSectionStopsAtItsZeros)
{
    // eexec drops the first four decrypted bytes, so abcd is filler and the program proper starts
    // at /x.
    const QByteArray Section = pstest::Encrypt("abcd/x 5 def /y (in) def ", EexecKey);
    // The encrypted bytes begin right after the carriage return. Whatever the zeros leave on the
    // stack lies above the mark, and cleartomark removes it together with the mark, hence the
    // empty stack below.
    const QByteArray Program =
        "mark currentfile eexec\r" + Section + QByteArray(512, '0') + "\n0000\ncleartomark /after true def";
    const auto P = pstest::Processor(Program);
    P->Execute();
    EXPECT_EQ(P->Stack().Count(), 0);
    EXPECT_EQ(P->SystemDict().NumberOf(u"x", 0), 5);
    // This name is defined behind the trailer, so finding it shows that reading went on in plain
    // text.
    EXPECT_NE(P->SystemDict().Find(u"after"), nullptr);
    EXPECT_EQ(PSDecrypt(pstest::Encrypt("plain", CharstringKey), CharstringKey), QByteArray("plain"));
}

// A Type 1 program whose only glyph is Charstring, encrypted for LenIV.
QByteArray FontWithGlyph(const QByteArray& Charstring, int LenIV)
{
    // A negative LenIV stores the charstring unencrypted. Otherwise LenIV filler bytes go in front
    // before encryption, and the reader has to drop as many again.
    const QByteArray Stored =
        LenIV < 0 ? Charstring : pstest::Encrypt(QByteArray(LenIV, 'r') + Charstring, CharstringKey);
    // For 4 the entry is left out, which tests that the reader takes 4 by default.
    const QByteArray LenIVDef = LenIV == 4 ? QByteArray() : "/lenIV " + QByteArray::number(LenIV) + " def";
    // RD reads exactly the announced number of bytes, so the length given is that of the stored
    // data with its filler: 4 bytes of glyph become 6 for LenIV 2.
    return "/RD {string currentfile exch readstring pop} def /ND {def} def\n"
           "4 dict begin /FontName /T def\n"
           "/Private 2 dict dup begin "
           + LenIVDef + " end def\n/CharStrings 2 dict dup begin /A " + QByteArray::number(Stored.size()) + " RD "
           + Stored + " ND end def\ncurrentdict end /T exch definefont pop";
}

TEST(PsProcessor, CharstringsHonourLenIV)
{
    // The bytes stand for 0 0 hsbw endchar. The length is passed explicitly because they are
    // binary data.
    const QByteArray Glyph("\x8b\x8b\x0d\x0e", 4);
    for (const int LenIV : {4, 0, 2, -1}) {
        const auto P = pstest::Processor(FontWithGlyph(Glyph, LenIV));
        P->ReadFont();
        ASSERT_NE(P->CharStrings, nullptr) << LenIV;
        ASSERT_NE(P->Private, nullptr) << LenIV;
        const PPSStackItem A = P->CharStrings->ValueOf(u"A");
        ASSERT_TRUE(A && A->ObjectAs<TPSString>()) << LenIV;
        EXPECT_EQ(A->ObjectAs<TPSString>()->Data, Glyph) << LenIV;
        EXPECT_EQ(P->FontDictionary->ValueOf(u"FontName")->GetName(), QStringLiteral("T"));
    }
}

// Type 1 charstring bytes as the words t1disasm prints.
QStringList CharstringWords(const QByteArray& B)
{
    // Commands of two bytes start with 12 and are keyed as 1200 plus the second byte, so 12
    // followed by 7 is 1207.
    static const std::map<int, const char*> Commands = {
        {1, "hstem"},      {3, "vstem"},         {4, "vmoveto"},          {5, "rlineto"},   {6, "hlineto"},
        {7, "vlineto"},    {8, "rrcurveto"},     {9, "closepath"},        {10, "callsubr"}, {11, "return"},
        {13, "hsbw"},      {14, "endchar"},      {21, "rmoveto"},         {22, "hmoveto"},  {30, "vhcurveto"},
        {31, "hvcurveto"}, {1200, "dotsection"}, {1201, "vstem3"},        {1202, "hstem3"}, {1206, "seac"},
        {1207, "sbw"},     {1212, "div"},        {1216, "callothersubr"}, {1217, "pop"},    {1233, "setcurrentpoint"},
    };
    QStringList Words;
    for (qsizetype i = 0; i < B.size(); ++i) {
        const int V = quint8(B[i]);
        if (V >= 32) {
            qint32 N;
            // The first byte selects the form of the number. One byte covers -107 to 107, with 139
            // as 0. With a second byte, 247 0 is 108 and 250 255 is 1131, while 251 0 is -108 and
            // 254 255 is -1131.
            if (V <= 246)
                N = V - 139;
            else if (V <= 250)
                N = (V - 247) * 256 + quint8(B[++i]) + 108;
            else if (V <= 254)
                N = -(V - 251) * 256 - quint8(B[++i]) - 108;
            else {
                // After 255 come four bytes, high byte first. The first is widened to unsigned
                // before the shift, so a set top bit does not shift into the sign of an int, and
                // the final cast makes FF FF FF FE into -2.
                N = qint32(quint32(quint8(B[i + 1])) << 24 | quint8(B[i + 2]) << 16 | quint8(B[i + 3]) << 8
                           | quint8(B[i + 4]));
                // Skips the four bytes just read. The loop's own step then moves past the 255.
                i += 4;
            }
            Words << QString::number(N);
            continue;
        }
        const int Code = V == 12 ? 1200 + quint8(B[++i]) : V;
        const auto It = Commands.find(Code);
        // An unknown command becomes a word such as ?15, so it shows up as a difference and is not
        // lost.
        Words << (It != Commands.end() ? QString::fromLatin1(It->second) : QStringLiteral("?%1").arg(Code));
    }
    return Words;
}

// Glyph and subroutine bodies of the t1disasm listing, by "/name" or "#n".
std::map<QString, QStringList> DisassembledBodies(const QString& Listing)
{
    std::map<QString, QStringList> Bodies;
    // A body opens with a line holding just "/name {" or "dup n {". The first form fills capture 1
    // and the second capture 2, which decides between the "/" and "#" keys.
    static const QRegularExpression Start(QStringLiteral("^(?:/(\\S+)|dup (\\d+)) \\{$"));
    QString Current;
    // Lines outside a body are ignored, since Current is empty there. An entry is created by the
    // first line inside a body, so a body without lines gets none.
    for (const QString& Line : Listing.split(u'\n')) {
        const QRegularExpressionMatch M = Start.match(Line);
        if (M.hasMatch())
            Current = M.captured(1).isEmpty() ? u'#' + M.captured(2) : u'/' + M.captured(1);
        else if (Line.startsWith(QStringLiteral("\t}")))
            Current.clear();
        else if (!Current.isEmpty())
            Bodies[Current] += Line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    return Bodies;
}

TEST(PsProcessor, NimbusSansDecryptsAsT1disasmShows)
{
    const fonttest::TToolResult Listing = fonttest::RunTool(QStringLiteral("t1disasm"), {pstest::NimbusSansPFB});
    ASSERT_TRUE(Listing.Started && Listing.ExitCode == 0) << "t1disasm (t1utils) is needed";
    const std::map<QString, QStringList> Expected = DisassembledBodies(Listing.Output);
    const auto P = pstest::Processor(pstest::PFBProgram(pstest::NimbusSansPFB));
    P->ReadFont();
    ASSERT_NE(P->CharStrings, nullptr);
    ASSERT_NE(P->Subrs, nullptr);
    EXPECT_EQ(P->FontDictionary->ValueOf(u"FontName")->GetName(), QStringLiteral("NimbusSans-Regular"));
    ASSERT_NE(P->FontInfo, nullptr);
    std::map<QString, QStringList> Actual;
    int Pos = 0;
    // Pos is the cursor that Next moves on from entry to entry until it returns null.
    while (const TPSDictionaryItem* Entry = P->CharStrings->Next(Pos))
        Actual[u'/' + Entry->Name] = CharstringWords(Entry->Value->ObjectAs<TPSString>()->Data);
    for (int i = 0; i < P->Subrs->Count(); ++i)
        Actual[u'#' + QString::number(i)] = CharstringWords(P->Subrs->Items[size_t(i)]->ObjectAs<TPSString>()->Data);
    EXPECT_EQ(P->CharStrings->Count(), 855);
    // Equal sizes are needed because the loop walks the expected names alone and would miss extra
    // glyphs. A name absent from Actual gets an empty list from operator[] and fails the
    // comparison unless its expected body is empty too.
    ASSERT_EQ(Actual.size(), Expected.size());
    for (const auto& [Name, Words] : Expected)
        EXPECT_EQ(Actual[Name], Words) << Name.toStdString();
}

}  // namespace
