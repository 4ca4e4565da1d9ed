#pragma once
// Flex routing at the start of a flow's line pass, the memo of the last
// flex layout of a flow (TFlow::CalcFlexLinesMemo), the paged flex fit
// (TFlow::TryPagedFlexFit), in flex_memo.cpp. The subtree checks of the fit
// are the element base's (line_break_tests.h).

#include <QtGlobal>

// Memo-eligible flex layouts of one document layout after which unchanged
// containers are answered from their memo, when FlexMemoFuse is unset.
constexpr qint64 DefaultFlexMemoFuse = 200000;
// Nodes one paged flex fit attempt may visit, and all attempts of a run.
constexpr int PagedFitNodeBudget = 4000;
constexpr int PagedFitRunBudget = 300000;
// Nested flex containers a paged fit lays out at most.
constexpr int PagedFitMaxNesting = 10;

class THtDocument;

// The flex memo's hooks around one layout of a document: a new memo
// generation, counters cleared, the memo enabled outside paged layout; the
// memo and the stamps are switched off again when the layout ends, also by
// an exception.
class TFlexLayoutRound
{
public:
    explicit TFlexLayoutRound(THtDocument& ADoc);
    ~TFlexLayoutRound();
    TFlexLayoutRound(const TFlexLayoutRound&) = delete;
    TFlexLayoutRound& operator=(const TFlexLayoutRound&) = delete;

private:
    THtDocument& Doc;
};
