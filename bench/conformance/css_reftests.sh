#!/bin/bash
# Entry point of the CSS reftests (CSS 2.1 layout folders and css-flexbox-1):
#   bench/conformance/css_reftests.sh [--make-chromium-list] [FOLDER...]
# Environment and options: see css_reftests.py beside this script.
exec python3 "$(dirname "$0")/css_reftests.py" "$@"
