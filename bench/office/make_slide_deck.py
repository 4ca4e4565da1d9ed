#!/usr/bin/env python3
"""make_slide_deck.py OUT.pptx [SLIDES]: writes a presentation of SLIDES
slides (500 by default), each with a title, a few text boxes, a table and a
picture, to time the presentation reader and the export of positioned
slide boxes on a deck far larger than the usual."""
import base64
import sys
import zipfile

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
# A 4 x 4 blue PNG.
PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGNQcDgARwzEcQDKQxIB1y4VyQAAAABJRU5ErkJggg==")


def rels(items):
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="{i}" Type="{REL}{t}" Target="{g}"/>' for i, t, g in items)
            + "</Relationships>")


def xfrm(x, y, w, h):
    return f'<a:xfrm><a:off x="{x}" y="{y}"/><a:ext cx="{w}" cy="{h}"/></a:xfrm>'


def text_box(sid, x, y, w, h, paragraphs, size=1800):
    body = "".join(f'<a:p><a:r><a:rPr lang="en-US" sz="{size}"/><a:t>{t}</a:t></a:r></a:p>' for t in paragraphs)
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{sid}" name="Text {sid}"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
            f'<p:spPr>{xfrm(x, y, w, h)}<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>'
            f'<p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>{body}</p:txBody></p:sp>')


def table(sid, n):
    cols = "".join('<a:gridCol w="1828800"/>' for _ in range(4))
    rows = ""
    for r in range(4):
        cells = "".join(f'<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>r{r}c{c} {n}</a:t></a:r></a:p>'
                        '</a:txBody><a:tcPr/></a:tc>' for c in range(4))
        rows += f'<a:tr h="370840">{cells}</a:tr>'
    return (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{sid}" name="Table {sid}"/><p:cNvGraphicFramePr/>'
            '<p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="457200" y="3429000"/><a:ext cx="7315200" cy="1483360"/>'
            '</p:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>'
            '<a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId>'
            f'</a:tblPr><a:tblGrid>{cols}</a:tblGrid>{rows}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>')


def picture(sid):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="{sid}" name="Picture {sid}"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
            '<p:blipFill><a:blip r:embed="rIdImg"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
            f'<p:spPr>{xfrm(6400800, 914400, 2286000, 2286000)}<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
            '</p:spPr></p:pic>')


def slide(n):
    shapes = (text_box(2, 457200, 228600, 8229600, 685800, [f"Slide {n}: quarterly figures"], 3200)
              + text_box(3, 457200, 1000000, 5800000, 1200000,
                         [f"Point {k} of slide {n} with a line of ordinary words" for k in range(1, 4)])
              + text_box(4, 457200, 2300000, 5800000, 900000, [f"Notes for slide {n}", "Second paragraph"], 1400)
              + table(5, n) + picture(6))
    return (f'<p:sld {NS}><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/>'
            f'</p:nvGrpSpPr><p:grpSpPr/>{shapes}</p:spTree></p:cSld></p:sld>')


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    theme = (f'<a:theme {NS} name="T"><a:themeElements><a:clrScheme name="C">'
             '<a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>'
             '<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>'
             '<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2>'
             '</a:clrScheme><a:fontScheme name="F"><a:majorFont><a:latin typeface="Calibri"/></a:majorFont>'
             '<a:minorFont><a:latin typeface="Calibri"/></a:minorFont></a:fontScheme><a:fmtScheme name="S">'
             '<a:fillStyleLst/><a:lnStyleLst/><a:bgFillStyleLst/></a:fmtScheme></a:themeElements></a:theme>')
    tree = ('<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr/></p:spTree></p:cSld>')
    clr = ('<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" '
           'hlink="accent1" folHlink="accent2"/>')
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        ids = "".join(f'<p:sldId id="{256 + i}" r:id="rIdS{i + 1}"/>' for i in range(count))
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="png" ContentType="image/png"/>'
                   '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.presentationml.presentation.main+xml"/></Types>')
        z.writestr("_rels/.rels", rels([("rId1", "officeDocument", "ppt/presentation.xml")]))
        z.writestr("ppt/presentation.xml",
                   f'<p:presentation {NS}><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rIdM"/>'
                   f'</p:sldMasterIdLst><p:sldIdLst>{ids}</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/>'
                   '</p:presentation>')
        z.writestr("ppt/_rels/presentation.xml.rels",
                   rels([("rIdM", "slideMaster", "slideMasters/slideMaster1.xml"),
                         ("rIdT", "theme", "theme/theme1.xml")]
                        + [(f"rIdS{i + 1}", "slide", f"slides/slide{i + 1}.xml") for i in range(count)]))
        z.writestr("ppt/theme/theme1.xml", theme)
        z.writestr("ppt/slideMasters/slideMaster1.xml", f"<p:sldMaster {NS}>{tree}{clr}</p:sldMaster>")
        z.writestr("ppt/slideMasters/_rels/slideMaster1.xml.rels",
                   rels([("rIdT", "theme", "../theme/theme1.xml"),
                         ("rIdL", "slideLayout", "../slideLayouts/slideLayout1.xml")]))
        z.writestr("ppt/slideLayouts/slideLayout1.xml", f"<p:sldLayout {NS}>{tree}</p:sldLayout>")
        z.writestr("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
                   rels([("rIdM", "slideMaster", "../slideMasters/slideMaster1.xml")]))
        z.writestr("ppt/media/image1.png", PNG)
        for i in range(count):
            z.writestr(f"ppt/slides/slide{i + 1}.xml", slide(i + 1))
            z.writestr(f"ppt/slides/_rels/slide{i + 1}.xml.rels",
                       rels([("rIdL", "slideLayout", "../slideLayouts/slideLayout1.xml"),
                             ("rIdImg", "image", "../media/image1.png")]))


if __name__ == "__main__":
    main()
