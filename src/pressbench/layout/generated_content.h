#pragma once
// Page numbers in generated content. The pseudo elements and the content
// text themselves are members of the element (element.h); they live in
// generated_content.cpp.

#include <QString>
#include <QStringView>

class THtDocument;
class THtNode;

// Stands for the number of pages in generated text until paging has
// finished (the canvases replace the same text on their pages).
constexpr QStringView PageCountMark = u"$$|$#";

// The explicit first page number of the document's page template; 0 while
// the document has none.
int PageNumberOffset(const THtDocument* D);
// The number of the document's current page is even.
bool IsEvenPage(const THtDocument* D);
// The digits of the nearest "data-dud-numpages" of E and its ancestors; 0
// when that value is no positive number of at most five digits.
int DeclaredPageCountDigits(const THtNode* E);
// Slice := Count characters of Text from the 0-based Index, every
// placeholder in it replaced by Digits zeros; False when there is nothing
// to replace.
bool ZeroPageCountPlaceholder(int Digits, const QString& Text, int Index, int Count, QString& Slice);
