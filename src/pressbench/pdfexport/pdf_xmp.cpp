/*
 * Builds the XMP packet as one byte string by appending fixed XML and the caller's fields in turn.
 * Text fields pass through XmlTextFilter, directly or by way of Alt, so that markup characters in
 * a title or author can't break the XML. Dates go through Iso, while the part number and the
 * conformance letter are inserted as they are.
 */
#include "pressbench/pdfexport/pdf_xmp.h"

QByteArray XmlTextFilter(QStringView Text)
{
    QString Clean;
    Clean.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        // A complete surrogate pair is copied whole and both units are consumed; a half that
        // reaches the later branches is therefore unpaired and becomes a space.
        if (QChar::isHighSurrogate(C) && I + 1 < Text.size() && QChar::isLowSurrogate(Text[I + 1].unicode())) {
            Clean.append(Text[I]).append(Text[I + 1]);
            ++I;
        } else if (C == 0)
            continue;
        else if ((C < 0x20 && C != 9 && C != 10 && C != 13) || QChar::isSurrogate(C) || C == 0xFFFE || C == 0xFFFF)
            Clean.append(u' ');
        else
            Clean.append(QChar(C));
    }
    // The ampersand has to go first: "<" becomes "&lt;", and a later ampersand pass would turn
    // that into "&amp;lt;".
    Clean.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return Clean.toUtf8();
}

namespace {

QByteArray Iso(const QDateTime& D)
{
    return D.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "Z";
}

// Wraps the text as a language alternative with a single x-default entry. Element is written
// unescaped into both tags, so it must be a valid prefixed name whose namespace the enclosing
// rdf:Description declares.
QByteArray Alt(const char* Element, const QString& Text)
{
    return QByteArray("<") + Element + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlTextFilter(Text)
           + "</rdf:li></rdf:Alt></" + Element + ">";
}

}  // namespace

QByteArray XmpPacket(const TXmpFields& F)
{
    QByteArray X;
    X += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Leafwright\">"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";
    X += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><xmp:CreateDate>"
         + Iso(F.CreationDate) + "</xmp:CreateDate><xmp:ModifyDate>" + Iso(F.ModDate)
         + "</xmp:ModifyDate><xmp:CreatorTool>" + XmlTextFilter(F.Creator) + "</xmp:CreatorTool></rdf:Description>";
    X += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" + Alt("dc:title", F.Title)
         + "<dc:creator><rdf:Seq><rdf:li xml:lang=\"x-default\">" + XmlTextFilter(F.Author)
         + "</rdf:li></rdf:Seq></dc:creator>" + Alt("dc:description", F.Subject) + "</rdf:Description>";
    X += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Keywords>"
         + XmlTextFilter(F.Keywords) + "</pdf:Keywords><pdf:Producer>" + XmlTextFilter(F.Producer)
         + "</pdf:Producer></rdf:Description>";
    X += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"><pdfaid:part>"
         + QByteArray::number(F.Part) + "</pdfaid:part><pdfaid:conformance>" + QByteArray(1, F.Conformance)
         + "</pdfaid:conformance></rdf:Description>";
    X += "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return X;
}
