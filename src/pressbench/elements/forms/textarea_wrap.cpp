/*
 * Turns text into the painted lines of a text area and reads its size attributes. WrapTextareaText
 * cuts the text at line feeds and hands non-empty paragraphs to a TParagraphWrapper; both append
 * to one list, whose length is checked against MaxLines before a further line is made. The wrapper
 * measures how many units fit, then steps back to a break point.
 */
#include "pressbench/elements/forms/textarea_wrap.h"

#include "pressbench/dom/char_classes.h"

namespace {

bool IsCJK(QChar C)
{
    const char16_t U = C.unicode();
    return (U >= 0x2E80 && U <= 0x9FFF) || (U >= 0xAC00 && U <= 0xD7AF) || (U >= 0xF900 && U <= 0xFAFF)
           || (U >= 0xFF00 && U <= 0xFFEF);
}

// Units above 127 all count as parts of a word, surrogates included, so std::isalnum sees only
// ASCII values.
bool IsWordChar(QChar C)
{
    return C.unicode() > 127 || (C.unicode() < 128 && std::isalnum(C.unicode()));
}

class TParagraphWrapper
{
public:
    TParagraphWrapper(const QString& Text, bool Wrap, float Width, const TTextMeasure& Measure, QStringList& Lines,
                      int MaxLines)
        : FText(Text), FWrap(Wrap), FWidth(Width), FMeasure(Measure), FLines(Lines), FMaxLines(MaxLines)
    {}

    void Run()
    {
        const int N = int(FText.size());
        int P = 0;
        while (P < N && FLines.size() < FMaxLines) {
            // The length doubles until a piece fails or the rest fits, then a bisection narrows
            // it, relying on longer pieces not measuring narrower. With 100 units left and room
            // for 20, lengths up to 16 fit, 32 fails, and Lo ends at 20.
            const int Rest = N - P;
            int LastFit = 0;
            int FirstFail = -1;
            for (int Len = 1;; Len *= 2) {
                const int L = std::min(Len, Rest);
                if (!Fits(P, L)) {
                    FirstFail = L;
                    break;
                }
                LastFit = L;
                if (L == Rest)
                    break;
            }
            if (FirstFail < 0) {
                Add(FText.mid(P));
                return;
            }
            int Lo = LastFit;
            int Hi = FirstFail;
            while (Hi - Lo > 1) {
                const int Mid = (Lo + Hi) / 2;
                (Fits(P, Mid) ? Lo : Hi) = Mid;
            }
            // Without wrapping, the paragraph ends here with one unit more than fits, extended to
            // the end of its cluster.
            if (!FWrap) {
                int L = std::min(Rest, std::max(Lo, 1) + 1);
                while (P + L < N && Continuation(P + L) > 0)
                    L += Continuation(P + L);
                Add(FText.mid(P, L));
                return;
            }
            P = Break(P, std::max(Lo, 1));
        }
    }

private:
    // The units at Pos that continue the cluster before it (a low
    // surrogate always does).
    int Continuation(int Pos) const
    {
        if (Pos <= 0 || Pos >= FText.size())
            return 0;
        if (FText[Pos].isLowSurrogate())
            return 1;
        const QChar* Start = FText.constData();
        return ClusterContinuationLength(Start, Start + Pos, Start + FText.size());
    }

    bool Fits(int P, int L) const
    {
        // Trailing blanks take no room, so the blank after a word that just fits is within the
        // fitting length: with room for 5 characters, "hello world" fits 6 units, and Break finds
        // the blank, adds "hello" and goes on at "world".
        QString Piece = ExpandTabs(FText.mid(P, L));
        while (!Piece.isEmpty() && Piece.back() == QLatin1Char(' '))
            Piece.chop(1);
        return Piece.isEmpty() || FMeasure(Piece) <= FWidth + 0.01f;
    }

    // Places one line of at most E units from P; the new P.
    int Break(int P, int E)
    {
        const int N = int(FText.size());
        // E shrinks to a cluster boundary; if only one unit is left, it grows over the whole first
        // cluster. The returned position is thus past P, which lets the loop in Run end.
        while (E > 1 && Continuation(P + E) > 0)
            --E;
        if (E == 1)
            while (P + E < N && Continuation(P + E) > 0)
                E += Continuation(P + E);
        for (int I = E - 1; I >= 0; --I) {
            const QChar C = FText[P + I];
            if (C == QLatin1Char(' ') || C == QLatin1Char('\t')) {
                Add(FText.mid(P, I));
                int Q = P + I + 1;
                while (Q < N && (FText[Q] == QLatin1Char(' ') || FText[Q] == QLatin1Char('\t')))
                    ++Q;
                return Q;
            }
            // The hyphen of "-5" is no break point, that of "well-known" is.
            const bool Hyphen = C == QLatin1Char('-') && I > 0 && IsWordChar(FText[P + I - 1]);
            if ((Hyphen || IsCJK(C)) && Continuation(P + I + 1) == 0) {
                Add(FText.mid(P, I + 1));
                return P + I + 1;
            }
        }
        Add(FText.mid(P, E));
        return P + E;
    }

    void Add(const QString& Line) { FLines << ExpandTabs(Line); }

    const QString& FText;
    bool FWrap;
    float FWidth;
    const TTextMeasure& FMeasure;
    QStringList& FLines;
    int FMaxLines;
};

}  // namespace

QString ExpandTabs(const QString& Text)
{
    if (!Text.contains(QLatin1Char('\t')))
        return Text;
    QString Out;
    for (const QChar C : Text) {
        // At column 2 a tab gives 6 blanks, at column 8 it gives 8.
        if (C == QLatin1Char('\t'))
            Out += QString(8 - Out.size() % 8, QLatin1Char(' '));
        else
            Out += C;
    }
    return Out;
}

QStringList WrapTextareaText(const QString& Text, int MaxLines, bool Wrap, float Width, const TTextMeasure& Measure)
{
    QStringList Lines;
    for (const QString& Paragraph : Text.split(QLatin1Char('\n'))) {
        if (Lines.size() >= MaxLines)
            break;
        if (Paragraph.isEmpty())
            Lines << QString();
        else
            TParagraphWrapper(Paragraph, Wrap, Width, Measure, Lines, MaxLines).Run();
    }
    return Lines;
}

int ParseDimension(const QString& Text, int Default)
{
    int P = 0;
    const int N = int(Text.size());
    while (P < N && (Text[P] == u'\t' || Text[P] == u'\n' || Text[P] == u'\f' || Text[P] == u'\r' || Text[P] == u' '))
        ++P;
    if (P < N && Text[P] == u'+')
        ++P;
    qint64 V = 0;
    const int Start = P;
    while (P < N && Text[P] >= u'0' && Text[P] <= u'9') {
        V = V * 10 + (Text[P].unicode() - u'0');
        // Leaving at the first value above the int range keeps V far below the 64-bit limit,
        // however many digits follow.
        if (V > 2147483647)
            return Default;
        ++P;
    }
    return P == Start || V == 0 ? Default : int(V);
}
