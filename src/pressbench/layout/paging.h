#pragma once
// Helpers of the paging driver (THtDocument::BeginPaging, NextPage,
// EndPaging and GeneratePagesForPrint in paging.cpp).

#include <QtGlobal>

class THtDocument;

// Decimal digits of N (1 for 0).
qint32 DecimalDigits(qint64 N);

// The pager state of the page just laid out: the elements' paging state
// and the footnotes carried to the next page. Called once per page.
quint32 PagerWitnessOf(THtDocument& Doc);
