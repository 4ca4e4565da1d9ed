#pragma once
// Word 97 documents for the story tests: one UTF-16 piece of text cut into
// paragraphs and character runs with the modifiers each test gives, over a
// Normal style and the extra tables a test adds.

#include "common/word_file_builder.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/word/word_fib.h"
#include "word_test_support.h"

#include <QRegularExpression>

#include <map>
#include <vector>

struct TStoryPara
{
    QString Text;        // ends with its mark (CR, or a cell mark)
    QByteArray Props{};  // modifiers after the istd
    quint16 Istd = 0;
};

struct TStoryRun
{
    int From;  // character offsets in the whole text
    int To;    // exclusive
    QByteArray Props;
};

struct TStoryDoc
{
    std::vector<TStoryPara> Paras;
    std::vector<TStoryRun> Runs;
    std::vector<wordfile::TStyle> Styles{{0, 1, 4095, QStringLiteral("Normal"), {}, {}}};
    std::vector<wordfile::TFont> Fonts{{QStringLiteral("Arial"), {}, 2, 2, 0}};
    std::map<int, QByteArray> Tables;
    QString Extra;  // text after the main story (footnote, header, text-box stories)
    std::vector<TStoryPara> ExtraParas;
    int CcpFtn = 0;
    int CcpHdd = 0;
    int CcpTxbx = 0;
    std::vector<std::pair<QString, QByteArray>> Streams;
    // Sections: the CP each ends at and its modifiers.
    std::vector<std::pair<int, QByteArray>> SectionEnds;

    QString MainText() const
    {
        QString T;
        for (const TStoryPara& P : Paras)
            T += P.Text;
        return T;
    }

    QByteArray Build() const
    {
        using namespace wordfile;
        TWord97Builder B;
        const QString Main = MainText();
        QString All = Main;
        for (const TStoryPara& P : ExtraParas)
            All += P.Text;
        B.AddPiece(All);
        const quint32 Fc = B.PieceFc(0);
        std::vector<TRun> PRuns;
        int At = 0;
        for (const auto* List : {&Paras, &ExtraParas})
            for (const TStoryPara& P : *List) {
                PRuns.push_back({Fc + 2 * quint32(At), Fc + 2 * quint32(At + P.Text.size()), U16(P.Istd) + P.Props});
                At += int(P.Text.size());
            }
        const auto Pages = [&](const std::vector<TRun>& Runs, bool Para) {
            std::vector<quint32> Fcs, Numbers;
            for (std::size_t i = 0; i < Runs.size(); i += 20) {
                const std::vector<TRun> Chunk(Runs.begin() + long(i),
                                              Runs.begin() + long(std::min(Runs.size(), i + 20)));
                Numbers.push_back(B.AddMain(Fkp(Chunk, Para), true) / 512);
                Fcs.push_back(Chunk.front().FcStart);
            }
            Fcs.push_back(Runs.empty() ? Fc : Runs.back().FcEnd);
            return BinTable(Fcs, Numbers);
        };
        B.SetTable(fclPlcfBtePapx, Pages(PRuns, true));
        std::vector<TRun> CRuns;
        for (const TStoryRun& R : Runs)
            CRuns.push_back({Fc + 2 * quint32(R.From), Fc + 2 * quint32(R.To), R.Props});
        if (!CRuns.empty())
            B.SetTable(fclPlcfBteChpx, Pages(CRuns, false));
        B.SetTable(fclStshf, StyleSheet(Styles));
        B.SetTable(15, FontTable(Fonts));
        if (!SectionEnds.empty()) {
            QByteArray Plc = U32(0), Seds;
            for (const auto& [End, Props] : SectionEnds) {
                const quint32 Sepx = B.AddMain(U16(quint16(Props.size())) + Props, false);
                Plc += U32(quint32(End));
                Seds += U16(0) + U32(Sepx) + QByteArray(6, '\0');
            }
            B.SetTable(fclPlcfSed, Plc + Seds);
        }
        for (const auto& [Index, Bytes] : Tables)
            B.SetTable(Index, Bytes);
        B.ExtraStreams = Streams;
        QByteArray M = B.MainStream();
        // ccpText covers only the main story; the other story lengths follow.
        const int RgLw = 32 + 2 + 2 * 14 + 2;
        PutU32(M, RgLw + 4 * 3, quint32(Main.size()));
        PutU32(M, RgLw + 4 * 4, quint32(CcpFtn));
        PutU32(M, RgLw + 4 * 5, quint32(CcpHdd));
        PutU32(M, RgLw + 4 * 9, quint32(CcpTxbx));
        TCfbBuilder Cfb;
        Cfb.Stream(QStringLiteral("WordDocument"), M);
        Cfb.Stream(B.TableName, B.TableBytes());
        for (const auto& [Name, Bytes] : B.ExtraStreams)
            Cfb.Stream(Name, Bytes);
        return Cfb.Build();
    }
};

inline QString StoryHtml(const TStoryDoc& D)
{
    return WordHtml(D.Build());
}

// HTML without the generated text-style classes.
inline QString NoClass(QString Html)
{
    return Html.remove(QRegularExpression(QStringLiteral(" class=\"f\\d+\"")));
}

// The body of the HTML without the header and footer divs.
inline QString BodyOf(const QString& Html)
{
    const qsizetype At = Html.indexOf(QStringLiteral("<div class=\"part docbody\">"));
    return At < 0 ? Html : Html.mid(At);
}
