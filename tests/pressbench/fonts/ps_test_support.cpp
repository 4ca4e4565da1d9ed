/*
 * Gives the PostScript tests their processors, stack texts and input bytes. RunProgram takes a
 * processor from Processor, which starts the font unit before constructing it, then executes it
 * and reads the result through StackText. Encrypt and PFBProgram work on bytes alone and need no
 * processor.
 */
#include "ps_test_support.h"

#include "font_test_support.h"
#include "shaping_test_support.h"

#include <gtest/gtest.h>

namespace pstest {

std::unique_ptr<TPSProcessor> Processor(const QByteArray& Program, bool Calculator)
{
    shapingtest::StartFontUnit();
    auto P = std::make_unique<TPSProcessor>(Program);
    P->CalculatorMode = Calculator;
    return P;
}

QStringList StackText(TPSProcessor& P)
{
    QStringList Result;
    for (int i = 0; i < P.Stack().Count(); ++i)
        Result << P.Stack().Item(i)->AsString();
    return Result;
}

QStringList RunProgram(const QByteArray& Program, bool Calculator)
{
    const std::unique_ptr<TPSProcessor> P = Processor(Program, Calculator);
    P->Execute();
    return StackText(*P);
}

QByteArray Encrypt(const QByteArray& Plain, quint16 Key)
{
    QByteArray Cipher(Plain.size(), Qt::Uninitialized);
    quint16 R = Key;
    for (qsizetype i = 0; i < Plain.size(); ++i) {
        // The high byte of R masks the plain byte: with Key 0x0100, 0x41 becomes 0x40. The cipher
        // byte, not the plain one, then feeds the next R.
        const auto C = quint8(quint8(Plain[i]) ^ (R >> 8));
        Cipher[i] = char(C);
        R = quint16((C + R) * 52845u + 22719u);
    }
    return Cipher;
}

QByteArray PFBProgram(const QString& Path)
{
    const QByteArray File = fonttest::ReadFile(Path);
    QByteArray Program;
    qsizetype P = 0;
    // A segment header is 0x80, a type and a little-endian length, so 00 02 00 00 means 512 bytes.
    // Type 3 ends the file and carries no length.
    while (P + 6 <= File.size() && quint8(File[P]) == 0x80 && File[P + 1] != 3) {
        const quint32 Length = quint8(File[P + 2]) | quint8(File[P + 3]) << 8 | quint8(File[P + 4]) << 16
                               | quint32(quint8(File[P + 5])) << 24;
        Program += File.mid(P + 6, Length);
        P += 6 + Length;
    }
    EXPECT_FALSE(Program.isEmpty()) << Path.toStdString();
    return Program;
}

}  // namespace pstest
