#!/usr/bin/env bash
# stage.sh CONTENT OUT: puts together what the page preloads (OUT/stage: text resources, tuning, UI art,
# fonts) and what it fetches later (OUT/bundles: the scene bundles), from the baked CONTENT folder.
# Files are copied only when they differ; OUT/stage.stamp is touched when anything preloaded changed,
# which makes the web build package the data again.
set -euo pipefail
content=$1 out=$2
fonts=${SEEKCOZY_FONT_DIR:-/usr/share/fonts/truetype/noto}
changed=0

# put SRC DEST: copies SRC to DEST unless DEST already holds the same bytes.
put() {
  if ! cmp -s "$1" "$2"; then
    mkdir -p "$(dirname "$2")"
    cp "$1" "$2"
    return 0
  fi
  return 1
}

mkdir -p "$out/stage" "$out/bundles/crimescenes"
wanted=$(mktemp)
for part in resources ui; do
  while IFS= read -r f; do
    rel=${f#"$content/"}
    echo "$rel" >> "$wanted"
    put "$f" "$out/stage/$rel" && changed=1
  done < <(find "$content/$part" -type f)
done
for f in NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf; do
  echo "fonts/$f" >> "$wanted"
  put "$fonts/$f" "$out/stage/fonts/$f" && changed=1
done
# Files no longer baked leave the stage too.
while IFS= read -r f; do
  rel=${f#"$out/stage/"}
  grep -qxF "$rel" "$wanted" || { rm -f "$f"; changed=1; }
done < <(find "$out/stage" -type f)
rm -f "$wanted"
# Sound is silent in the browser build, so the clips stay out of the first download. Scene bundles
# are fetched when a level needs them.
for b in "$content"/bundles/crimescenes/*; do
  case "$b" in *.png) continue ;; esac
  put "$b" "$out/bundles/crimescenes/$(basename "$b")" || true
done
if [ "$changed" = 1 ] || [ ! -f "$out/stage.stamp" ]; then touch "$out/stage.stamp"; fi
