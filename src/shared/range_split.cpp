#include "shared/range_split.h"

#include "platform/core/errors.h"

#include <algorithm>

namespace {

int StrToInt(const QString& Text)
{
    bool Ok = false;
    const int Value = Text.toInt(&Ok, 10);
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return Value;
}

// "1-3,5,7-8" for the ascending pages given.
QString RunsText(const std::vector<int>& Pages)
{
    QStringList Runs;
    for (size_t I = 0; I < Pages.size();) {
        size_t Last = I;
        while (Last + 1 < Pages.size() && Pages[Last + 1] == Pages[Last] + 1)
            ++Last;
        Runs << (Last == I ? QString::number(Pages[I])
                           : QString::number(Pages[I]) + u'-' + QString::number(Pages[Last]));
        I = Last + 1;
    }
    return Runs.join(u',');
}

}  // namespace

TRangeSplit::TRangeSplit(int MaxPages) : FMaxPages(MaxPages), FSelection(size_t(std::max(MaxPages, 0)), false)
{}

qint64 TRangeSplit::ReadNumber(const QString& Text) const
{
    const QString Number = Text.trimmed();
    if (Number.startsWith(u'^'))
        return qint64(FMaxPages) - StrToInt(Number.mid(1).trimmed());
    return StrToInt(Number);
}

void TRangeSplit::Mark(qint64 First, qint64 Last)
{
    First = std::max<qint64>(First, 1);
    Last = std::min<qint64>(Last, FMaxPages);
    for (qint64 Page = First; Page <= Last; ++Page)
        FSelection[size_t(Page - 1)] = true;
}

void TRangeSplit::Analize(const QString& S)
{
    const QStringList Items = S.trimmed().split(u',');
    for (const QString& Raw : Items) {
        const QString Item = Raw.trimmed();
        if (Item.isEmpty())
            continue;
        if (!Item.contains(u'-')) {
            const qint64 Page = std::clamp<qint64>(ReadNumber(Item), 1, std::max(FMaxPages, 1));
            Mark(Page, Page);
            continue;
        }
        const QStringList Parts = Item.split(u'-');
        qint64 First = ReadNumber(Parts[0]);
        qint64 Second = ReadNumber(Parts[1]);
        if (Second < First)
            std::swap(First, Second);
        Mark(First, Second);
    }
}

void TRangeSplit::Inverse()
{
    FSelection.flip();
}

int TRangeSplit::Generate(QStringList& List, int N, int MaxPages) const
{
    List.clear();
    const int ChunkSize = std::max(N, 1);
    std::vector<int> Pages;
    const int Last = std::min(MaxPages, FMaxPages);
    for (int Page = 1; Page <= Last; ++Page) {
        if (FSelection[size_t(Page - 1)])
            Pages.push_back(Page);
    }
    for (size_t From = 0; From < Pages.size(); From += size_t(ChunkSize)) {
        const size_t To = std::min(Pages.size(), From + size_t(ChunkSize));
        List << RunsText(std::vector<int>(Pages.begin() + qsizetype(From), Pages.begin() + qsizetype(To)));
    }
    return int(Pages.size());
}
