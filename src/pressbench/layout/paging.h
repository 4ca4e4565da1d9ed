#pragma once
// Helpers of the paging driver (THtDocument::BeginPaging, NextPage,
// EndPaging and GeneratePagesForPrint in paging.cpp).

#include <QtGlobal>

class THtDocument;

// Decimal digits of N (1 for 0).
qint32 DecimalDigits(qint64 N);

// The pager state of the page just laid out: the document's state marks
// and the footnotes carried to the next page.
quint32 PagerWitnessOf(const THtDocument& Doc);
// A cheap part of that state: the elements' own marks along the chain of
// first unprinted blocks from the root down, and the carried footnotes.
// When it differs between two pages, so does PagerWitnessOf.
quint32 PagerFrontierOf(const THtDocument& Doc);
