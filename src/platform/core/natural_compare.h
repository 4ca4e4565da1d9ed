#pragma once
// "Logical" name order, as file managers list names: runs of digits compare
// as numbers (a2 before a10), everything else character by character
// without regard to case.

#include <QString>

// Negative when A sorts before B, 0 when they are equal in this order,
// positive after. Numbers of equal value with more leading zeros sort first
// when nothing else tells the names apart; digit runs of any length compare
// exactly.
int NaturalCompare(const QString& A, const QString& B);
