#!/usr/bin/env bash
# corpus_run.sh [DIR...]: every file of ../shared/corpus (or of DIR...) through
# doc_to_html_run, its --text and doc_to_pdf_run, measured against LibreOffice,
# pdftotext, pandoc or the mail's own text (corpus_run.py says how).
# Needs soffice, pdftotext, pandoc and msgconvert (scripts/install-packages.sh --bench).
set -euo pipefail
exec python3 "$(dirname "$0")/corpus_run.py" "$@"
