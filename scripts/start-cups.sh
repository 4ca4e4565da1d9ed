#!/usr/bin/env bash
# Makes sure a CUPS scheduler answers and holds the test queue
# "pressbench-test", which writes every job unchanged to a file that the
# printing tests read back. Safe to run again.
set -euo pipefail

QUEUE=pressbench-test
OUTPUT_DIR=/var/tmp/pressbench-test
OUTPUT_FILE="$OUTPUT_DIR/output.prn"
FILES_CONF=/etc/cups/cups-files.conf

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ! -x /usr/sbin/cupsd ]; then
  echo "start-cups: /usr/sbin/cupsd is not installed." >&2
  exit 1
fi

scheduler_answers() {
  lpstat -r 2>/dev/null | grep -q "is running"
}

wait_for_scheduler() {
  for _ in $(seq 1 50); do
    if scheduler_answers; then
      return 0
    fi
    sleep 0.2
  done
  echo "start-cups: the CUPS scheduler does not answer." >&2
  return 1
}

# file: device URIs are refused unless cups-files.conf allows them.
config_changed=no
if ! grep -Eq '^[[:space:]]*FileDevice[[:space:]]+Yes' "$FILES_CONF"; then
  $SUDO sed -i -E '/^[[:space:]]*FileDevice[[:space:]]/d' "$FILES_CONF"
  echo "FileDevice Yes" | $SUDO tee -a "$FILES_CONF" >/dev/null
  config_changed=yes
fi

if scheduler_answers; then
  if [ "$config_changed" = yes ]; then
    # The running scheduler reads cups-files.conf again when it restarts.
    if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
      $SUDO systemctl restart cups
    else
      # shellcheck disable=SC2046
      $SUDO kill -HUP $(pidof cupsd)
      sleep 1
    fi
    wait_for_scheduler
  fi
else
  if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
    $SUDO systemctl start cups
  else
    $SUDO /usr/sbin/cupsd
  fi
  wait_for_scheduler
fi

$SUDO mkdir -p "$OUTPUT_DIR"
$SUDO chmod 1777 "$OUTPUT_DIR"

# A raw queue would write nothing to a file: device (the scheduler opens the
# file only for the last filter), so the queue gets a tiny PPD whose one
# filter, gziptoany, copies an uncompressed PDF through unchanged.
ppd=$(mktemp)
trap 'rm -f "$ppd"' EXIT
cat >"$ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PBTEST.PPD"
*Manufacturer: "Generic"
*Product: "(Pass-through file)"
*ModelName: "Pass-through file"
*ShortNickName: "Pass-through file"
*NickName: "Pass-through file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
PPD
chmod 644 "$ppd"
# Defining the queue again is harmless and repairs a queue changed by hand.
$SUDO lpadmin -p "$QUEUE" -E -v "file://$OUTPUT_FILE" -P "$ppd" 2>&1 \
  | grep -v "are deprecated" >&2 || true
lpstat -p "$QUEUE" >/dev/null
$SUDO cupsenable "$QUEUE"
$SUDO cupsaccept "$QUEUE"
echo "start-cups: queue $QUEUE writes to $OUTPUT_FILE"
