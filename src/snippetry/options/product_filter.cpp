#include "snippetry/options/product_filter.h"

namespace {

constexpr TProductFilterRow Rows[] = {
    {"mp3;m3u;tmc;wma;wav;ogg;cda;mpc;flac;ape;aac;m4a;m4b;m4p;aif;aiff;aifc;au;snd;mid;midi;"
     "rmi;ra;ram;amr;ac3;dts;mka;mp2;mpa;opus;oga;spx;wv;tta;ofr;ofs;dsf;dff;alac;voc;vox;8svx;"
     "mod;xm;s3m;it;mtm;umx;pls;wpl;xspf;asx;cue;w64;rf64;gsm;dct;mmf;qcp;sln;vqf;caf;shn;gig",
     "PlenarSonance"},
    {"pst;ost", "PlenarHarborlane;Keelbridge"},
    {"pdf", "PlenarVellum"},
    {"dbx", "PlenarOxbow"},
    {"htm;html;mht;mhtml", "PlenarWeftmark"},
    {"avi;wmv;rmvb;divx;xvid;vob;mp4;m4v;mkv;mov;qt;mpg;mpeg;mpe;m1v;m2v;m2ts;mts;ts;3gp;3g2;"
     "asf;rm;webm;ogv;ogm;dv;f4v;h264;hevc;mxf;nsv;amv;wtv;dvr-ms;flv;ffm;swf",
     "PlenarReelcast"},
    {"doc;rtf;txt;docx;odt", "PlenarQuirewell"},
    {"xls;xlsx;ods", "PlenarLedgerline"},
    {"csv;tab", "PlenarTabulet"},
    {"eml;msg", "PlenarMissive"},
    {"jpg;jpeg;j2k;jp2;jpc;j2c;jpe;jpgx;png;jfif;jif;jpf;jpx;jps;pjpeg;bmp;dib;rle;gif;tif;tiff;"
     "ico;cur;ani;pcx;dcx;tga;vda;icb;vst;wbmp;wbm;pbm;pgm;ppm;pnm;pam;pfm;xbm;xpm;ras;sun;rgb;"
     "rgba;sgi;bw;int;inta;pic;pct;pict;psd;pdd;crw;cr2;cr3;nef;nrw;orf;raf;rw2;arw;srf;sr2;dng;"
     "pef;ptx;erf;mrw;mef;mos;kdc;dcr;3fr;fff;iiq;x3f;srw;rwl;raw;heic;heif;avif;webp;jxr;wdp;"
     "hdp;jxl;exr;hdr;dds;cut;fits;fit;fts;iff;lbm;ilbm;jng;mng;koa;lif;mac;msp;pcd;pgx;pxr;"
     "qtif;sct;sfw;tim;viff;wpg;xwd;g3;g4;fax;cals;cal;mrsid;sid;ecw;cin;dpx;ora;kra;xcf;cpt;"
     "psp;kap;bsb",
     "PlenarPictova"},
    {"dwg;dwf;dwfx;dxf;plt;hgl;rtl;hg;hpg;hp;hp1;hp2;hpl;hpgl;hpgl2;plo;gl2;sat;igs;iges;step;"
     "stp;brep;stl;cgm;svg;svgz;dwt;wmf;emf;wmz;emz;vsd;",
     "PlenarDraftmere"},
};

}  // namespace

std::span<const TProductFilterRow> BuiltInProductFilter()
{
    return Rows;
}
