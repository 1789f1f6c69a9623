#!/usr/bin/env bash
# Font substitutions: the layouts name Arial, Arial Narrow, Courier New, Times New Roman and
# Verdana; fontconfig maps them to
# Liberation and DejaVu fonts of the same metrics.
set -euo pipefail
conf_dir=/etc/fonts/conf.d
conf=$conf_dir/30-borvex-substitutes.conf
[ -w "$conf_dir" ] || { echo "cannot write $conf_dir; font substitutions skipped"; exit 0; }
cat > "$conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Arial Narrow</family><accept><family>Liberation Sans Narrow</family></accept></alias>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias binding="same"><family>Courier New</family><accept><family>Liberation Mono</family></accept></alias>
  <alias binding="same"><family>Times New Roman</family><accept><family>Liberation Serif</family></accept></alias>
  <alias binding="same"><family>Verdana</family><accept><family>DejaVu Sans</family></accept></alias>
</fontconfig>
XML
fc-cache -f >/dev/null 2>&1 || true
