/*
 * Keeps an ini file as an ordered list of sections, each with an ordered list of key and value
 * pairs. The constructor parses the file once; reads then search this model through Find, and
 * writes change it and end in UpdateFile, which writes the whole text out again. The file is not
 * reread in between, so the model decides what it contains after a change. Typed reads and writes
 * all pass through ReadString and WriteString.
 */
#include "ini_file.h"

#include "file_helpers.h"

#include <QFile>

#include <algorithm>

namespace {

bool Same(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

}  // namespace

TIniFile::TIniFile(const QString& AFileName) : FFileName(AFileName)
{
    QFile F(AFileName);
    if (!AFileName.isEmpty() && F.open(QIODevice::ReadOnly))
        LoadFromText(QString::fromUtf8(F.readAll()));
}

void TIniFile::LoadFromText(const QString& Text)
{
    FSections.clear();
    TSection* Current = nullptr;
    // The pieces are views into Text, so names and values are copied with toString before they
    // enter the model. Trimming also removes the carriage return of Windows line ends.
    for (QStringView Line : QStringView(Text).split(u'\n')) {
        Line = Line.trimmed();
        if (Line.isEmpty() || Line.startsWith(u';'))
            continue;
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            // Obtain may grow FSections and move its elements, so Current is taken anew at each
            // header. A repeated header continues the earlier section.
            Current = &Obtain(Line.mid(1, Line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype Eq = Line.indexOf(u'=');
        // Keys before the first header and lines starting with "=" are dropped. The first "="
        // splits, so a=b=c has the value b=c; spaces right after it stay in the value.
        if (Current && Eq > 0)
            Current->Values.emplace_back(Line.left(Eq).trimmed().toString(), Line.mid(Eq + 1).toString());
    }
}

QString TIniFile::ToText() const
{
    QString R;
    for (const TSection& S : FSections) {
        R += u'[' + S.Name + QStringLiteral("]\n");
        for (const auto& [Key, Value] : S.Values)
            R += Key + u'=' + Value + u'\n';
        // The blank line only separates sections; LoadFromText skips it.
        R += u'\n';
    }
    return R;
}

const TIniFile::TSection* TIniFile::Find(const QString& Section) const
{
    const auto It =
        std::find_if(FSections.begin(), FSections.end(), [&](const TSection& S) { return Same(S.Name, Section); });
    return It == FSections.end() ? nullptr : &*It;
}

TIniFile::TSection& TIniFile::Obtain(const QString& Section)
{
    // The cast is sound because this method is itself non-const. The returned reference holds only
    // until another section is added.
    if (const TSection* S = Find(Section))
        return const_cast<TSection&>(*S);
    FSections.push_back({Section, {}});
    return FSections.back();
}

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    if (const TSection* S = Find(Section))
        for (const auto& [Key, Value] : S->Values)
            if (Same(Key, Ident))
                return Value;
    return Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    TSection& S = Obtain(Section);
    const auto It =
        std::find_if(S.Values.begin(), S.Values.end(), [&](const auto& KV) { return Same(KV.first, Ident); });
    if (It == S.Values.end())
        S.Values.emplace_back(Ident, Value);
    else
        It->second = Value;
    UpdateFile();
}

int TIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    bool Ok = false;
    // A missing key reads as empty text, which fails to convert just like words or a number too
    // large for int, so all of them give Default.
    const int N = ReadString(Section, Ident, QString()).trimmed().toInt(&Ok);
    return Ok ? N : Default;
}

void TIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    // Any nonzero number is true; text such as "true" is not a number and gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const
{
    QStringList R;
    for (const TSection& S : FSections)
        R << S.Name;
    return R;
}

QStringList TIniFile::ReadSection(const QString& Section) const
{
    QStringList R;
    if (const TSection* S = Find(Section))
        for (const auto& KV : S->Values)
            R << KV.first;
    return R;
}

bool TIniFile::SectionExists(const QString& Section) const
{
    return Find(Section);
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return ReadSection(Section).contains(Ident, Qt::CaseInsensitive);
}

void TIniFile::EraseSection(const QString& Section)
{
    std::erase_if(FSections, [&](const TSection& S) { return Same(S.Name, Section); });
    UpdateFile();
}

void TIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    // Removes every duplicate of the key. The section stays even when it has no keys left, and the
    // file is written even if nothing matched.
    if (const TSection* S = Find(Section))
        std::erase_if(const_cast<TSection*>(S)->Values, [&](const auto& KV) { return Same(KV.first, Ident); });
    UpdateFile();
}

void TIniFile::UpdateFile() const
{
    TFile::WriteAllText(FFileName, ToText());
}
