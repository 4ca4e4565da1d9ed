#include "snippetry/tasks/mail_html_image.h"

#include "platform/core/code_page.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_file.h"

#include <QRegularExpression>

namespace {

bool IsTagSpace(QChar C)
{
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\f';
}

// A small tag scanner: it only needs the attributes of image elements.
class TImageScanner
{
public:
    explicit TImageScanner(const QString& Text) : S(Text) {}

    QList<THTMLImageRef> Run()
    {
        QList<THTMLImageRef> Result;
        while ((P = S.indexOf(u'<', P)) >= 0) {
            if (QStringView(S).mid(P, 4) == u"<!--") {
                const qsizetype End = S.indexOf(u"-->", P + 4);
                P = End < 0 ? S.size() : End + 3;
            } else if (IsImageTag()) {
                P += 4;
                Result.append(ReadAttributes());
            } else
                ++P;
        }
        return Result;
    }

private:
    bool IsImageTag() const
    {
        if (QStringView(S).mid(P + 1, 3).compare(u"img", Qt::CaseInsensitive) != 0)
            return false;
        return P + 4 >= S.size() || IsTagSpace(S[P + 4]) || S[P + 4] == u'/' || S[P + 4] == u'>';
    }

    void SkipSpace()
    {
        while (P < S.size() && (IsTagSpace(S[P]) || S[P] == u'/'))
            ++P;
    }

    QString ReadUntil(const auto& Stop)
    {
        const qsizetype Start = P;
        while (P < S.size() && !Stop(S[P]))
            ++P;
        return S.mid(Start, P - Start);
    }

    QString ReadValue()
    {
        if (P < S.size() && (S[P] == u'"' || S[P] == u'\'')) {
            const QChar Quote = S[P++];
            QString Value = ReadUntil([Quote](QChar C) { return C == Quote; });
            P = std::min(P + 1, S.size());
            return Value;
        }
        return ReadUntil([](QChar C) { return IsTagSpace(C) || C == u'>'; });
    }

    THTMLImageRef ReadAttributes()
    {
        THTMLImageRef Ref;
        bool HasSrc = false, HasAlt = false;
        for (SkipSpace(); P < S.size() && S[P] != u'>'; SkipSpace()) {
            const QString Name =
                ReadUntil([](QChar C) { return IsTagSpace(C) || C == u'=' || C == u'>' || C == u'/'; }).toLower();
            while (P < S.size() && IsTagSpace(S[P]))
                ++P;
            QString Value;
            if (P < S.size() && S[P] == u'=') {
                ++P;
                while (P < S.size() && IsTagSpace(S[P]))
                    ++P;
                Value = DecodeHTMLEntities(ReadValue());
            }
            // The first of repeated attributes counts, as in a browser.
            if (Name == u"src" && !std::exchange(HasSrc, true))
                Ref.Src = Value;
            else if (Name == u"alt" && !std::exchange(HasAlt, true))
                Ref.Alt = Value;
        }
        return Ref;
    }

    const QString& S;
    qsizetype P = 0;
};

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

}  // namespace

QList<THTMLImageRef> ListHTMLImages(const QString& HTML)
{
    return TImageScanner(HTML).Run();
}

QStringList ListVMLImages(const QString& HTML)
{
    static const QRegularExpression VMLImage(QStringLiteral("<v:imagedata.*src=(.*)/>"));
    QStringList Result;
    for (QRegularExpressionMatchIterator It = VMLImage.globalMatch(HTML); It.hasNext();)
        Result.append(UnquoteStr(It.next().captured(1), u'"'));
    return Result;
}

QString PercentDecodeReference(const QString& R)
{
    const QByteArray In = UnicodeToAnsi(R);
    QByteArray Out;
    Out.reserve(In.size());
    for (qsizetype I = 0; I < In.size();) {
        const char C = In[I];
        if (C != '%') {
            Out += C == '+' ? ' ' : C;
            ++I;
        } else if (I + 1 < In.size() && In[I + 1] == '%') {
            Out += '%';
            I += 2;
        } else {
            const int Hi = I + 2 < In.size() ? HexDigitValue(QLatin1Char(In[I + 1])) : -1;
            const int Lo = I + 2 < In.size() ? HexDigitValue(QLatin1Char(In[I + 2])) : -1;
            // Anything but two hex digits is copied with what follows.
            Out += Hi >= 0 && Lo >= 0 ? QByteArray(1, static_cast<char>(Hi * 16 + Lo)) : In.mid(I, 3);
            I += 3;
        }
    }
    return AnsiToUnicode(Out);
}

bool ReferenceNamesAttach(const QString& R, IMailAttach& Attach)
{
    if (R.isEmpty())
        return false;
    static const QString HTMLBase = QStringLiteral("\\htmlbase ");
    const QString ContentID = Attach.ContentID();
    const QString FileName = Attach.FileName();
    const QString Location = Attach.ContentLocation();
    return SameText(R, QStringLiteral("cid:") + ContentID) || SameText(R, HTMLBase + ContentID)
           || SameText(FileName, PercentDecodeReference(R)) || SameText(R, HTMLBase + FileName) || SameText(R, Location)
           || SameText(Location, AnsiToUnicode(DecodeXMLEntities(UnicodeToAnsi(R))));
}

void TMailHTMLImage::Parse(const IMailMessagePtr& Msg)
{
    FMsg = Msg;
    const QString HTML = Msg ? Msg->Body(mbtHTML) : QString();
    FImages = ListHTMLImages(HTML);
    FVML = ListVMLImages(HTML);
}

bool TMailHTMLImage::IsHTMLNeedImage(const IMailMessagePtr& Msg, const IMailAttachPtr& Attach)
{
    if (Msg != FMsg || !FMsg)
        Parse(Msg);
    if (!Attach)
        return false;
    for (const THTMLImageRef& Image : std::as_const(FImages))
        if (ReferenceNamesAttach(Image.Src, *Attach) || ReferenceNamesAttach(Image.Alt, *Attach))
            return true;
    for (const QString& Ref : std::as_const(FVML))
        if (ReferenceNamesAttach(Ref, *Attach))
            return true;
    return false;
}
