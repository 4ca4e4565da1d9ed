#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; skips what is there.
# With --bench it adds the reference programs only the benchmarks run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6dbus6
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils gettext
  libsodium-dev libcurl4-openssl-dev libarchive-dev
  zlib1g-dev libssl-dev libjemalloc-dev
  cups cups-client libcups2-dev printer-driver-cups-pdf
  libpoppler-qt6-dev libqpdf-dev poppler-utils qpdf
  imagemagick ffmpeg
  libqscintilla2-qt6-dev
  jq libxml2-dev nlohmann-json3-dev
  python3-html5lib python3-tinycss2 python3-cssselect2 weasyprint
  fontconfig fonts-dejavu-core fonts-liberation2
  libicu-dev libgmime-3.0-dev openssl librsvg2-bin
  libfontconfig-dev python3-fonttools fonttools opentype-sanitizer freetype2-demos woff-tools
  fonts-noto-core fonts-noto-cjk fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea
  libtiff-dev qt6-image-formats-plugins libffi-dev jbig2dec
  libuemf-dev libgsf-1-dev libuchardet-dev libharfbuzz-bin libharfbuzz-dev libfribidi-dev
  t1utils fonts-urw-base35 poppler-data libfreexl-dev unicode-data
  libemail-outlook-message-perl libemail-address-perl tnef unrtf libfreetype-dev fonts-noto-color-emoji
  emf2svg giflib-tools libcpp-httplib-dev
  cmark libcmark-dev
  libpcre2-dev liblitehtml-dev
  libgif-dev libopenjp2-7-dev
  liblcms2-dev
  clang clang-format libclang-rt-14-dev lld
  python3-olefile python3-msoffcrypto-tool
  nodejs
)
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(chromium wkhtmltopdf weasyprint xvfb xauth
            pandoc docx2txt libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui time
            fp-utils libchm-bin netpbm antiword catdoc libwmf-bin libreoffice-draw-nogui inkscape mupdf-tools
            libtiff-tools python3-xlwt wv python3-xlsxwriter gnumeric)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
