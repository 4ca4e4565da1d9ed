/*
 * Checks where words may be broken, both by the built-in rule of the language "ru" and by
 * dictionaries read from a stream. Positions are 1-based and name the letter that starts the next
 * part, so {3, 5} stands for МО-ЛО-КО. GetLanguage hands out shared objects, so the tests that
 * load or add words construct a THtLanguage of their own. The last two tests run threads against
 * GetLanguage and against the dictionary of one language.
 */
#include "pressbench/canvas/hyphenation.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TPositions = TCardinalArray;

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// goes on without the words.
void Load(THtLanguage& Language, const QByteArray& Bytes)
{
    // QBuffer works on a mutable array through a pointer, so the copy is declared first and
    // outlives the buffer.
    QByteArray Data = Bytes;
    QBuffer Buffer(&Data);
    ASSERT_TRUE(Buffer.open(QIODevice::ReadOnly));
    Language.LoadHyphenationfromStream(&Buffer);
}

TEST(Hyphenation, RussianRule)
{
    THtLanguage* Ru = THtLanguage::GetLanguage(QStringLiteral("ru"));
    // ВОЙНАМИ with {4, 6} reads ВОЙ-НА-МИ and ТРАКТОР with {4} reads ТРА-КТОР. СТОЛ and КОТ have
    // one vowel and get no break.
    const struct
    {
        const char16_t* Word;
        TPositions Expected;
    } Cases[] = {
        {u"МОЛОКО", {3, 5}},
        {u"ВОЙНА", {4}},
        {u"АВТО", {3}},
        {u"СТОЛ", {}},
        {u"молоко", {3, 5}},
        {u"КОТ", {}},
        {u"ОКНО", {3}},
        {u"ЁЛКА", {3}},
        {u"ВОЙНАМИ", {4, 6}},
        {u"ТРАКТОР", {4}},
        {u"ЗАЙКАМИ", {4, 6}},
        // Positions count the letters as given: "ß" does not become "SS".
        {u"ßавто", {3}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Ru->GetHyphenationPositions(QString::fromUtf16(Case.Word)), Case.Expected)
            << QString::fromUtf16(Case.Word).toStdString();
}

TEST(Hyphenation, OnlyTheLanguageRuHasTheRule)
{
    // Codes are compared with their case, so "RU" is a language of its own and gets no rule.
    THtLanguage* Upper = THtLanguage::GetLanguage(QStringLiteral("RU"));
    THtLanguage* Lower = THtLanguage::GetLanguage(QStringLiteral("ru"));
    EXPECT_NE(Upper, Lower);
    EXPECT_EQ(Upper->Name(), QStringLiteral("RU"));
    EXPECT_EQ(Lower, THtLanguage::GetLanguage(QStringLiteral("ru")));
    EXPECT_TRUE(Upper->GetHyphenationPositions(QStringLiteral("МОЛОКО")).empty());
    EXPECT_TRUE(THtLanguage(QStringLiteral("en")).GetHyphenationPositions(QStringLiteral("МОЛОКО")).empty());
}

TEST(Hyphenation, LoadedWordsAnswerInAnyCase)
{
    THtLanguage En(QStringLiteral("en"));
    // Positions follow from the hyphens: hy-phen-at-ed starts new parts at letters 3, 7 and 9. In
    // stra-ße the ß is one letter, the fifth.
    Load(En, QStringLiteral("hyphenated hy-phen-at-ed\nstraße stra-ße\n").toUtf8());
    EXPECT_EQ(En.GetHyphenationPositions(QStringLiteral("HyPhEnAtEd")), (TPositions{3, 7, 9}));
    EXPECT_EQ(En.GetHyphenationPositions(QStringLiteral("STRAßE")), (TPositions{5}));
    // The beginning of a listed word is no entry, and "en" has no rule to fall back on.
    EXPECT_TRUE(En.GetHyphenationPositions(QStringLiteral("hyphen")).empty());
}

TEST(Hyphenation, TheDictionaryComesBeforeTheRule)
{
    THtLanguage Ru(QStringLiteral("ru"));
    // The second line lists война with nothing after the space. That is an entry without breaks,
    // and it must keep the rule from answering {4}.
    Load(Ru, QStringLiteral("молоко моло-ко\nвойна \n").toUtf8());
    EXPECT_EQ(Ru.GetHyphenationPositions(QStringLiteral("Молоко")), (TPositions{5}));
    EXPECT_TRUE(Ru.GetHyphenationPositions(QStringLiteral("ВОЙНА")).empty());
    EXPECT_EQ(Ru.GetHyphenationPositions(QStringLiteral("АВТО")), (TPositions{3}));
    // Three letters never break, even when listed.
    Ru.AddHyphenation(QStringLiteral("кот"), {2});
    EXPECT_TRUE(Ru.GetHyphenationPositions(QStringLiteral("КОТ")).empty());
}

TEST(Hyphenation, ByteOrderMarkSelectsTheEncoding)
{
    // Cyrillic letters make a wrongly chosen encoding visible, since misread bytes would not form
    // the word asked for.
    const QString Text = QStringLiteral("молоко мо-ло-ко\r\n");
    const struct
    {
        const char* Label;
        QStringConverter::Encoding Encoding;
        bool Mark;
    } Cases[] = {
        {"UTF-8 without mark", QStringConverter::Utf8, false},
        {"UTF-8 with mark", QStringConverter::Utf8, true},
        {"UTF-16 LE", QStringConverter::Utf16LE, true},
        {"UTF-16 BE", QStringConverter::Utf16BE, true},
    };
    for (const auto& Case : Cases) {
        QStringEncoder Encoder(Case.Encoding,
                               Case.Mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        THtLanguage En(QStringLiteral("en"));
        Load(En, Encoder.encode(Text));
        EXPECT_EQ(En.GetHyphenationPositions(QStringLiteral("МОЛОКО")), (TPositions{3, 5})) << Case.Label;
    }
}

TEST(Hyphenation, OddLines)
{
    THtLanguage En(QStringLiteral("en"));
    // CR, LF and CR LF end lines; empty lines and lines without a space
    // are stored under the empty word; the text after the first space is
    // the hyphenated word, whatever it holds.
    Load(En, "\r\nlonely-line\rdoubled dou--bled\nfirst fi-rst\n\nfirst fir-st\r\n"
             "several two words-here\n-lead -lead\nlast la-st");
    // Two hyphens after "dou" give position 4 twice. "first" is listed twice and the later fir-st
    // wins. "two words" is nine characters long with its space, so the break comes at 10. The line
    // for "last" has no line end and still counts.
    const struct
    {
        const char* Word;
        TPositions Expected;
    } Cases[] = {
        {"doubled", {4, 4}}, {"first", {4}}, {"several", {10}}, {"-lead", {1}}, {"last", {3}}, {"lonely-line", {}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(En.GetHyphenationPositions(QString::fromLatin1(Case.Word)), Case.Expected) << Case.Word;
}

TEST(Hyphenation, ThreadsAskingForOneCodeShareOneLanguage)
{
    constexpr int Threads = 8;
    for (int Round = 0; Round < 20; ++Round) {
        // A new code each round makes the threads compete to create the language instead of
        // finding an old one.
        const QString Code = QStringLiteral("x-thread-%1").arg(Round);
        std::vector<THtLanguage*> Got(Threads);
        std::atomic<int> Ready = 0;
        std::vector<std::thread> Workers;
        for (int I = 0; I < Threads; ++I)
            Workers.emplace_back([&, I] {
                ++Ready;
                // Holding every thread until the last has started makes the calls overlap.
                while (Ready < Threads)
                    std::this_thread::yield();
                // Each thread writes only its own slot, so the vector needs no lock; the slots are
                // read after the joins.
                Got[size_t(I)] = THtLanguage::GetLanguage(Code);
            });
        for (std::thread& W : Workers)
            W.join();
        for (THtLanguage* L : Got)
            EXPECT_EQ(L, Got[0]) << Round;
        EXPECT_EQ(Got[0]->Name(), Code);
    }
}

TEST(Hyphenation, WordsMayBeAddedWhileOthersLookUp)
{
    THtLanguage Ru(QStringLiteral("ru"));
    std::atomic<bool> Done = false;
    std::thread Reader([&] {
        while (!Done)
            EXPECT_EQ(Ru.GetHyphenationPositions(QStringLiteral("МОЛОКО")), (TPositions{3, 5}));
    });
    // Every word added changes the dictionary the reader is searching. МОЛОКО is never added, so
    // the rule must answer throughout.
    for (int I = 0; I < 5000; ++I)
        Ru.AddHyphenation(QStringLiteral("слово%1").arg(I), {3});
    // The reader loops until it sees this flag, so it has to be set before the join.
    Done = true;
    Reader.join();
    EXPECT_EQ(Ru.GetHyphenationPositions(QStringLiteral("СЛОВО4999")), (TPositions{3}));
}

}  // namespace
