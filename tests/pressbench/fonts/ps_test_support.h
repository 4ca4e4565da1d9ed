#pragma once
// Shared by the PostScript tests: programs run on a processor, the stack
// as text, Type 1 encryption and the Type 1 font of the system.

#include "pressbench/fonts/ps_processor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace pstest {

inline const QString NimbusSansPFB = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");

// A processor over the program (the font unit started); not yet run.
std::unique_ptr<TPSProcessor> Processor(const QByteArray& Program, bool Calculator = false);
// Runs the program and answers its stack, bottom first, as AsString texts.
QStringList RunProgram(const QByteArray& Program, bool Calculator = false);
QStringList StackText(TPSProcessor& P);
// Type 1 encryption (the inverse of PSDecrypt).
QByteArray Encrypt(const QByteArray& Plain, quint16 Key);
// The program of a PFB file with its segment headers removed, as PDF
// FontFile streams hold it; empty with a test failure when unreadable.
QByteArray PFBProgram(const QString& Path);

}  // namespace pstest
