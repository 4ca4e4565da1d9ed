#pragma once
// Roman numerals of list counters, shared with the document readers' list
// labels.

#include <QString>

// Upper-case numerals for 1 to 3999, decimal above, empty below 1.
QString CounterRoman(qint32 Value);
