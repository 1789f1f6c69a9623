#!/usr/bin/env bash
# Installs what is missing, builds the application (not the tests), creates the demo dossier
# when absent and starts the application on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" borvex
build=${BUILD_DIR:-$root/build}
demo=${DEMO_DIR:-$root/demo}
if [ ! -f "$demo/programme/CHEMIN.QH" ]; then
  mkdir -p "$demo/programme" "$demo/donnees" "$demo/travail"
  "$build/borvex" --program-folder "$demo/programme" --demo-dossier "$demo/donnees" \
      --work-folder "$demo/travail"
fi
exec "$build/borvex" --program-folder "$demo/programme" "$@"
